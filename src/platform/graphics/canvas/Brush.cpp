/*
 * Holds a fill colour and style, and answers pixel by pixel whether a hatched fill paints there.
 * Setters notify through Changed only on a real change, while Assign copies both fields first and
 * notifies once. A new colour turns a clear brush solid, so for a clear brush in a new colour call
 * SetColor before SetStyle.
 */
#include "platform/graphics/canvas/Brush.h"

#include "platform/framework/PropInfo.h"

namespace vitrel {

const TEnumType BrushStyleType{"TBrushStyle",
                               {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                "bsBDiagonal", "bsCross", "bsDiagCross"}};

TBrush::TBrush() = default;

void TBrush::Publish(TPublisher<TBrush>& p) {
  p.Int("Color", &TBrush::Color, &TBrush::SetColor, clWhite)
      .Idents(ColorToIdent, IdentToColor)
      .Type("TColor")
      .Enum("Style", &TBrush::Style, &TBrush::SetStyle, BrushStyleType, bsSolid);
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    if (b == this) return;
    FColor = b->FColor;
    FStyle = b->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // Choosing a colour for a clear brush makes it solid, as on the platform.
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

bool TBrush::Covers(int32_t x, int32_t y) const {
  // Masking with 7 repeats the pattern every 8 pixels and also works left of or above 0, since -1
  // & 7 is 7. Pixel (10, 2) gives u = 2, v = 2, so bsFDiagonal paints it.
  const int32_t u = x & 7, v = y & 7;
  switch (FStyle) {
    case bsSolid:
      return true;
    case bsClear:
      return false;
    case bsHorizontal:
      return v == 0;
    case bsVertical:
      return u == 0;
    case bsFDiagonal:
      return u == v;
    case bsBDiagonal:
      return u == 7 - v;
    case bsCross:
      return u == 0 || v == 0;
    case bsDiagCross:
      return u == v || u == 7 - v;
  }
  return false;
}

}  // namespace vitrel
