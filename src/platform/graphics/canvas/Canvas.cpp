/*
 * Draws fills, outlines, lines, text and graphics with the canvas's own pen, brush and font into
 * the pixels of the bitmap selected into its device context. Drawing methods first call Target,
 * which may create the handle, and return quietly if it yields no surface; the work then runs
 * between Changing and Changed, so listeners hear nothing of a call that had nothing to draw on.
 * FillWithBrush and TPenWalker do the areas and strokes without notifying, which is left to their
 * callers. LineTo and text output also move FPenPos, where the next line starts.
 */
#include "platform/graphics/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/canvas/Graphic.h"
#include "platform/graphics/canvas/GraphicsExceptions.h"
#include "platform/graphics/canvas/SurfaceOps.h"
#include "platform/graphics/text/TextRenderer.h"

namespace vitrel {

namespace {

// On and off runs of the styled one-pixel pens, in pixels.
struct TDashPattern {
  // Even entries are drawn and odd ones skipped. Count must be even, so that wrapping round to
  // entry 0 follows a gap.
  int32_t Runs[6];
  int32_t Count;
};

const TDashPattern* PatternOf(TPenStyle style) {
  static const TDashPattern kDash{{18, 6}, 2};
  static const TDashPattern kDot{{1, 1}, 2};
  static const TDashPattern kDashDot{{9, 6, 3, 6}, 4};
  static const TDashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6};
  switch (style) {
    case psDash:
      return &kDash;
    case psDot:
      return &kDot;
    case psDashDot:
      return &kDashDot;
    case psDashDotDot:
      return &kDashDotDot;
    default:
      return nullptr;
  }
}

// Walks a styled pen along consecutive pixels, continuing the pattern from
// one segment to the next as the platform does round a rectangle.
class TPenWalker {
 public:
  // Only one-pixel pens get a pattern; wider ones draw solid. psClear has no pattern either and
  // would come out solid, so Rectangle and LineTo test for it before making a walker. The surface
  // is kept by reference and must outlive the walker.
  TPenWalker(const TGPSurface& s, const TPen& pen)
      : FSurface(s),
        FColor(PixelColorOf(pen.Color())),
        FWidth(std::max(1, pen.Width())),
        FPattern(FWidth == 1 ? PatternOf(pen.Style()) : nullptr) {}

  void Step(int32_t x, int32_t y) {
    if (On()) {
      // The square tip leans right and down for even widths: width 3 covers offsets -1..1, width 4
      // covers -1..2. The insets in Rectangle rely on this.
      const int32_t lo = -(FWidth - 1) / 2, hi = FWidth / 2;
      for (int32_t dy = lo; dy <= hi; ++dy)
        for (int32_t dx = lo; dx <= hi; ++dx) PutPixel(FSurface, x + dx, y + dy, FColor);
    }
    Advance();
  }

 private:
  bool On() const { return !FPattern || FRun % 2 == 0; }
  // Skipped pixels count as well: with kDash, steps 0 to 17 draw, 18 to 23 do not, and step 24 is
  // back at run 0.
  void Advance() {
    if (!FPattern) return;
    if (++FInRun >= FPattern->Runs[FRun]) {
      FInRun = 0;
      FRun = (FRun + 1) % FPattern->Count;
    }
  }

  const TGPSurface& FSurface;
  TPixelColor FColor;
  int32_t FWidth;
  const TDashPattern* FPattern;
  int32_t FRun = 0, FInRun = 0;
};

// The platform draws a height of 0 with the default font size.
constexpr int32_t kDefaultFontPixels = 16;

TGPFont GPFontOf(const TFont& f) {
  // The sign of the height is dropped, so -13 and 13 both give a 13-pixel font.
  const int32_t h = f.Height() == 0 ? kDefaultFontPixels : std::abs(f.Height());
  return TGPFont(f.Name(), float(h), GPFontStyleOf(f.Style()), UnitPixel);
}

// Corners in any order, as the platform accepts them.
TRect NormalRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A view of the part r of s (r inside s).
TGPSurface SubSurface(const TGPSurface& s, const TRect& r) {
  // The remaining fields, such as the pixel format, stay those of s. The view points into the
  // pixels of s and owns nothing, so it must not outlive them.
  TGPSurface v = s;
  v.Bits = s.Row(r.Top) + intptr_t(r.Left) * s.BytesPerPixel();
  v.Width = r.Width();
  v.Height = r.Height();
  return v;
}

}  // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() const {
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  FHandle = Value;
}

void TCanvas::CreateHandle() {
  throw EInvalidGraphicOperation("Canvas does not allow drawing");
}

void TCanvas::Changing() {
  OnChanging(this);
}
void TCanvas::Changed() {
  OnChange(this);
}

