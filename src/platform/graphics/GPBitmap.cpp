/*
 * Owns a block of 32-bit ARGB pixels, stored row after row without padding, and gives access to it
 * by copy, by pixel, by lock or as a surface. Storage comes from AllocatePixels, which applies the
 * process-wide limits, and a bitmap without storage has size 0 x 0. Outcomes go through Report,
 * which is how the constructor, having no return value, passes on its status. One lock can be open
 * at a time, and LockBits must come before its UnlockBits.
 */
#include "platform/graphics/GPBitmap.h"

#include <cstdlib>
#include <cstring>

#include "platform/framework/ResourceLimits.h"

namespace vitrel {

namespace {

// Storage of width x height pixels, zeroed; null when the size is out of range
// or memory runs out.
uint8_t* AllocatePixels(int32_t width, int32_t height, Status& status) {
  // Tested here because WithinBitmapLimits accepts sizes below 1 as empty bitmaps.
  if (width <= 0 || height <= 0) {
    status = InvalidParameter;
    return nullptr;
  }
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  // The second test keeps the stride, width * 4, within int32_t even when SetBitmapLimits has
  // raised the largest side.
  if (!WithinBitmapLimits(width, height) || width > INT32_MAX / 4) {
    status = OutOfMemory;
    return nullptr;
  }
  auto* memory = static_cast<uint8_t*>(std::calloc(size_t(pixels), 4));
  status = memory ? Ok : OutOfMemory;
  return memory;
}

}  // namespace

TGPBitmap::TGPBitmap(int32_t width, int32_t height, PixelFormat format) : FFormat(format) {
  if (format != PixelFormat32bppARGB) {
    FFormat = PixelFormat32bppARGB;
    Report(InvalidParameter);
    return;
  }
  Status status;
  FPixels = AllocatePixels(width, height, status);
  if (FPixels) {
    FWidth = width;
    FHeight = height;
  }
  Report(status);
}

TGPBitmap::~TGPBitmap() {
  std::free(FPixels);
}

// Copies the picture into new storage before releasing the old, so a failed allocation leaves the
// bitmap as it was. The caller must supply height rows, stride bytes apart, with width * 4
// readable bytes in each.
Status TGPBitmap::Adopt(int32_t width, int32_t height, const uint8_t* pixels, int32_t stride) {
  Status status;
  uint8_t* memory = AllocatePixels(width, height, status);
  if (!memory) return Report(status);
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(memory + size_t(y) * width * 4, pixels + size_t(y) * stride, size_t(width) * 4);
  std::free(FPixels);
  FPixels = memory;
  FWidth = width;
  FHeight = height;
  return Report(Ok);
}

Status TGPBitmap::LockBits(const TGPRect* rect, uint32_t flags, PixelFormat format,
                           TBitmapData* data) {
  if (!data) return Report(InvalidParameter);
  if (!FPixels) return Report(InvalidParameter);
  if (FLocked) return Report(WrongState);
  const uint32_t modes = ImageLockModeRead | ImageLockModeWrite;
  // At least one of read and write must be asked for, and no other flag is accepted.
  if ((flags & modes) == 0 || (flags & ~modes) != 0) return Report(InvalidParameter);
  if (format != PixelFormat32bppARGB) return Report(InvalidParameter);
  const TGPRect r = rect ? *rect : TGPRect{0, 0, FWidth, FHeight};
  // In 64 bits so that huge values cannot wrap into the bitmap.
  if (r.Width <= 0 || r.Height <= 0 || r.X < 0 || r.Y < 0 || int64_t(r.X) + r.Width > FWidth ||
      int64_t(r.Y) + r.Height > FHeight)
    return Report(InvalidParameter);
  const int32_t stride = FWidth * 4;
  data->Width = uint32_t(r.Width);
  data->Height = uint32_t(r.Height);
  data->Stride = stride;
  data->PixelFormat = PixelFormat32bppARGB;
  // Points straight into the bitmap, so writes take effect at once, and Stride remains that of a
  // whole row. In a bitmap 10 pixels wide, a rectangle at X 2, Y 3 starts at byte 3 * 40 + 2 * 4 =
  // 128.
  data->Scan0 = FPixels + size_t(r.Y) * stride + size_t(r.X) * 4;
  data->Reserved = flags;
  FLocked = true;
  FLockedScan0 = static_cast<uint8_t*>(data->Scan0);
  return Report(Ok);
}

Status TGPBitmap::UnlockBits(TBitmapData* data) {
  if (!data) return Report(InvalidParameter);
  // Scan0 identifies the lock, so data must still carry the pointer that LockBits stored in it.
  if (!FLocked || data->Scan0 != FLockedScan0) return Report(WrongState);
  FLocked = false;
  FLockedScan0 = nullptr;
  return Report(Ok);
}

Status TGPBitmap::GetPixel(int32_t x, int32_t y, ARGB* color) const {
  if (!color || !FPixels || x < 0 || y < 0 || x >= FWidth || y >= FHeight)
    return Report(InvalidParameter);
  std::memcpy(color, FPixels + (size_t(y) * FWidth + x) * 4, 4);
  return Report(Ok);
}

Status TGPBitmap::SetPixel(int32_t x, int32_t y, ARGB color) {
  if (!FPixels || x < 0 || y < 0 || x >= FWidth || y >= FHeight) return Report(InvalidParameter);
  // Writing is refused during a lock, while GetPixel continues to work.
  if (FLocked) return Report(WrongState);
  std::memcpy(FPixels + (size_t(y) * FWidth + x) * 4, &color, 4);
  return Report(Ok);
}

TGPSurface TGPBitmap::Surface() const {
  TGPSurface s;
  if (!FPixels) return s;
  // The surface borrows the pixels: it is valid until Adopt replaces them or the bitmap is
  // destroyed.
  s.Bits = FPixels;
  s.Width = FWidth;
  s.Height = FHeight;
  s.Stride = FWidth * 4;
  s.Format = sfStraightARGB;
  return s;
}

void TGPBitmap::SetDrawClip(const TRect* clip) {
  // The flag separates no clip, which means the whole bitmap, from an empty clip, which leaves
  // nothing to draw on.
  FHasDrawClip = clip != nullptr;
  FDrawClip = clip ? *clip : TRect{};
}

TRect TGPBitmap::DrawClip() const {
  const TRect whole{0, 0, FWidth, FHeight};
  if (!FHasDrawClip) return whole;
  TRect r;
  // Cut to the bitmap at each query rather than when set, so the result follows a size changed by
  // Adopt.
  IntersectRect(r, FDrawClip, whole);
  return r;
}

}  // namespace vitrel
