#include "platform/controls/ScrollBarLook.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"

namespace vitrel {

TRect TScrollBarLook::Thumb(const TRect& Bar) const {
  const int32_t length = Vertical ? Bar.Height() : Bar.Width();
  if (Range <= 0 || Page >= Range) return Bar;
  const int32_t size = std::max(8, int32_t(int64_t(length) * Page / Range));
  const int32_t room = length - size;
  const int32_t maxPos = Range - Page;
  const int32_t at =
      maxPos > 0 ? int32_t(int64_t(room) * std::clamp(Position, 0, maxPos) / maxPos) : 0;
  if (Vertical) return Rect(Bar.Left, Bar.Top + at, Bar.Right, Bar.Top + at + size);
  return Rect(Bar.Left + at, Bar.Top, Bar.Left + at + size, Bar.Bottom);
}

void TScrollBarLook::Draw(TCanvas* Canvas, const TRect& Bar) const {
  TControlLook::Fill(Canvas, Bar, clScrollBar);
  const TRect thumb = Thumb(Bar);
  TControlLook::Fill(Canvas, thumb, clBtnFace);
  TControlLook::Edge(Canvas, thumb, esRaised);
}

int32_t TScrollBarLook::HitPage(const TRect& Bar, const TPoint& Point) const {
  const TRect thumb = Thumb(Bar);
  const int32_t p = Vertical ? Point.Y : Point.X;
  if (p < (Vertical ? thumb.Top : thumb.Left)) return -1;
  if (p >= (Vertical ? thumb.Bottom : thumb.Right)) return 1;
  return 0;
}

}  // namespace vitrel
