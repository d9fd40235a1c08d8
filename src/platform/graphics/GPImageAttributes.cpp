/*
 * Stores one colour matrix per adjustment category and picks the one a bitmap draw uses. A slot's
 * matrix counts only while its Set flag is true, so clearing drops the flag alone.
 */
#include "platform/graphics/GPImageAttributes.h"

namespace vitrel {

Status TGPImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags,
                                          ColorAdjustType type) {
  if (!matrix || type < ColorAdjustTypeDefault || type >= SlotCount)
    return Report(InvalidParameter);
  if (flags != ColorMatrixFlagsDefault && flags != ColorMatrixFlagsSkipGrays)
    return Report(InvalidParameter);
  TSlot& slot = FSlots[type];
  slot.Set = true;
  slot.Flags = flags;
  slot.Matrix = *matrix;
  return Report(Ok);
}

Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type) {
  if (type < ColorAdjustTypeDefault || type >= SlotCount) return Report(InvalidParameter);
  FSlots[type].Set = false;
  return Report(Ok);
}

const ColorMatrix* TGPImageAttributes::BitmapMatrix(ColorMatrixFlags* flags) const {
  // The bitmap slot wins even when the default slot was set later.
  const TSlot* slot = FSlots[ColorAdjustTypeBitmap].Set    ? &FSlots[ColorAdjustTypeBitmap]
                      : FSlots[ColorAdjustTypeDefault].Set ? &FSlots[ColorAdjustTypeDefault]
                                                           : nullptr;
  if (!slot) return nullptr;
  if (flags) *flags = slot->Flags;
  // Points into this object, so a later SetColorMatrix for that category changes what the caller
  // sees.
  return &slot->Matrix;
}

}  // namespace vitrel
