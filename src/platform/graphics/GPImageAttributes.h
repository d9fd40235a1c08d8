// Image attributes of a draw: a 5 x 5 colour matrix per adjustment category,
// applied to straight (R, G, B, A, 1) row vectors with channels in 0..1.
#pragma once

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

class TGPImageAttributes {
 public:
  TGPImageAttributes() = default;

  // ColorMatrixFlagsSkipGrays leaves pixels with red = green = blue alone;
  // ColorMatrixFlagsAltGray needs a grey matrix, which this class does not
  // hold, and is refused.
  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
  Status GetLastStatus() const { return FLastStatus; }

  // The matrix a draw of a bitmap uses: the bitmap category's own when set,
  // else the default category's; null when neither is set.
  const ColorMatrix* BitmapMatrix(ColorMatrixFlags* flags = nullptr) const;

 private:
  struct TSlot {
    bool Set = false;
    ColorMatrixFlags Flags = ColorMatrixFlagsDefault;
    ColorMatrix Matrix;
  };
  static constexpr int SlotCount = ColorAdjustTypeText + 1;
  Status Report(Status s) {
    FLastStatus = s;
    return s;
  }

  TSlot FSlots[SlotCount];
  Status FLastStatus = Ok;
};

}  // namespace vitrel
