// A pixel lock of a TGPBitmap in straight 32-bit ARGB, taken for one direction
// and released on every path. Internal to the imaging unit.
#pragma once

#include <cstdint>

#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/Surface.h"

namespace vitrel {

class TPixelLock {
 public:
  // Rect null: the whole bitmap.
  TPixelLock(TGPBitmap& Bitmap, uint32_t Mode, const TGPRect* Rect = nullptr) : FBitmap(Bitmap) {
    FLocked = Bitmap.LockBits(Rect, Mode, PixelFormat32bppARGB, &FData) == Ok;
  }
  ~TPixelLock() {
    if (FLocked) FBitmap.UnlockBits(&FData);
  }
  TPixelLock(const TPixelLock&) = delete;
  TPixelLock& operator=(const TPixelLock&) = delete;

  bool Locked() const { return FLocked; }
  uint8_t* Row(int32_t Y) const {
    return static_cast<uint8_t*>(FData.Scan0) + intptr_t(Y) * FData.Stride;
  }
  uint8_t* Pixel(int32_t X, int32_t Y) const { return Row(Y) + 4 * intptr_t(X); }
  int32_t Stride() const { return FData.Stride; }
  int32_t Width() const { return int32_t(FData.Width); }
  int32_t Height() const { return int32_t(FData.Height); }
  TGPSurface Surface() const { return {Row(0), Width(), Height(), Stride(), sfStraightARGB}; }

 private:
  TGPBitmap& FBitmap;
  TBitmapData FData;
  bool FLocked = false;
};

}  // namespace vitrel
