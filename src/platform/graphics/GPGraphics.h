// A drawing surface on a TGPBitmap (straight ARGB) or on a device context's
// selected bitmap (premultiplied BGRA at 32 bits, opaque BGR at 24 bits), with
// compositing mode, interpolation mode, world transform and text rendering
// hint. Failures are status codes; nothing outside the target or the source
// is ever read or written.
#pragma once

#include <cstdint>

#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/GPImageAttributes.h"
#include "platform/graphics/GPMatrix.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/Surface.h"

namespace vitrel {

class TGPFont;
class TGPStringFormat;
class TGPBrush;

class TGPGraphics {
 public:
  // InvalidParameter when image is null or has no pixels.
  explicit TGPGraphics(TGPBitmap* image);
  // InvalidParameter when dc is null or has no bitmap selected.
  explicit TGPGraphics(HDC dc);
  TGPGraphics(const TGPGraphics&) = delete;
  TGPGraphics& operator=(const TGPGraphics&) = delete;

  Status GetLastStatus() const { return FLastStatus; }

  Status SetCompositingMode(CompositingMode mode);
  CompositingMode GetCompositingMode() const { return FCompositingMode; }
  // InterpolationModeInvalid and unknown values fail and keep the current mode.
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return FInterpolationMode; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return FTextRenderingHint; }

  // A singular or non-finite matrix is refused (InvalidParameter) and the
  // current transform kept.
  Status SetTransform(const TGPMatrix* matrix);
  Status ResetTransform();
  Status GetTransform(TGPMatrix* matrix) const;
  Status MultiplyTransform(const TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
  Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(float angle, MatrixOrder order = MatrixOrderPrepend);

  // Drawing onto a bitmap changes only the pixels inside its draw clip
  // (TGPBitmap::SetDrawClip); every pixel inside is the same as without one.

  // Sets every target pixel to color, whatever the compositing mode.
  Status Clear(ARGB color);

  // The image at its own size with its top-left corner at (x, y).
  Status DrawImage(TGPBitmap* image, int32_t x, int32_t y);
  Status DrawImage(TGPBitmap* image, float x, float y);
  // The whole image scaled into dest.
  Status DrawImage(TGPBitmap* image, const TGPRect& dest);
  Status DrawImage(TGPBitmap* image, const TGPRectF& dest);
  // A part of the image at its own size at (x, y).
  Status DrawImage(TGPBitmap* image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                   int32_t srcWidth, int32_t srcHeight, Unit srcUnit);
  // The source rectangle mapped onto dest, then through the world transform;
  // clipped to the target, resampled with the interpolation mode, passed
  // through the attributes' colour matrix and composed with the compositing
  // mode. Outside the source rectangle the image is transparent. Only
  // UnitPixel is accepted. Zero sizes draw nothing; negative sizes mirror.
  Status DrawImage(TGPBitmap* image, const TGPRect& dest, int32_t srcX, int32_t srcY,
                   int32_t srcWidth, int32_t srcHeight, Unit srcUnit,
                   const TGPImageAttributes* attributes = nullptr);
  Status DrawImage(TGPBitmap* image, const TGPRectF& dest, float srcX, float srcY, float srcWidth,
                   float srcHeight, Unit srcUnit, const TGPImageAttributes* attributes = nullptr);

  // utf8 (length -1: up to the terminating zero) laid out in layout with the
  // font and format, filled with the brush, through the world transform.
  Status DrawString(const char* utf8, int32_t length, const TGPFont* font, const TGPRectF& layout,
                    const TGPStringFormat* format, const TGPBrush* brush);

 private:
  Status Report(Status s) const {
    FLastStatus = s;
    return s;
  }
  // The pixels to draw into now; false when they are not available.
  bool Target(TGPSurface& surface, Status& why) const;
  // The pixels of the target that drawing may change: the target bitmap's
  // draw clip, or the whole device context's bitmap.
  TRect ClipArea(const TGPSurface& target) const;
  Status ReplaceTransform(const TGPMatrix& candidate);

  TGPBitmap* FBitmap = nullptr;
  HDC FDC = nullptr;
  bool FValid = false;
  CompositingMode FCompositingMode = CompositingModeSourceOver;
  InterpolationMode FInterpolationMode = InterpolationModeDefault;
  TextRenderingHint FTextRenderingHint = TextRenderingHintSystemDefault;
  TGPMatrix FTransform;
  mutable Status FLastStatus = Ok;
};

}  // namespace vitrel
