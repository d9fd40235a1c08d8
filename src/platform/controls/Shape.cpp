/*
 * Paints one of six outlines pixel by pixel, testing each pixel against the outline and then
 * against the same outline shrunk by the pen width. The pen and brush belong to the shape, and
 * their OnChange hooks invalidate it, as a new shape kind does. Paint keeps nothing between calls
 * and works from the current size.
 */
#include "platform/controls/Shape.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Brush.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Pen.h"

namespace vitrel {

const TEnumType ShapeTypeType{
    "TShapeType",
    {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  FPen->OnChange = [this](TObject*) { Invalidate(); };
  FBrush->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, 65, 65);
}

TShape::~TShape() = default;

void TShape::Publish(TPublisher<TShape>& p) {
  PublishLayout(p);
  p.Object("Brush", &TShape::Brush, &TShape::SetBrush);
  PublishEnabled(p);
  p.Object("Pen", &TShape::Pen, &TShape::SetPen)
      .Enum("Shape", &TShape::Shape, &TShape::SetShape, ShapeTypeType, stRectangle);
  PublishVisible(p);
  PublishMouseEvents(p);
}

void TShape::SetShape(TShapeType Value) {
  if (FShape == Value) return;
  FShape = Value;
  Invalidate();
}

void TShape::SetPen(TPen* Value) {
  FPen->Assign(Value);
}

void TShape::SetBrush(TBrush* Value) {
  FBrush->Assign(Value);
}

void TShape::Paint() {
  TCanvas* canvas = Canvas();
  int32_t w = Width(), h = Height();
  // The square kinds take the shorter side and are centred: a circle in 65 by 40 is 40 by 40 at x
  // = 12, y = 0.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) w = h = std::min(w, h);
  const int32_t x = (Width() - w) / 2, y = (Height() - h) / 2;
  // With a cleared pen both tests below are the same, so the brush reaches the edge.
  const int32_t pen = FPen->Style() == psClear ? 0 : std::max(1, FPen->Width());
  const bool round = FShape == stEllipse || FShape == stCircle;
  const bool rounded = FShape == stRoundRect || FShape == stRoundSquare;
  const int32_t corner = std::min(w, h) / 4;
  // Row by row: pixels inside the outline take the brush, the outline the pen.
  const auto inside = [&](int32_t px, int32_t py, int32_t inset) {
    // Distances run from pixel centres. For a rectangle with w = 65 and inset 1, px = 0 gives cx =
    // -32 beyond rx = 31.5 and takes the pen, while px = 1 gives -31 and lies inside.
    const double cx = px + 0.5 - w / 2.0, cy = py + 0.5 - h / 2.0;
    const double rx = w / 2.0 - inset, ry = h / 2.0 - inset;
    // A pen that uses up half the size leaves no interior; this also keeps zero out of the
    // divisions.
    if (rx <= 0 || ry <= 0) return false;
    if (round) return (cx * cx) / (rx * rx) + (cy * cy) / (ry * ry) <= 1.0;
    if (std::abs(cx) > rx || std::abs(cy) > ry) return false;
    if (!rounded) return true;
    // The radius shrinks with the inset, so the inner and outer arcs share a centre until it
    // reaches zero.
    const double r = std::max(0.0, corner - double(inset));
    const double ex = std::abs(cx) - (rx - r), ey = std::abs(cy) - (ry - r);
    return ex <= 0 || ey <= 0 || ex * ex + ey * ey <= r * r;
  };
  for (int32_t py = 0; py < h; ++py)
    for (int32_t px = 0; px < w; ++px) {
      if (!inside(px, py, 0)) continue;
      if (!inside(px, py, pen)) {
        TControlLook::Fill(canvas, Bounds(x + px, y + py, 1, 1), FPen->Color());
      } else if (FBrush->Style() != bsClear) {
        TControlLook::Fill(canvas, Bounds(x + px, y + py, 1, 1), FBrush->Color());
      }
    }
}

}  // namespace vitrel
