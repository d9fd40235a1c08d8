/*
 * Fills and draws images into a bitmap or a device context's selected bitmap, under a compositing
 * mode, an interpolation mode and a world transform kept between calls. Clear and the full
 * DrawImage first get the pixels from Target and then stay inside ClipArea. The shorter DrawImage
 * overloads end in the full one, which works out the mapping from target back to source and passes
 * it to the raster kernel. Transform changes are built on a copy and stored through
 * ReplaceTransform, so a refused one leaves the current transform in place.
 */
#include "platform/graphics/GPGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "platform/graphics/raster/ImageDraw.h"
#include "platform/graphics/raster/Kernels.h"

namespace vitrel {

// The bitmap is borrowed, not owned, and must outlive this object. Validity is settled here once;
// Target refuses to draw later when it is false.
TGPGraphics::TGPGraphics(TGPBitmap* image) : FBitmap(image) {
  FValid = image && image->HasPixels();
  Report(FValid ? Ok : InvalidParameter);
}

TGPGraphics::TGPGraphics(HDC dc) : FDC(dc) {
  TGPSurface s;
  // The surface only proves that there are pixels now. It is not kept, because another bitmap may
  // be selected before the next draw.
  FValid = dc && GetDCSurface(dc, s) && s.Valid();
  Report(FValid ? Ok : InvalidParameter);
}

// Fetches the surface anew for each draw. The reason is preset to InvalidParameter for the plain
// false returns, so it means nothing when the result is true.
bool TGPGraphics::Target(TGPSurface& surface, Status& why) const {
  why = InvalidParameter;
  if (!FValid) return false;
  if (FBitmap) {
    if (FBitmap->Locked()) {
      why = WrongState;
      return false;
    }
    surface = FBitmap->Surface();
  } else if (!GetDCSurface(FDC, surface)) {
    // The device context had a bitmap at construction, so losing it since then is a matter of
    // state, not of a bad argument.
    why = WrongState;
    return false;
  }
  if (!surface.Valid()) return false;
  return true;
}

TRect TGPGraphics::ClipArea(const TGPSurface& target) const {
  return FBitmap ? FBitmap->DrawClip() : TRect{0, 0, target.Width, target.Height};
}

Status TGPGraphics::SetCompositingMode(CompositingMode mode) {
  if (mode != CompositingModeSourceOver && mode != CompositingModeSourceCopy)
    return Report(InvalidParameter);
  FCompositingMode = mode;
  return Report(Ok);
}

Status TGPGraphics::SetInterpolationMode(InterpolationMode mode) {
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
    return Report(InvalidParameter);
  FInterpolationMode = mode;
  return Report(Ok);
}

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint hint) {
  if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
    return Report(InvalidParameter);
  FTextRenderingHint = hint;
  return Report(Ok);
}

Status TGPGraphics::ReplaceTransform(const TGPMatrix& candidate) {
  // Every change of the transform passes this test, so FTransform stays invertible and a refused
  // candidate leaves it as it was.
  if (!candidate.IsInvertible()) return Report(InvalidParameter);
  FTransform = candidate;
  return Report(Ok);
}

Status TGPGraphics::SetTransform(const TGPMatrix* matrix) {
  if (!matrix) return Report(InvalidParameter);
  return ReplaceTransform(*matrix);
}

Status TGPGraphics::ResetTransform() {
  return ReplaceTransform(TGPMatrix());
}

Status TGPGraphics::GetTransform(TGPMatrix* matrix) const {
  if (!matrix) return Report(InvalidParameter);
  *matrix = FTransform;
  return Report(Ok);
}

Status TGPGraphics::MultiplyTransform(const TGPMatrix* matrix, MatrixOrder order) {
  TGPMatrix m = FTransform;
  const Status s = m.Multiply(matrix, order);
  return s == Ok ? ReplaceTransform(m) : Report(s);
}

Status TGPGraphics::TranslateTransform(float dx, float dy, MatrixOrder order) {
  TGPMatrix m = FTransform;
  const Status s = m.Translate(dx, dy, order);
  return s == Ok ? ReplaceTransform(m) : Report(s);
}

Status TGPGraphics::ScaleTransform(float sx, float sy, MatrixOrder order) {
  // A factor of 0 makes the matrix singular, so the call fails and the current transform stays.
  TGPMatrix m = FTransform;
  const Status s = m.Scale(sx, sy, order);
  return s == Ok ? ReplaceTransform(m) : Report(s);
}

Status TGPGraphics::RotateTransform(float angle, MatrixOrder order) {
  TGPMatrix m = FTransform;
  const Status s = m.Rotate(angle, order);
  return s == Ok ? ReplaceTransform(m) : Report(s);
}