void TCanvas::FillWithBrush(const TGPSurface& Surface, const TRect& Rect) const {
  const TPixelColor c = PixelColorOf(FBrush->Color());
  switch (FBrush->Style()) {
    case bsClear:
      return;
    case bsSolid:
      FillSolid(Surface, Rect, c);
      return;
    default:
      break;
  }
  // Clipping first bounds the loops by the surface, however large Rect is. Covers gets surface
  // coordinates, not offsets within Rect, so hatches of neighbouring fills line up.
  const TRect r = ClipToSurface(Surface, Rect);
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    for (int32_t x = r.Left; x < r.Right; ++x)
      if (FBrush->Covers(x, y)) PutPixel(Surface, x, y, c);
}

bool TCanvas::Target(TGPSurface& Surface) {
  // The default CreateHandle throws, so a plain canvas without a handle raises here, before
  // Changing has been called.
  if (!FHandle) CreateHandle();
  return GetDCSurface(FHandle, Surface) && Surface.Valid();
}

bool TCanvas::GetSurface(TGPSurface& Surface) const {
  // Unlike Target this never creates a handle, so queries such as ClipRect and Pixels have no side
  // effects and report an empty area or clNone instead of raising.
  return GetDCSurface(FHandle, Surface) && Surface.Valid();
}

TRect TCanvas::ClipRect() const {
  TGPSurface s;
  if (!GetSurface(s)) return {};
  return Rect(0, 0, s.Width, s.Height);
}

void TCanvas::FillRect(const TRect& Rect) {
  TGPSurface s;
  if (!Target(s)) return;
  Changing();
  FillWithBrush(s, Rect);
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  TGPSurface s;
  if (!Target(s) || Rect.IsEmpty() || FBrush->Style() == bsClear) return;
  Changing();
  const TPixelColor c = PixelColorOf(FBrush->Color());
  for (int32_t x = Rect.Left; x < Rect.Right; ++x) {
    PutPixel(s, x, Rect.Top, c);
    PutPixel(s, x, Rect.Bottom - 1, c);
  }
  // The top and bottom rows already hold the corners, so the sides skip them. For (0, 0, 4, 3) the
  // rows are y = 0 and y = 2, and the sides add only y = 1.
  for (int32_t y = Rect.Top + 1; y < Rect.Bottom - 1; ++y) {
    PutPixel(s, Rect.Left, y, c);
    PutPixel(s, Rect.Right - 1, y, c);
  }
  Changed();
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  TGPSurface s;
  if (!Target(s)) return;
  const TRect r = NormalRect(X1, Y1, X2, Y2);
  if (r.IsEmpty()) return;
  Changing();
  const bool outline = FPen->Style() != psClear;
  const int32_t w = outline ? std::max(1, FPen->Width()) : 0;
  // Without an outline the platform fills one pixel less to the right and
  // below; wider pens stay inside the rectangle.
  TRect inside = outline ? vitrel::Rect(r.Left + w, r.Top + w, r.Right - w, r.Bottom - w)
                         : vitrel::Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
  if (!inside.IsEmpty()) FillWithBrush(s, inside);
  if (outline) {
    // The pen walks round clockwise from the top-left corner, inset by half
    // its width so a wide pen covers the border band.
    TPenWalker pen(s, *FPen);
    // The path is placed so that the tip just reaches the edges. With w = 4 the inset is 1 and the
    // tip covers r.Left to r.Left + 3; on the right it is centred on r.Right - 3 and covers
    // r.Right - 4 to r.Right - 1.
    const int32_t inset = (w - 1) / 2;
    const int32_t left = r.Left + inset, top = r.Top + inset;
    const int32_t right = r.Right - 1 - w / 2, bottom = r.Bottom - 1 - w / 2;
    // With no room for a loop of four sides, the path shrinks to a single line or point, walked
    // once so that the dash pattern does not run over itself.
    if (right <= left || bottom <= top) {
      for (int32_t y = top; y <= std::max(top, bottom); ++y)
        for (int32_t x = left; x <= std::max(left, right); ++x) pen.Step(x, y);
    } else {
      // Each side leaves out its last pixel, which the next side starts with, so every corner is
      // stepped once and the dashes run on evenly. A 5 x 4 outline of width 1 takes 4 + 3 + 4 + 3
      // = 14 steps.
      for (int32_t x = left; x < right; ++x) pen.Step(x, top);
      for (int32_t y = top; y < bottom; ++y) pen.Step(right, y);
      for (int32_t x = right; x > left; --x) pen.Step(x, bottom);
      for (int32_t y = bottom; y > top; --y) pen.Step(left, y);
    }
  }
  Changed();
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
  TGPSurface s;
  if (!Target(s)) return;
  Changing();
  if (FPen->Style() != psClear) {
    TPenWalker pen(s, *FPen);
    // Bresenham; the end point is left out, as the platform does.
    int64_t x = FPenPos.X, y = FPenPos.Y;
    // dy is kept negative so that err can hold both distances in one sum. The 64-bit types keep
    // differences of far-apart 32-bit coordinates from overflowing.
    const int64_t dx = std::llabs(int64_t(X) - x), dy = -std::llabs(int64_t(Y) - y);
    const int64_t stepX = x < X ? 1 : -1, stepY = y < Y ? 1 : -1;
    int64_t err = dx + dy;
    // Never more steps than pixels that can be on the surface along the line.
    const int64_t limit = std::max(dx, -dy);
    for (int64_t n = 0; n < limit && (x != X || y != Y); ++n) {
      pen.Step(int32_t(x), int32_t(y));
      // e2 is taken before either update, so both tests see the same error and a diagonal step can
      // move x and y together. From (0, 0) to (4, 2) this draws (0,0), (1,1), (2,1) and (3,2).
      const int64_t e2 = 2 * err;
      if (e2 >= dy) err += dy, x += stepX;
      if (e2 <= dx) err += dx, y += stepY;
    }
  }
  // The position moves even with a clear pen, so a chain of LineTo calls keeps its shape.
  FPenPos = {X, Y};
  Changed();
}

