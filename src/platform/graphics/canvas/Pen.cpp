/*
 * Publishes colour, style and width as named properties with defaults, and reports changes to them
 * through Changed. The setters return early when the value is the same, so they report real
 * changes only. Assign copies the three fields and reports once, even if they were equal.
 */
#include "platform/graphics/canvas/Pen.h"

#include "platform/framework/PropInfo.h"

namespace vitrel {

const TEnumType PenStyleType{
    "TPenStyle",
    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};

TPen::TPen() = default;

void TPen::Publish(TPublisher<TPen>& p) {
  p.Int("Color", &TPen::Color, &TPen::SetColor, clBlack)
      .Idents(ColorToIdent, IdentToColor)
      .Type("TColor")
      .Enum("Style", &TPen::Style, &TPen::SetStyle, PenStyleType, psSolid)
      .Int("Width", &TPen::Width, &TPen::SetWidth, 1);
}

void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    if (p == this) return;
    FColor = p->FColor;
    FStyle = p->FStyle;
    FWidth = p->FWidth;
    Changed();
    return;
  }
  // A source that is not a TPen, null included, is left to the base class.
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TPen::SetWidth(int32_t Value) {
  // Negative widths are refused, as the platform refuses them.
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  Changed();
}

}  // namespace vitrel
