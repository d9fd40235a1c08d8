// Brushes that fill text and shapes. Only solid colours exist so far.
#pragma once

#include <cstdint>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

enum BrushType : int32_t {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4,
};

class TGPBrush {
 public:
  virtual ~TGPBrush() = default;
  BrushType GetType() const { return FType; }
  // Always Ok: no brush operation can fail.
  Status GetLastStatus() const { return Ok; }

 protected:
  explicit TGPBrush(BrushType type) : FType(type) {}
  TGPBrush(const TGPBrush&) = default;
  TGPBrush& operator=(const TGPBrush&) = default;

 private:
  BrushType FType;
};

class TGPSolidBrush : public TGPBrush {
 public:
  explicit TGPSolidBrush(ARGB color) : TGPBrush(BrushTypeSolidColor), FColor(color) {}
  Status GetColor(ARGB& color) const {
    color = FColor;
    return Ok;
  }
  ARGB GetColor() const { return FColor; }
  Status SetColor(ARGB color) {
    FColor = color;
    return Ok;
  }

 private:
  ARGB FColor;
};

}  // namespace vitrel