TSize TCanvas::TextExtent(const std::string& Text) const {
  const TGPStringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
  TGPRectF box;
  if (MeasureStringExtent(Text.c_str(), int32_t(Text.size()), GPFontOf(*FFont), {0, 0, 0, 0},
                          &format, TextRenderingHintSystemDefault, box) != Ok)
    return {};
  // Rounding up keeps a partly covered last column or row inside the box: a width of 40.2 gives
  // 41.
  return {int32_t(std::ceil(box.Width)), int32_t(std::ceil(box.Height))};
}

void TCanvas::DrawText(int32_t X, int32_t Y, const std::string& Text, const TRect* Clip) {
  TGPSurface s;
  if (!Target(s)) return;
  Changing();
  const TSize extent = TextExtent(Text);
  // With Clip the background fills the whole of Clip, even where there is no text; without it,
  // just the measured box of the text.
  const TRect area = Clip ? *Clip : Bounds(X, Y, extent.cx, extent.cy);
  const TRect visible = ClipToSurface(s, area);
  // Any brush but a clear one gives an opaque background of its colour.
  if (FBrush->Style() != bsClear) FillSolid(s, visible, PixelColorOf(FBrush->Color()));
  if (!visible.IsEmpty() && !Text.empty()) {
    // The visible part becomes the target, so the text cannot leave it.
    const TGPSurface view = SubSurface(s, visible);
    // The view's origin is the corner of the visible part, so the text is shifted back by that
    // much: with visible.Left = 10, text at X = 12 starts in column 2 of the view.
    const float shift[6] = {1, 0, 0, 1, float(-visible.Left), float(-visible.Top)};
    const TPixelColor c = PixelColorOf(FFont->Color());
    const TGPStringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
    DrawStringOnSurface(view, shift, TextRenderingHintSystemDefault, Text.c_str(),
                        int32_t(Text.size()), GPFontOf(*FFont), {float(X), float(Y), 0, 0}, &format,
                        TGPSolidBrush(MakeARGB(255, c.R, c.G, c.B)));
  }
  // The full measured width counts, even if clipping hid part of the text.
  FPenPos = {X + extent.cx, Y};
  Changed();
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  DrawText(X, Y, Text, nullptr);
}

void TCanvas::TextRect(const TRect& Rect, int32_t X, int32_t Y, const std::string& Text) {
  DrawText(X, Y, Text, &Rect);
}

void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  TGPSurface s;
  // The surface itself is not used here; the call makes sure a handle exists before the graphic
  // draws back onto this canvas.
  if (!Target(s)) return;
  Changing();
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  TGPSurface d, s;
  // Target is called on the source too, so a source canvas that makes its handle on demand gets
  // one. Only the destination sends change notifications.
  if (!Target(d) || !Canvas->Target(s)) return;
  Changing();
  StretchDrawSurface(s, Source, d, Dest, sdCopy);
  Changed();
}

TColor TCanvas::Pixels(int32_t X, int32_t Y) const {
  TGPSurface s;
  if (!GetSurface(s)) return clNone;
  return GetPixelColor(s, X, Y);
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Value) {
  TGPSurface s;
  if (!Target(s)) return;
  Changing();
  PutPixel(s, X, Y, PixelColorOf(Value));
  Changed();
}

}  // namespace vitrel
