// A 32-bit straight-alpha ARGB bitmap (bytes B, G, R, A; rows top to bottom;
// stride 4 x width) with optional pixel storage. Failures are reported as
// status codes: a bitmap whose storage could not be made, or whose file could
// not be read, is an object without pixels that reports 0 x 0 and says why
// through GetLastStatus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Types.h"
#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/Surface.h"

namespace vitrel {

class IStream;

class TGPBitmap {
 public:
  // An image object without pixel storage; reports 0 x 0.
  TGPBitmap() = default;
  // width x height pixels, all 0 (transparent black). Sizes of 0 or below give
  // no pixels and InvalidParameter; sizes beyond BitmapLimits()
  // (platform/framework/ResourceLimits.h) or whose storage cannot be
  // allocated give no pixels and OutOfMemory. Only
  // PixelFormat32bppARGB is held.
  TGPBitmap(int32_t width, int32_t height, PixelFormat format = PixelFormat32bppARGB);
  ~TGPBitmap();
  TGPBitmap(const TGPBitmap&) = delete;
  TGPBitmap& operator=(const TGPBitmap&) = delete;

  // Decode a whole stream or file (any format the codecs know). Never null;
  // on failure the bitmap has no pixels and GetLastStatus says why. Embedded
  // colour management is not applied either way.
  static TGPBitmap* FromStream(IStream* stream, bool useEmbeddedColorManagement = false);
  static TGPBitmap* FromFile(const std::string& path, bool useEmbeddedColorManagement = false);

  uint32_t GetWidth() const { return uint32_t(FWidth); }
  uint32_t GetHeight() const { return uint32_t(FHeight); }
  PixelFormat GetPixelFormat() const { return FFormat; }
  bool HasPixels() const { return FPixels != nullptr; }
  // The status of the most recent operation that reports one (construction
  // included).
  Status GetLastStatus() const { return FLastStatus; }

  // Locks rect (null: the whole bitmap), which must lie inside the bitmap, in
  // PixelFormat32bppARGB for ImageLockModeRead and/or ImageLockModeWrite. The
  // data receives the first-row address and the stride; the pixels are the
  // bitmap's own, so writes land at once. One lock at a time.
  Status LockBits(const TGPRect* rect, uint32_t flags, PixelFormat format, TBitmapData* data);
  Status UnlockBits(TBitmapData* data);
  bool Locked() const { return FLocked; }

  Status GetPixel(int32_t x, int32_t y, ARGB* color) const;
  Status SetPixel(int32_t x, int32_t y, ARGB color);

  // Encodes the bitmap with the encoder whose identifier is given. A bitmap
  // without pixels cannot be saved: the save fails and nothing is written.
  // Encoder parameters are not supported; params must be null.
  Status Save(IStream* stream, const CLSID* encoder, const void* params = nullptr) const;
  Status Save(const std::string& path, const CLSID* encoder, const void* params = nullptr) const;

  // The pixels as a drawing target or source (sfStraightARGB); not Valid()
  // when the bitmap has no pixels.
  TGPSurface Surface() const;

  // The part of the bitmap that drawing surfaces made on it may change, until
  // it is reset (null: the whole bitmap). A composition that redraws only a
  // damaged area sets it, so that whatever draws onto the bitmap meanwhile
  // leaves the rest untouched. Reading, locking and saving ignore it.
  void SetDrawClip(const TRect* clip);
  // The clip inside the bitmap's own rectangle (all of it when none is set).
  TRect DrawClip() const;

 private:
  Status Report(Status s) const {
    FLastStatus = s;
    return s;
  }
  Status Adopt(int32_t width, int32_t height, const uint8_t* pixels, int32_t stride);

  uint8_t* FPixels = nullptr;  // malloc'd, 4 * FWidth * FHeight bytes
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  PixelFormat FFormat = PixelFormat32bppARGB;
  bool FLocked = false;
  bool FHasDrawClip = false;
  TRect FDrawClip;
  uint8_t* FLockedScan0 = nullptr;
  mutable Status FLastStatus = Ok;
};

}  // namespace vitrel
