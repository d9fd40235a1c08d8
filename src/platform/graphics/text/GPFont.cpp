/*
 * Checks a font's size, unit and style bits once, at construction, and keeps the outcome as a
 * status, so bad arguments give an object that reports InvalidParameter. The pixel size is derived
 * from the stored size and unit on each call: 12 points give 12 * 96 / 72 = 16 pixels.
 */
#include "platform/graphics/text/GPFont.h"

#include <cmath>

namespace vitrel {

namespace {

// Device pixels per unit at the display's 96 pixels per inch.
float PixelsPerUnit(Unit unit) {
  switch (unit) {
    case UnitWorld:
    case UnitPixel:
      return 1.0f;
    case UnitPoint:
      return 96.0f / 72.0f;
    case UnitInch:
      return 96.0f;
    case UnitDocument:
      return 96.0f / 300.0f;
    case UnitMillimeter:
      return 96.0f / 25.4f;
    case UnitDisplay:
      break;
  }
  return 0.0f;
}

constexpr int32_t kStyleBits =
    FontStyleBold | FontStyleItalic | FontStyleUnderline | FontStyleStrikeout;

}  // namespace

TGPFont::TGPFont(const TGPFontFamily& family, float emSize, int32_t style, Unit unit)
    : FFamily(family), FSize(emSize), FStyle(style), FUnit(unit) {
  // GetPixelSize can be called here because the initialiser list has already set FSize and FUnit.
  // It catches finite sizes that overflow when converted, such as 3e38 inches.
  if (!std::isfinite(emSize) || emSize <= 0 || PixelsPerUnit(unit) == 0 ||
      (style & ~kStyleBits) != 0 || !std::isfinite(GetPixelSize()))
    FStatus = InvalidParameter;
  else
    FStatus = family.GetLastStatus();
}

TGPFont::TGPFont(const std::string& familyName, float emSize, int32_t style, Unit unit)
    : TGPFont(TGPFontFamily(familyName), emSize, style, unit) {}

Status TGPFont::GetFamily(TGPFontFamily& family) const {
  family = FFamily;
  return FStatus;
}

float TGPFont::GetPixelSize() const {
  return FSize * PixelsPerUnit(FUnit);
}

}  // namespace vitrel
