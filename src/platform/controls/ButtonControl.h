// TButtonControl: the base of push buttons and check boxes. It takes the
// focus (TabStop), shows itself pressed while the left button or Space is
// held on it, and clicks when either is released on it; a fast second press
// is another click, not a double click.
#pragma once

#include "platform/controls/WinControl.h"

namespace vitrel {

class TButtonControl : public TWinControl {
  VITREL_CLASS(TButtonControl, TWinControl)

  explicit TButtonControl(TComponent* AOwner);

  // Pressed as drawn: the mouse or Space holds it down.
  bool Down() const { return FDown; }

  void WndProc(TMessage& Message) override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void DoExit() override;
  // A native button clicked by the user clicks the control.
  void NativeAction(const TNativeAction& Action) override;
  void SetDown(bool Value);

 private:
  bool FDown = false;
  bool FSpaceDown = false;
};

}  // namespace vitrel
