// What the mouse does on a scroll bar drawn with TScrollBarLook, the same on
// every control that paints one: a press on an arrow button steps one line,
// a press in the trough pages towards the press, a press on the thumb starts
// a drag in which the thumb follows the mouse, held where it was grabbed,
// until the button is released. The control owns the position; this only
// says where it goes.
#pragma once

#include <cstdint>

#include "platform/controls/ScrollBarLook.h"
#include "platform/windows/Messages.h"

namespace vitrel {

// The lines a WM_MOUSEWHEEL message scrolls: three a notch, positive towards
// the end (the wheel turned towards the user).
inline int32_t WheelLines(const TMessage& Message) {
  return -static_cast<int16_t>(HIWORD(Message.WParam)) / 120 * 3;
}

class TScrollBarTracking {
 public:
  // A press at Point: false when it is not on Bar. Otherwise Position is the
  // position to scroll to (Line units for an arrow, Look.Page for the trough).
  bool Press(const TScrollBarLook& Look, const TRect& Bar, const TPoint& Point, int32_t Line,
             int32_t& Position);
  // The mouse at Point while the button is held: false when no drag runs,
  // else Position follows the thumb.
  bool Move(const TScrollBarLook& Look, const TRect& Bar, const TPoint& Point,
            int32_t& Position) const;
  void Release() { FDragging = false; }
  bool Dragging() const { return FDragging; }

 private:
  bool FDragging = false;
  int32_t FGrab = 0;  // from the thumb's leading edge to the mouse, along the bar
};

}  // namespace vitrel
