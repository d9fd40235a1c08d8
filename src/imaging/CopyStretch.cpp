/*
 * Copies, trims, stretches and mirrors images between TBitmap32, TGPBitmap and the framework's
 * TBitmap. The Clone32 overloads reduce their arguments to a source rectangle and meet in
 * CloneRect, which sizes Dest and lets Clone32_ replace its pixels. Clone and CloneArea convert
 * straight alpha to premultiplied for a TBitmap, while BitmapToBitmap32 takes bytes unconverted.
 * Resizing a TBitmap32 replaces its inner TGPBitmap, so sizes are set before that pointer is
 * fetched or locked.
 */
#include "imaging/CopyStretch.h"

#include <algorithm>
#include <cstring>

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/Log.h"
#include "imaging/PixelLock.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/raster/Kernels.h"

namespace vitrel {

namespace {

constexpr const char* Clone32_Prefix = "Clone32_ ";
constexpr const char* Clone32__Prefix = "Clone32__ ";
constexpr const char* ClonePrefix = "Clone32(Source: TBitmap32; Dest: TBitmap) ";
constexpr const char* CloneAreaPrefix = "CloneArea(Source: TBitmap32; Dest: TBitmap; Area: TRect) ";
constexpr const char* BitmapToBitmap32Prefix =
    "BitmapToBitmap32(Source: TBitmap; Dest: TBitmap32) ";
constexpr const char* StretchBitmap32_Prefix = "StretchBitmap32_ ";
constexpr const char* Mirrow32Prefix =
    "Mirrow32(Source, Dest: TBitmap32; MirrowStyle: TMirrowStyle): Boolean; ";

// Copies a rectangle of a GDI+ source into Dest, resized to it. Reading a
// bitmap into itself goes through a copy, since resizing Dest discards the
// pixels still to be read.
bool CloneRect(TGPBitmap* Source, TBitmap32* Dest, const TGPRect& R) {
  // The copy made below owns a different TGPBitmap, so neither inner call meets the self-copy case
  // again and the recursion stops after one level. The copy takes the whole bitmap, which keeps
  // the coordinates in R valid.
  if (!Source || !Dest) return false;
  if (Source == Dest->Bitmap()) {
    TBitmap32 copy;
    if (!CloneRect(Source, &copy, {0, 0, Dest->Width(), Dest->Height()})) return false;
    return CloneRect(copy.Bitmap(), Dest, R);
  }
  // Dest->Bitmap() must be read after this call, since a new size frees the old TGPBitmap.
  // OnChanged, when the size differs, fires here, before the pixels are copied.
  Dest->SetSize(R.Width, R.Height);
  // Destination and source sizes are equal, so nothing is scaled.
  return Clone32_(Source, Dest->Bitmap(), Dest->GetGPRect(), R.X, R.Y, R.Width, R.Height);
}

TGPRect WholeOf(const TGPBitmap& Bitmap) {
  return {0, 0, int32_t(Bitmap.GetWidth()), int32_t(Bitmap.GetHeight())};
}

}  // namespace

bool Clone32_(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X, int32_t Y,
              int32_t Width, int32_t Height) {
  return Guarded(Clone32_Prefix, [&] {
    TGPGraphics graphics(&NotNil(Dest));
    // Replaces pixels instead of blending them. With blending, a transparent source pixel over an
    // opaque red one would leave the red in place.
    graphics.SetCompositingMode(CompositingModeSourceCopy);
    return graphics.DrawImage(&NotNil(Source), DestRect, X, Y, Width, Height, UnitPixel) == Ok;
  });
}

bool Clone32(TBitmap32* Source, TBitmap32* Dest) {
  // Checked here because Source is dereferenced to get its bitmap, before CloneRect can test
  // anything.
  if (!Source) return false;
  return CloneRect(Source->Bitmap(), Dest, Source->GetGPRect());
}

bool Clone32(TBitmap32* Source, TBitmap32* Dest, const TRect& R) {
  if (!Source) return false;
  return CloneRect(Source->Bitmap(), Dest, {R.Left, R.Top, R.Width(), R.Height()});
}

bool Clone32(TGPBitmap* Source, TBitmap32* Dest, const TRect& R) {
  // Source is only passed on, not dereferenced, so CloneRect's own null check is enough.
  return CloneRect(Source, Dest, {R.Left, R.Top, R.Width(), R.Height()});
}

bool Clone32(TGPBitmap* Source, TBitmap32* Dest) {
  if (!Source) return false;
  return CloneRect(Source, Dest, WholeOf(*Source));
}

bool Clone32__(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X, int32_t Y,
               int32_t Width, int32_t Height) {
  return Guarded(Clone32__Prefix, [&] {
    TGPBitmap& source = NotNil(Source);
    TGPBitmap& dest = NotNil(Dest);
    // Never beyond DestRect, whatever the source rectangle's size.
    const int32_t w = std::min(Width, DestRect.Width);
    const int32_t h = std::min(Height, DestRect.Height);
    // Unlike DrawAlpha32, an empty block counts as failure here. Neither rectangle is clipped to
    // its bitmap.
    if (w <= 0 || h <= 0) return false;
    const TGPRect from{X, Y, w, h};
    const TGPRect to{DestRect.X, DestRect.Y, w, h};
    const TPixelLock read(source, ImageLockModeRead, &from);
    if (!read.Locked()) return false;
    const TPixelLock write(dest, ImageLockModeWrite, &to);
    if (!write.Locked()) return false;
    for (int32_t y = 0; y < h; ++y) std::memcpy(write.Row(y), read.Row(y), 4 * size_t(w));
    return true;
  });
}

bool Trim32(TBitmap32* Source, TBitmap32* Dest) {
  if (!Source || !Dest) return false;
  // The rectangle is held by value before anything is resized, so Source and Dest may be the same
  // bitmap. Visible pixels in columns 10-29 and rows 5-14 give {10, 5, 30, 15} and a Dest of 20 x
  // 10.
  const TRect r = Source->FillingRect();
  // With no visible pixel Dest keeps its size and content.
  if (r.IsEmpty()) return false;
  return Clone32(Source, Dest, r);
}

bool Clone(TBitmap32* Source, TBitmap* Dest) {
  return Guarded(ClonePrefix, [&] {
    TBitmap32& source = NotNil(Source);
    TBitmap& dest = NotNil(Dest);
    // Size and format are set before the empty test, so an empty source still changes Dest
    // although the result is false.
    dest.SetSize(source.Width(), source.Height());
    dest.SetPixelFormat(pf32bit);
    if (source.Empty()) return false;
    // Every pixel is written, so the source over transparent black is the
    // premultiplied source itself.
    const TPixelLock read(*source.Bitmap(), ImageLockModeRead);
    TGPSurface target;
    if (!read.Locked() || !dest.Canvas()->GetSurface(target)) return false;
    // Colour is multiplied by alpha on the way: a channel of 200 at alpha 128 is stored as about
    // 100.
    raster::StraightToPremultiplied(read.Row(0), read.Stride(), target.Bits, target.Stride,
                                    source.Width(), source.Height());
    return true;
  });
}

bool CloneArea(TBitmap32* Source, TBitmap* Dest, const TRect& Area) {
  return Guarded(CloneAreaPrefix, [&] {
    TBitmap32& source = NotNil(Source);
    TBitmap& dest = NotNil(Dest);
    // Dest is never resized here: it must already match Source in size and be 32-bit, as Clone
    // leaves it, so that one changed area can be refreshed alone.
    if (source.Empty() || dest.PixelFormat() != pf32bit || dest.Width() != source.Width() ||
        dest.Height() != source.Height())
      return false;
    TRect area;
    // An area outside the source leaves nothing to update, which counts as success.
    if (!IntersectRect(area, Area, Rect(0, 0, source.Width(), source.Height()))) return true;
    const TGPRect lockRect{area.Left, area.Top, area.Width(), area.Height()};
    const TPixelLock read(*source.Bitmap(), ImageLockModeRead, &lockRect);
    TGPSurface target;
    if (!read.Locked() || !dest.Canvas()->GetSurface(target)) return false;
    // The lock starts at the area's corner but the target surface covers the whole bitmap, so only
    // the target needs an offset. Area {10, 5, 30, 15} writes 20 x 10 pixels from row 5, byte 40.
    raster::StraightToPremultiplied(read.Row(0), read.Stride(),
                                    target.Row(area.Top) + intptr_t(area.Left) * 4, target.Stride,
                                    area.Width(), area.Height());
    return true;
  });
}

bool BitmapToBitmap32(TBitmap* Source, TBitmap32* Dest) {
  return Guarded(BitmapToBitmap32Prefix, [&] {
    TBitmap& source = NotNil(Source);
    TBitmap32& dest = NotNil(Dest);
    // Only an explicit 32-bit bitmap has a fourth byte to take as alpha; a
    // device-format one holds whatever the display's format is.
    if (source.PixelFormat() != pf32bit) return false;
    // Comes after the format test, so a refused source leaves Dest as it was.
    dest.SetSize(source.Width(), source.Height());
    if (dest.Empty()) return true;
    const TPixelLock write(*dest.Bitmap(), ImageLockModeWrite);
    if (!write.Locked()) return false;
    const size_t rowBytes = 4 * size_t(dest.Width());
    // The fourth byte becomes the alpha as it stands; a source whose fourth bytes are all 0 turns
    // out fully transparent. ScanLine is asked for each row, so no stride is assumed for the
    // source.
    for (int32_t y = 0; y < dest.Height(); ++y)
      std::memcpy(write.Row(y), source.ScanLine(y), rowBytes);
    return true;
  });
}

bool StretchBitmap32_(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X,
                      int32_t Y, int32_t Width, int32_t Height, uint8_t Alpha,
                      int32_t InterpolationMode) {
  return Guarded(StretchBitmap32_Prefix, [&] {
    TGPGraphics graphics(&NotNil(Dest));
    // A refused mode leaves the surface's default; the draw goes on.
    graphics.SetInterpolationMode(static_cast<vitrel::InterpolationMode>(InterpolationMode));
    // Passed to the draw only when Alpha is not 255, so a fully opaque stretch runs without a
    // colour matrix.
    TGPImageAttributes attributes;
    if (Alpha != 255) {
      ColorMatrix matrix;
      SetColorMatrix(matrix, 255, 255, 255, Alpha);
      attributes.SetColorMatrix(&matrix, ColorMatrixFlagsDefault, ColorAdjustTypeDefault);
    }
    return graphics.DrawImage(&NotNil(Source), DestRect, X, Y, Width, Height, UnitPixel,
                              Alpha != 255 ? &attributes : nullptr) == Ok;
  });
}

bool StretchBitmap32(TBitmap32* Source, TBitmap32* Dest, int32_t AWidth, int32_t AHeight,
                     TInterpolationStyle AInterpolationStyle) {
  if (!Source || !Dest) return false;
  // Negative sizes become 0 here, and GetGPRect below reports the size actually set.
  Dest->SetSize(AWidth, AHeight);
  return StretchBitmap32_(Source->Bitmap(), Dest->Bitmap(), Dest->GetGPRect(), 0, 0,
                          Source->Width(), Source->Height(), 255,
                          ToInterpolationMode(AInterpolationStyle));
}

bool StretchBitmap32(TBitmap32* Source, TGPBitmap*& Dest, int32_t AWidth, int32_t AHeight,
                     TInterpolationStyle AInterpolationStyle) {
  // The caller owns the new bitmap, even when the result is false. The pointer Dest held before is
  // overwritten, not freed.
  Dest = new TGPBitmap(AWidth, AHeight, PixelFormat32bppARGB);
  if (!Source) return false;
  return StretchBitmap32_(Source->Bitmap(), Dest, {0, 0, AWidth, AHeight}, 0, 0, Source->Width(),
                          Source->Height(), 255, ToInterpolationMode(AInterpolationStyle));
}

bool Mirrow32(TBitmap32* Source, TBitmap32* Dest, TMirrowStyle MirrowStyle) {
  return Guarded(Mirrow32Prefix, [&] {
    TBitmap32* source = &NotNil(Source);
    TBitmap32& dest = NotNil(Dest);
    const int32_t w = source->Width();
    const int32_t h = source->Height();
    const bool horizontal = MirrowStyle == msHorizontal || MirrowStyle == msBoth;
    const bool vertical = MirrowStyle == msVertical || MirrowStyle == msBoth;
    TBitmap32 copy;
    if (source == &dest) {
      // Mirroring in place: read from a copy and replace every pixel.
      if (!Clone32(source, &copy)) return false;
      source = &copy;
    }
    // Must be worked out before SetSize, after which the sizes match and a newly cleared Dest
    // could not be told from one with content to draw over.
    const bool fresh = dest.Width() != w || dest.Height() != h || source == &copy;
    dest.SetSize(w, h);
    if (source->Empty()) return false;
    if (fresh) {
      // A transparent Dest: drawing over it is the mirrored copy itself.
      const TPixelLock read(*source->Bitmap(), ImageLockModeRead);
      const TPixelLock write(*dest.Bitmap(), ImageLockModeWrite);
      if (!read.Locked() || !write.Locked()) return false;
      raster::CopyFlipped(read.Row(0), read.Stride(), write.Row(0), write.Stride(), w, h,
                          horizontal, vertical);
      return true;
    }
    // Negative scale flips about 0, and the offset shifts the image back into view: x becomes w -
    // x, so with w = 100 the columns 0 to 10 land on 90 to 100.
    TGPMatrix matrix(horizontal ? -1.0f : 1.0f, 0, 0, vertical ? -1.0f : 1.0f,
                     horizontal ? float(w) : 0.0f, vertical ? float(h) : 0.0f);
    TGPGraphics graphics(dest.Bitmap());
    if (graphics.SetTransform(&matrix) != Ok) return false;
    // Dest already had this size and keeps its pixels, so the mirrored source is blended over
    // them.
    return graphics.DrawImage(source->Bitmap(), dest.GetGPRect(), 0, 0, w, h, UnitPixel) == Ok;
  });
}

}  // namespace vitrel
