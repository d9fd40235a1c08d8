// TBorderStyle: the frame of a window control (panel, scroll box, edit, list
// box, list view): none or a single sunken line. Its two values are the first
// two of the form's border styles, as form files write them.
#pragma once

#include "platform/controls/CustomForm.h"

namespace vitrel {

using TBorderStyle = TFormBorderStyle;
extern const TEnumType BorderStyleType;

class TCanvas;

// Draws the frame of Style inside Rect and returns the rectangle within it.
TRect DrawBorder(TCanvas* Canvas, const TRect& Rect, TBorderStyle Style);
// The frame's width on each side.
inline int32_t BorderSize(TBorderStyle Style) {
  return Style == bsSingle ? 2 : 0;
}

}  // namespace vitrel
