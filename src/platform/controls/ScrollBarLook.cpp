/*
 * Turns a scroll position into rectangles and back again. ButtonLength fixes the two ends, Trough
 * is what they leave, and Thumb places itself in the trough; Draw and Hit both build on these
 * rectangles, so what is painted and what the mouse finds agree. Nothing is stored between calls.
 */
#include "platform/controls/ScrollBarLook.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"

namespace vitrel {

namespace {

int32_t Length(const TRect& r, bool vertical) {
  return vertical ? r.Height() : r.Width();
}

// A bar 20 pixels long gets two buttons of 10 and an empty trough; from 32 pixels on, each button
// has its full 16.
int32_t ButtonLength(const TRect& Bar, bool vertical) {
  return std::min(kScrollBarSize, Length(Bar, vertical) / 2);
}

// A small solid triangle centred in Rect, pointing away from the trough.
void Arrow(TCanvas* Canvas, const TRect& Rect, bool vertical, bool towardsStart) {
  const int32_t cx = (Rect.Left + Rect.Right) / 2;
  const int32_t cy = (Rect.Top + Rect.Bottom) / 2;
  // Row i is 2 * i + 1 pixels wide. Towards the start the offsets run from -2 to 1, otherwise from
  // 1 to -2, so both arrows fill the same four rows.
  for (int32_t i = 0; i < 4; ++i) {
    // Row i of the triangle, from its tip (1 pixel) to its base (7 pixels).
    const int32_t row = towardsStart ? i - 2 : 1 - i;
    if (vertical)
      TControlLook::Fill(Canvas, vitrel::Rect(cx - i, cy + row, cx + i + 1, cy + row + 1),
                         clBtnText);
    else
      TControlLook::Fill(Canvas, vitrel::Rect(cx + row, cy - i, cx + row + 1, cy + i + 1),
                         clBtnText);
  }
}

}  // namespace

TRect TScrollBarLook::LineUp(const TRect& Bar) const {
  const int32_t n = ButtonLength(Bar, Vertical);
  if (Vertical) return Rect(Bar.Left, Bar.Top, Bar.Right, Bar.Top + n);
  return Rect(Bar.Left, Bar.Top, Bar.Left + n, Bar.Bottom);
}

TRect TScrollBarLook::LineDown(const TRect& Bar) const {
  const int32_t n = ButtonLength(Bar, Vertical);
  if (Vertical) return Rect(Bar.Left, Bar.Bottom - n, Bar.Right, Bar.Bottom);
  return Rect(Bar.Right - n, Bar.Top, Bar.Right, Bar.Bottom);
}

TRect TScrollBarLook::Trough(const TRect& Bar) const {
  const int32_t n = ButtonLength(Bar, Vertical);
  if (Vertical) return Rect(Bar.Left, Bar.Top + n, Bar.Right, Bar.Bottom - n);
  return Rect(Bar.Left + n, Bar.Top, Bar.Right - n, Bar.Bottom);
}

TRect TScrollBarLook::Thumb(const TRect& Bar) const {
  const TRect trough = Trough(Bar);
  const int32_t length = Length(trough, Vertical);
  if (Range <= 0 || Page >= Range) return trough;
  // The thumb keeps at least 8 pixels to grab unless the trough is shorter. The 64-bit product
  // cannot overflow. A trough of 100 with Page 50 and Range 200 gives 25, which leaves 75 of room;
  // Position 30 of at most 150 then starts it at 15.
  const int32_t size = std::min(length, std::max(8, int32_t(int64_t(length) * Page / Range)));
  const int32_t room = length - size;
  const int32_t maxPos = Range - Page;
  const int32_t at =
      maxPos > 0 ? int32_t(int64_t(room) * std::clamp(Position, 0, maxPos) / maxPos) : 0;
  if (Vertical) return Rect(trough.Left, trough.Top + at, trough.Right, trough.Top + at + size);
  return Rect(trough.Left + at, trough.Top, trough.Left + at + size, trough.Bottom);
}

void TScrollBarLook::Draw(TCanvas* Canvas, const TRect& Bar) const {
  TControlLook::Fill(Canvas, Trough(Bar), clScrollBar);
  for (const bool start : {true, false}) {
    const TRect button = start ? LineUp(Bar) : LineDown(Bar);
    TControlLook::Fill(Canvas, button, clBtnFace);
    TControlLook::Edge(Canvas, button, esRaised);
    Arrow(Canvas, button, Vertical, start);
  }
  const TRect thumb = Thumb(Bar);
  // A bar with no trough between its buttons has no thumb to paint.
  if (Length(thumb, Vertical) <= 0) return;
  TControlLook::Fill(Canvas, thumb, clBtnFace);
  TControlLook::Edge(Canvas, thumb, esRaised);
}

TScrollBarPart TScrollBarLook::Hit(const TRect& Bar, const TPoint& Point) const {
  if (!Bar.Contains(Point)) return sbpNone;
  if (LineUp(Bar).Contains(Point)) return sbpLineUp;
  if (LineDown(Bar).Contains(Point)) return sbpLineDown;
  const TRect thumb = Thumb(Bar);
  // Past the two buttons the point lies in the trough, so comparing along the bar is enough.
  const int32_t p = Vertical ? Point.Y : Point.X;
  if (p < (Vertical ? thumb.Top : thumb.Left)) return sbpPageUp;
  if (p >= (Vertical ? thumb.Bottom : thumb.Right)) return sbpPageDown;
  return sbpThumb;
}

int32_t TScrollBarLook::PositionAt(const TRect& Bar, int32_t ThumbStart) const {
  const int32_t maxPos = Range - Page;
  if (maxPos <= 0) return 0;
  const int32_t room = Length(Trough(Bar), Vertical) - Length(Thumb(Bar), Vertical);
  // A thumb that fills the trough cannot move, and the division below needs a positive room.
  if (room <= 0) return 0;
  // With room 75 and 10 as the last position, position 3 draws at 22, and 22 gives (220 + 74) / 75
  // = 3. Where positions outnumber pixels, the lowest one sharing the pixel is returned.
  const int64_t at = std::clamp<int64_t>(ThumbStart, 0, room);
  // Rounded up, so that a thumb put where a position draws it gives that
  // position back (Thumb rounds down).
  return int32_t((at * maxPos + room - 1) / room);
}

}  // namespace vitrel
