// A font: family, em size in a unit and style bits (FontStyle values or'ed:
// bold 1, italic 2, underline 4, strike-out 8).
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/text/GPFontFamily.h"

namespace vitrel {

class TGPFont {
 public:
  // Sizes that are not positive and finite, and units that have no fixed
  // length (UnitDisplay), leave the font invalid (InvalidParameter).
  TGPFont(const TGPFontFamily& family, float emSize, int32_t style = FontStyleRegular,
          Unit unit = UnitPoint);
  TGPFont(const std::string& familyName, float emSize, int32_t style = FontStyleRegular,
          Unit unit = UnitPoint);

  Status GetFamily(TGPFontFamily& family) const;
  const TGPFontFamily& Family() const { return FFamily; }
  float GetSize() const { return FSize; }
  int32_t GetStyle() const { return FStyle; }
  Unit GetUnit() const { return FUnit; }
  // The em height in device pixels (96 pixels per inch for the length units).
  float GetPixelSize() const;
  bool IsAvailable() const { return FStatus == Ok; }
  Status GetLastStatus() const { return FStatus; }

 private:
  TGPFontFamily FFamily;
  float FSize = 0;
  int32_t FStyle = FontStyleRegular;
  Unit FUnit = UnitPoint;
  Status FStatus = Ok;
};

}  // namespace vitrel
