// The plain look of a scroll bar inside a control (list box, list view,
// scroll box): a trough with a thumb sized to the visible part. Where the
// thumb is comes from the control's own scroll position; a click in the
// trough pages towards it.
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"

namespace vitrel {

class TCanvas;

constexpr int32_t kScrollBarSize = 16;

struct TScrollBarLook {
  bool Vertical = true;
  int32_t Position = 0;  // first unit shown
  int32_t Page = 0;      // units shown
  int32_t Range = 0;     // units in all

  // The thumb inside Bar; the whole bar when everything is shown.
  TRect Thumb(const TRect& Bar) const;
  void Draw(TCanvas* Canvas, const TRect& Bar) const;
  // -1 for a point before the thumb, 1 after it, 0 on it.
  int32_t HitPage(const TRect& Bar, const TPoint& Point) const;
};

}  // namespace vitrel