Status TGPGraphics::Clear(ARGB color) {
  TGPSurface target;
  Status why;
  if (!Target(target, why)) return Report(why);
  uint8_t px[4] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24)};
  // Half-transparent red 0x80FF0000 has bytes 0, 0, 255, 128; its red becomes (255 * 128 + 127) /
  // 255 = 128, where the 127 rounds to nearest.
  if (target.Format != sfStraightARGB) {
    // Premultiplied, or over black for opaque targets.
    for (int c = 0; c < 3; ++c) px[c] = uint8_t((px[c] * px[3] + 127) / 255);
  }
  const uint32_t value =
      uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16 | uint32_t(px[3]) << 24;
  raster::FillRect(target, ClipArea(target), value);
  return Report(Ok);
}

Status TGPGraphics::DrawImage(TGPBitmap* image, int32_t x, int32_t y) {
  return DrawImage(image, float(x), float(y));
}

Status TGPGraphics::DrawImage(TGPBitmap* image, float x, float y) {
  if (!image) return Report(InvalidParameter);
  const float w = float(image->GetWidth()), h = float(image->GetHeight());
  return DrawImage(image, TGPRectF{x, y, w, h}, 0, 0, w, h, UnitPixel);
}

Status TGPGraphics::DrawImage(TGPBitmap* image, const TGPRect& dest) {
  return DrawImage(image,
                   TGPRectF{float(dest.X), float(dest.Y), float(dest.Width), float(dest.Height)});
}

Status TGPGraphics::DrawImage(TGPBitmap* image, const TGPRectF& dest) {
  // The size is read before the full overload can test the pointer, so null has to be caught here.
  if (!image) return Report(InvalidParameter);
  return DrawImage(image, dest, 0, 0, float(image->GetWidth()), float(image->GetHeight()),
                   UnitPixel);
}

Status TGPGraphics::DrawImage(TGPBitmap* image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                              int32_t srcWidth, int32_t srcHeight, Unit srcUnit) {
  return DrawImage(image, TGPRectF{float(x), float(y), float(srcWidth), float(srcHeight)},
                   float(srcX), float(srcY), float(srcWidth), float(srcHeight), srcUnit);
}

Status TGPGraphics::DrawImage(TGPBitmap* image, const TGPRect& dest, int32_t srcX, int32_t srcY,
                              int32_t srcWidth, int32_t srcHeight, Unit srcUnit,
                              const TGPImageAttributes* attributes) {
  return DrawImage(
      image, TGPRectF{float(dest.X), float(dest.Y), float(dest.Width), float(dest.Height)},
      float(srcX), float(srcY), float(srcWidth), float(srcHeight), srcUnit, attributes);
}

namespace {

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Compares as doubles before converting, because converting a double outside the int32_t range is
// undefined. v must not be NaN.
int32_t ClampToInt(double v, int32_t lo, int32_t hi) {
  return v <= lo ? lo : v >= hi ? hi : int32_t(v);
}

}  // namespace

