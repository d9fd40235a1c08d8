/*
 * Writes pixels by two routes: the fills and DrawAlpha32 address rows directly, while the blends
 * open a graphics object on the destination and draw through DrawThrough. Opacity and tint reach
 * that draw as a ColorMatrix filled by SetColorMatrix. The operations that return bool run their
 * bodies as lambdas inside Guarded, and the helpers have no guard of their own, so NotNil and a
 * throwing helper must be called inside that lambda. Color32 chains the pieces: it sizes, clears
 * and then draws.
 */
#include "imaging/Compositing.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "imaging/Bitmap32.h"
#include "imaging/Log.h"
#include "imaging/PixelLock.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/raster/Kernels.h"

namespace vitrel {

namespace {

// These texts are typed by hand, so a changed signature does not change them. The overloads of
// FillColorA and DrawAlphaBlend32 have separate texts so that the log tells them apart.
constexpr const char* FillColorAPrefix = "FillColorA(Bitmap: TBitmap; Color: TColor; Alpha: Byte) ";
constexpr const char* FillColorARectPrefix =
    "FillColorA(Bitmap: TBitmap; Rect: TRect; Color: TColor; Alpha: Byte) ";
constexpr const char* FillColorA32Prefix =
    "FillColorA32(Bitmap: TBitmap32; Color: TColor; Alpha: Byte) ";
constexpr const char* DrawAlphaBlend32Prefix =
    "DrawAlphaBlend32(Source: TBitmap32; Dest: TBitmap): Boolean ";
constexpr const char* DrawAlphaBlend32AlphaPrefix =
    "DrawAlphaBlend32(Source: TBitmap32; Dest: TBitmap; Alpha: Byte): Boolean ";
constexpr const char* DrawAlphaBlend32_Prefix = "DrawAlphaBlend32_ ";
constexpr const char* DrawAlphaBlendPrefix =
    "DrawAlphaBlend(Source: TBitmap32; Dest: HDC; SourceRect, DestRect: TRect; Alpha: Byte): "
    "Boolean ";
constexpr const char* PaintBitmapListPrefix =
    "PaintBitmapList32(Source: TBitmap32; Dest: HDC; SourceRect, DestRect: TRect; Alpha: Byte) ";
constexpr const char* DrawAlpha32Prefix =
    "DrawAlpha32(Source, Dest: TBitmap; SourceRect, DestRect: TRect) ";
constexpr const char* Color32Prefix = "Color32 ";

// Edges become a corner and a size: {10, 20, 30, 50} gives X 10, Y 20, width 20, height 30.
// Nothing is clipped or reordered, so a Right below Left yields a negative width.
TGPRect ToGPRect(const TRect& R) {
  return {R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
}

// One draw of a source rectangle into a destination rectangle, through a
// colour matrix when one is given. True when the platform drew.
bool DrawThrough(TGPGraphics& Graphics, TGPBitmap& Source, const TGPRect& DestRect,
                 const TGPRect& SourceRect, const ColorMatrix* Matrix) {
  // Declared outside the if because DrawImage receives a pointer to it; an object built inside the
  // block would be gone before the draw.
  std::optional<TGPImageAttributes> attributes;
  if (Matrix) {
    attributes.emplace();
    attributes->SetColorMatrix(Matrix, ColorMatrixFlagsDefault, ColorAdjustTypeDefault);
  }
  return Graphics.DrawImage(&Source, DestRect, SourceRect.X, SourceRect.Y, SourceRect.Width,
                            SourceRect.Height, UnitPixel,
                            attributes ? &*attributes : nullptr) == Ok;
}

// The matrix that scales only the source's alpha; none at full opacity.
const ColorMatrix* AlphaMatrix(uint8_t Alpha, ColorMatrix& Storage) {
  // The result is null or the address of Storage, so Storage must outlive the draw; callers keep
  // it as a local next to the graphics object. At 255 it is left unfilled.
  if (Alpha == 255) return nullptr;
  SetColorMatrix(Storage, 255, 255, 255, Alpha);
  return &Storage;
}

// Fills columns [Left, Right) of rows [Top, Bottom) of a framework bitmap.
bool FillFrameworkBitmap(TBitmap& Bitmap, const TRect& Block, uint32_t Pixel) {
  // Rows of other depths are shorter than four bytes a pixel.
  if (Bitmap.BytesPerPixel() != 4) throw Exception("Bitmap is not 32 bits per pixel");
  // Block must already lie inside the bitmap, as nothing here checks it. Both callers see to that,
  // and both return true for an empty area before the depth is tested.
  const int32_t width = Bitmap.Width();
  for (int32_t y = Block.Top; y < Block.Bottom; ++y) {
    auto* row = static_cast<uint8_t*>(Bitmap.ScanLine(y));
    if (Pixel == 0) {
      // One row per call, so the stride of 0 is never needed to reach a next row; ScanLine
      // supplies each row's address.
      raster::ClearRows(row + 4 * intptr_t(Block.Left), 0, 4 * (Block.Right - Block.Left), 1);
    } else {
      // The surface describes this single row at full width, so the rectangle keeps the bitmap's
      // columns but runs from row 0 to 1.
      const TGPSurface line{row, width, 1, 4 * width, sfStraightARGB};
      raster::FillRect(line, {Block.Left, 0, Block.Right, 1}, Pixel);
    }
  }
  return true;
}

// A rectangle wholly outside comes back inverted, not zeroed: columns 20 to 30 in a bitmap 8 wide
// give Left 20, Right 8. Callers must test for an empty or negative size before using it.
TRect ClipTo(const TRect& R, int32_t Width, int32_t Height) {
  return {std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, Width),
          std::min(R.Bottom, Height)};
}

}  // namespace

void SetColorMatrix(ColorMatrix& Matrix, uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t Alpha) {
  // Clearing first lets callers pass uninitialised storage and keeps one channel from mixing into
  // another. Alpha 51 gives 51 / 255 = 0.2, which turns a pixel alpha of 200 into 40.
  Matrix = ColorMatrix{};
  Matrix.m[0][0] = Red / 255.0f;
  Matrix.m[1][1] = Green / 255.0f;
  Matrix.m[2][2] = Blue / 255.0f;
  Matrix.m[3][3] = Alpha / 255.0f;
  Matrix.m[4][4] = 1.0f;
}

bool FillColorA(TBitmap* Bitmap, TColor Color, uint8_t Alpha) {
  return Guarded(FillColorAPrefix, [&] {
    TBitmap& bitmap = NotNil(Bitmap);
    if (bitmap.GetEmpty()) return true;
    return FillFrameworkBitmap(bitmap, {0, 0, bitmap.Width(), bitmap.Height()},
                               ColorToPixel32(Color, Alpha));
  });
}

bool FillColorA(TBitmap* Bitmap, const TRect& Rect, TColor Color, uint8_t Alpha) {
  return Guarded(FillColorARectPrefix, [&] {
    TBitmap& bitmap = NotNil(Bitmap);
    const TRect block = ClipTo(Rect, bitmap.Width(), bitmap.Height());
    if (block.IsEmpty()) return true;
    return FillFrameworkBitmap(bitmap, block, ColorToPixel32(Color, Alpha));
  });
}

bool FillColorA32(TBitmap32* Bitmap, TColor Color, uint8_t Alpha) {
  return Guarded(FillColorA32Prefix, [&] {
    TBitmap32& bitmap = NotNil(Bitmap);
    if (bitmap.Empty()) return true;
    // Filling is drawing: it keeps to the bitmap's draw clip.
    const TRect clip = bitmap.Bitmap()->DrawClip();
    if (clip.IsEmpty()) return true;
    const TGPRect area = ToGPRect(clip);
    // Only the clip area is locked, so lock coordinates count from its top-left corner and both
    // branches below start at 0, 0.
    const TPixelLock lock(*bitmap.Bitmap(), ImageLockModeWrite, &area);
    if (!lock.Locked()) return false;
    // Red (0x0000FF) at alpha 128 becomes 0x80FF0000. Zero needs black as well as alpha 0: white
    // at alpha 0 is 0x00FFFFFF and takes the FillRect branch.
    const uint32_t pixel = ColorToPixel32(Color, Alpha);
    // Clearing starts every composition: one block clear per row.
    if (pixel == 0)
      raster::ClearRows(lock.Row(0), lock.Stride(), 4 * lock.Width(), lock.Height());
    else
      raster::FillRect(lock.Surface(), {0, 0, lock.Width(), lock.Height()}, pixel);
    return true;
  });
}

bool DrawAlphaBlend32(TBitmap32* Source, TBitmap32* Dest, const TRect& SourceRect,
                      const TRect& DestRect) {
  return Guarded(DrawAlphaBlend32Prefix, [&] {
    TGPGraphics graphics(NotNil(Dest).Bitmap());
    // DrawThrough wants the destination rectangle first, the reverse of this function's
    // parameters. Both have the same type, so a swap would still compile.
    return DrawThrough(graphics, *NotNil(Source).Bitmap(), ToGPRect(DestRect), ToGPRect(SourceRect),
                       nullptr);
  });
}

bool DrawAlphaBlend32(TBitmap32* Source, TBitmap32* Dest, const TRect& SourceRect,
                      const TRect& DestRect, uint8_t Alpha) {
  return Guarded(DrawAlphaBlend32AlphaPrefix, [&] {
    TGPGraphics graphics(NotNil(Dest).Bitmap());
    ColorMatrix matrix;
    return DrawThrough(graphics, *NotNil(Source).Bitmap(), ToGPRect(DestRect), ToGPRect(SourceRect),
                       AlphaMatrix(Alpha, matrix));
  });
}

bool DrawAlphaBlend32_(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X,
                       int32_t Y, int32_t Width, int32_t Height, uint8_t Alpha) {
  return Guarded(DrawAlphaBlend32_Prefix, [&] {
    TGPGraphics graphics(&NotNil(Dest));
    ColorMatrix matrix;
    return DrawThrough(graphics, NotNil(Source), DestRect, {X, Y, Width, Height},
                       AlphaMatrix(Alpha, matrix));
  });
}

bool DrawAlphaBlend(TBitmap32* Source, HDC Dest, const TRect& SourceRect, const TRect& DestRect,
                    uint8_t Alpha) {
  return Guarded(DrawAlphaBlendPrefix, [&] {
    TGPGraphics graphics(Dest);
    ColorMatrix matrix;
    // The matrix is passed even at 255, where its diagonal is all ones and leaves the colours and
    // alpha unscaled.
    SetColorMatrix(matrix, 255, 255, 255, Alpha);
    return DrawThrough(graphics, *NotNil(Source).Bitmap(), ToGPRect(DestRect), ToGPRect(SourceRect),
                       &matrix);
  });
}

bool PaintBitmapList(TBitmap32* Source, HDC Dest, const TRect& SourceRect, const TRect& DestRect,
                     uint8_t /*Alpha*/) {
  return Guarded(PaintBitmapListPrefix, [&] {
    TGPGraphics graphics(Dest);
    // Must precede the draw it affects. Its result is not looked at, so the return value speaks
    // for the draw alone.
    graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    return DrawThrough(graphics, *NotNil(Source).Bitmap(), ToGPRect(DestRect), ToGPRect(SourceRect),
                       nullptr);
  });
}

bool DrawAlpha32(TBitmap32* Source, TBitmap32* Dest, const TRect& SourceRect,
                 const TRect& DestRect) {
  return Guarded(DrawAlpha32Prefix, [&] {
    TBitmap32& source = NotNil(Source);
    TBitmap32& dest = NotNil(Dest);
    // Without pixels there is nothing to lock: nothing is copied, which is
    // no success.
    if (source.Empty() || dest.Empty()) return false;
    // The two clips are independent: source columns -4 to 10 become 0 to 10, but the destination's
    // left edge does not move by 4 to match.
    const TRect s = ClipTo(SourceRect, source.Width(), source.Height());
    const TRect d = ClipTo(DestRect, dest.Width(), dest.Height());
    const int32_t w = std::min(s.Width(), d.Width());
    const int32_t h = std::min(s.Height(), d.Height());
    // Nothing left after clipping counts as success, unlike a bitmap without pixels above.
    if (w <= 0 || h <= 0) return true;
    const size_t rowBytes = 4 * size_t(w);
    if (&source == &dest) {
      // One lock; rows copied in the order that never reads a row already
      // overwritten.
      const TPixelLock lock(*dest.Bitmap(), ImageLockModeWrite);
      if (!lock.Locked()) return false;
      // Moving rows 0-2 down to 1-3 must start with row 2, or row 1 would be overwritten before it
      // is read. Moving up starts at the top for the same reason. Overlap within a row is left to
      // memmove.
      const bool up = d.Top > s.Top;
      for (int32_t i = 0; i < h; ++i) {
        const int32_t j = up ? h - 1 - i : i;
        std::memmove(lock.Pixel(d.Left, d.Top + j), lock.Pixel(s.Left, s.Top + j), rowBytes);
      }
      return true;
    }
    const TGPRect sBlock{s.Left, s.Top, w, h};
    const TGPRect dBlock{d.Left, d.Top, w, h};
    const TPixelLock from(*source.Bitmap(), ImageLockModeRead, &sBlock);
    const TPixelLock to(*dest.Bitmap(), ImageLockModeWrite, &dBlock);
    if (!from.Locked() || !to.Locked()) return false;
    for (int32_t y = 0; y < h; ++y) std::memcpy(to.Row(y), from.Row(y), rowBytes);
    return true;
  });
}

bool Color32(TBitmap32* Source, TBitmap32* Dest, uint8_t Red, uint8_t Green, uint8_t Blue) {
  return Guarded(Color32Prefix, [&] {
    TBitmap32* source = &NotNil(Source);
    TBitmap32& dest = NotNil(Dest);
    // Tinting in place: clearing Dest must not clear the pixels still to be read.
    TBitmap32 copy;
    if (source == &dest) {
      // From here on source means the copy, which is declared outside the if so that it lives
      // until the draw at the end.
      copy.Assign(source);
      source = &copy;
    }
    dest.SetSize(source->Width(), source->Height());
    // SetSize does nothing when the size already fits, so without this clear the old pixels of
    // Dest would show through transparent parts of the tinted draw.
    FillColorA32(&dest, 0, 0);
    TGPGraphics graphics(dest.Bitmap());
    ColorMatrix matrix;
    // Red 128 scales a red value of 200 to about 100; the 255 for alpha is a factor of 1.
    SetColorMatrix(matrix, Red, Green, Blue, 255);
    return DrawThrough(graphics, *source->Bitmap(), dest.GetGPRect(), source->GetGPRect(), &matrix);
  });
}

}  // namespace vitrel
