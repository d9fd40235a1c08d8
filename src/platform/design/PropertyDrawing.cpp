/*
 * Draws a list entry, a property's name or its value through one helper that centres the text
 * vertically.
 */
#include "platform/design/PropertyDrawing.h"

#include "platform/design/PropertyEditor.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

namespace {

void DrawText(TCanvas* ACanvas, const TRect& ARect, const std::string& Text) {
  // Empty text is measured as "M", so y still comes from a line's height.
  const int32_t height = ACanvas->TextHeight(Text.empty() ? std::string("M") : Text);
  // With Top 10, height 20 and text 14 high, y is 13.
  const int32_t y = ARect.Top + (ARect.Height() - height) / 2;
  ACanvas->TextRect(ARect, ARect.Left + 1, y, Text);
}

}  // namespace

void DefaultPropertyListDrawValue(const std::string& Value, TCanvas* ACanvas, const TRect& ARect,
                                  bool) {
  DrawText(ACanvas, ARect, Value);
}

void DefaultPropertyDrawName(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect) {
  DrawText(ACanvas, ARect, Prop->GetName());
}

void DefaultPropertyDrawValue(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect) {
  DrawText(ACanvas, ARect, Prop->GetVisualValue());
}

}  // namespace vitrel