Status TGPGraphics::DrawImage(TGPBitmap* image, const TGPRectF& dest, float srcX, float srcY,
                              float srcWidth, float srcHeight, Unit srcUnit,
                              const TGPImageAttributes* attributes) {
  TGPSurface target;
  Status why;
  if (!Target(target, why)) return Report(why);
  if (!image || srcUnit != UnitPixel) return Report(InvalidParameter);
  if (!Finite({dest.X, dest.Y, dest.Width, dest.Height, srcX, srcY, srcWidth, srcHeight}))
    return Report(InvalidParameter);
  if (image->Locked()) return Report(WrongState);
  TGPSurface source = image->Surface();
  // Tested before the zero sizes below: the overloads that take the whole image pass 0 x 0 for a
  // bitmap without pixels, which must be an error and not an empty success.
  if (!source.Valid()) return Report(InvalidParameter);
  if (dest.Width == 0 || dest.Height == 0 || srcWidth == 0 || srcHeight == 0) return Report(Ok);

  // Source point -> destination rectangle -> world: F = D x W.
  const double kx = double(dest.Width) / srcWidth, ky = double(dest.Height) / srcHeight;
  // With srcX 20, srcWidth 50, dest.X 10 and dest.Width 100, kx is 2 and ox is -30, so source 20
  // lands on 10 and source 70 on 110.
  const double ox = dest.X - srcX * kx, oy = dest.Y - srcY * ky;
  const float* w = FTransform.Elements();
  const double f[6] = {kx * w[0],
                       kx * w[1],
                       ky * w[2],
                       ky * w[3],
                       ox * w[0] + oy * w[2] + w[4],
                       ox * w[1] + oy * w[3] + w[5]};
  const double det = f[0] * f[3] - f[1] * f[2];
  // A mapping that collapses or overflows draws nothing and still succeeds. A negative determinant
  // is fine: it is a mirrored image.
  if (!(det != 0) || !Finite({det, f[0], f[1], f[2], f[3], f[4], f[5]})) return Report(Ok);

  raster::TImageDraw d;
  // The inverse takes a target point back to the source. In the example above, with an identity
  // transform, inv[0] is 0.5 and inv[4] is 15, so target 10 gives 5 + 15 = 20.
  double* inv = d.Inverse;
  inv[0] = f[3] / det;
  inv[1] = -f[1] / det;
  inv[2] = -f[2] / det;
  inv[3] = f[0] / det;
  inv[4] = -(f[4] * inv[0] + f[5] * inv[2]);
  inv[5] = -(f[4] * inv[1] + f[5] * inv[3]);
  if (!Finite({inv[0], inv[1], inv[2], inv[3], inv[4], inv[5]})) return Report(Ok);

  // The drawn part of the source: the source rectangle inside the image.
  const double sx0 = std::min(double(srcX), double(srcX) + srcWidth);
  // A negative width runs leftwards: srcX 50 with width -20 covers 30 to 50. The mirroring itself
  // is already in the sign of kx.
  const double sx1 = std::max(double(srcX), double(srcX) + srcWidth);
  const double sy0 = std::min(double(srcY), double(srcY) + srcHeight);
  const double sy1 = std::max(double(srcY), double(srcY) + srcHeight);
  d.Region[0] = std::max(sx0, 0.0);
  d.Region[1] = std::max(sy0, 0.0);
  d.Region[2] = std::min(sx1, double(source.Width));
  d.Region[3] = std::min(sy1, double(source.Height));
  if (!(d.Region[0] < d.Region[2] && d.Region[1] < d.Region[3])) return Report(Ok);

  // Target pixels the region can reach, one pixel of margin for rounding.
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // Bit 0 of corner picks left or right, bit 1 top or bottom. All four are needed, since under
  // rotation or shear any of them can be the outermost.
  for (int corner = 0; corner < 4; ++corner) {
    const double u = d.Region[corner & 1 ? 2 : 0], v = d.Region[corner & 2 ? 3 : 1];
    const double x = u * f[0] + v * f[2] + f[4], y = u * f[1] + v * f[3] + f[5];
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  const TRect clip = ClipArea(target);
  // Right and bottom are exclusive. A reach of 10 to 110 widens to 9 to 111, and a clip of 0 to
  // 100 cuts that to 9 to 100.
  d.Clip[0] = ClampToInt(std::floor(minX) - 1, clip.Left, clip.Right);
  d.Clip[1] = ClampToInt(std::floor(minY) - 1, clip.Top, clip.Bottom);
  d.Clip[2] = ClampToInt(std::ceil(maxX) + 1, clip.Left, clip.Right);
  d.Clip[3] = ClampToInt(std::ceil(maxY) + 1, clip.Top, clip.Bottom);
  // Leaves before the copy below, so a draw outside the clip costs no allocation.
  if (d.Clip[0] >= d.Clip[2] || d.Clip[1] >= d.Clip[3]) return Report(Ok);

  // Drawing a bitmap onto itself reads from a copy.
  std::unique_ptr<TGPBitmap> copy;
  if (FBitmap == image) {
    copy = std::make_unique<TGPBitmap>(source.Width, source.Height);
    if (!copy->HasPixels()) return Report(OutOfMemory);
    const TGPSurface c = copy->Surface();
    // One block copy is enough because both bitmaps have the same width and therefore the same
    // stride. The copy is declared outside this block since source points into it until the kernel
    // returns.
    std::memcpy(c.Bits, source.Bits, size_t(source.Stride) * size_t(source.Height));
    source = c;
  }

  d.Source = source;
  d.Target = target;
  d.Resampling = raster::ResamplingFor(FInterpolationMode);
  d.Mode = FCompositingMode;
  ColorMatrixFlags flags = ColorMatrixFlagsDefault;
  d.Matrix = attributes ? attributes->BitmapMatrix(&flags) : nullptr;
  d.MatrixFlags = flags;
  try {
    raster::DrawImage(d);  // scaling takes scratch rows
  } catch (const std::bad_alloc&) {
    return Report(OutOfMemory);
  }
  return Report(Ok);
}

}  // namespace vitrel
