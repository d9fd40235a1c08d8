/*
 * Reads, writes, fills and scales pixels on straight-alpha, premultiplied and 24-bit surfaces.
 * StretchDrawSurface clips the destination, builds tables from its columns and rows to source
 * pixels, and then moves the pixels one by one. Unless the bytes can be copied as they are, each
 * pixel passes through premultiplied form, so one blend formula serves every pair of formats. The
 * premultiplied read and write helpers check no bounds and rely on that clipping and those tables.
 */
#include "platform/graphics/canvas/SurfaceOps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vitrel {

namespace {

// Divides by 255, rounded to nearest, without a division. For 128 * 255 = 32640, x becomes 32768,
// adding x >> 8 gives 32896, and the final shift returns 128.
inline uint8_t Div255(uint32_t x) {
  x += 128;
  return uint8_t((x + (x >> 8)) >> 8);
}

struct TPremultiplied {
  uint8_t B, G, R, A;
};

TPremultiplied ReadPremultiplied(const TGPSurface& s, int32_t x, int32_t y) {
  const uint8_t* p = s.Row(y) + intptr_t(x) * s.BytesPerPixel();
  switch (s.Format) {
    case sfStraightARGB:
      return {Div255(p[0] * p[3]), Div255(p[1] * p[3]), Div255(p[2] * p[3]), p[3]};
    case sfPremultipliedBGRA:
      return {p[0], p[1], p[2], p[3]};
    case sfBGR24:
      break;
  }
  return {p[0], p[1], p[2], 255};
}

void WritePremultiplied(const TGPSurface& s, int32_t x, int32_t y, TPremultiplied c) {
  uint8_t* p = s.Row(y) + intptr_t(x) * s.BytesPerPixel();
  switch (s.Format) {
    case sfStraightARGB:
      // Zero alpha leaves no colour to recover, and the division below would be by zero.
      if (c.A == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
      } else {
        // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. A colour larger than its alpha is capped at 255.
        auto un = [&](uint8_t v) { return uint8_t(std::min(255, (v * 255 + c.A / 2) / c.A)); };
        p[0] = un(c.B), p[1] = un(c.G), p[2] = un(c.R), p[3] = c.A;
      }
      return;
    case sfPremultipliedBGRA:
      p[0] = c.B, p[1] = c.G, p[2] = c.R, p[3] = c.A;
      return;
    case sfBGR24:
      break;
  }
  // Alpha is dropped here, so a translucent colour is stored as if it lay over black.
  p[0] = c.B, p[1] = c.G, p[2] = c.R;
}

// The destination keeps (255 - s.A) / 255 of its value. A premultiplied 100 at alpha 128 over an
// opaque 200 gives 100 + Div255(200 * 127) = 100 + 100 = 200.
TPremultiplied Over(TPremultiplied s, TPremultiplied d) {
  const uint32_t k = 255u - s.A;
  auto ch = [&](uint8_t sc, uint8_t dc) {
    return uint8_t(std::min<uint32_t>(255, sc + Div255(dc * k)));
  };
  return {ch(s.B, d.B), ch(s.G, d.G), ch(s.R, d.R), ch(s.A, d.A)};
}

// Normalises a rectangle; true when it was mirrored.
bool Normalise(const TRect& r, int32_t& left, int32_t& size, bool horizontal) {
  const int32_t a = horizontal ? r.Left : r.Top, b = horizontal ? r.Right : r.Bottom;
  left = std::min(a, b);
  // The span is measured in 64 bits first because b - a can overflow int32_t; a longer span is
  // capped.
  size = std::abs(int64_t(b) - a) > INT32_MAX ? INT32_MAX : std::abs(b - a);
  return b < a;
}

}  // namespace

TPixelColor PixelColorOf(TColor color) {
  const uint32_t rgb = uint32_t(ColorToRGB(color));
  return {GetBValue(rgb), GetGValue(rgb), GetRValue(rgb)};
}

void PutPixel(const TGPSurface& s, int32_t x, int32_t y, TPixelColor c) {
  if (!s.Valid() || x < 0 || y < 0 || x >= s.Width || y >= s.Height) return;
  uint8_t* p = s.Row(y) + intptr_t(x) * s.BytesPerPixel();
  p[0] = c.B, p[1] = c.G, p[2] = c.R;
  // A 24-bit pixel has no fourth byte; p[3] would belong to its neighbour.
  if (s.Format != sfBGR24) p[3] = 255;
}

void FillSolid(const TGPSurface& s, const TRect& r, TPixelColor c) {
  const TRect f = ClipToSurface(s, r);
  if (f.IsEmpty()) return;
  const int32_t bpp = s.BytesPerPixel();
  uint8_t* first = s.Row(f.Top) + intptr_t(f.Left) * bpp;
  const uint8_t pixel[4] = {c.B, c.G, c.R, 255};
  // Builds the top row pixel by pixel; the rows below are copies of it. On a 24-bit surface the
  // 255 is not copied.
  for (int32_t x = 0; x < f.Width(); ++x)
    std::memcpy(first + intptr_t(x) * bpp, pixel, size_t(bpp));
  const size_t bytes = size_t(f.Width()) * bpp;
  for (int32_t y = f.Top + 1; y < f.Bottom; ++y)
    std::memcpy(s.Row(y) + intptr_t(f.Left) * bpp, first, bytes);
}

TColor GetPixelColor(const TGPSurface& s, int32_t x, int32_t y) {
  if (!s.Valid() || x < 0 || y < 0 || x >= s.Width || y >= s.Height) return clNone;
  const uint8_t* p = s.Row(y) + intptr_t(x) * s.BytesPerPixel();
  return RGB(p[2], p[1], p[0]);
}

TRect ClipToSurface(const TGPSurface& s, const TRect& r) {
  TRect out;
  if (!s.Valid()) return out;
  IntersectRect(out, r, Rect(0, 0, s.Width, s.Height));
  return out;
}

void StretchDrawSurface(const TGPSurface& src, const TRect& srcRect, const TGPSurface& dst,
                        const TRect& dstRect, TSurfaceDrawMode mode) {
  if (!src.Valid() || !dst.Valid()) return;
  int32_t sx, sw, sy, sh, dx, dw, dy, dh;
  // Mirroring both rectangles cancels out, so the picture flips only when the two differ.
  const bool flipX = Normalise(srcRect, sx, sw, true) != Normalise(dstRect, dx, dw, true);
  const bool flipY = Normalise(srcRect, sy, sh, false) != Normalise(dstRect, dy, dh, false);
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  const TRect visible = ClipToSurface(dst, Bounds(dx, dy, dw, dh));
  if (visible.IsEmpty()) return;

  // The source pixel of each destination column and row (pixel centres
  // mapped), -1 where it falls outside the source bitmap.
  auto lookup = [](int32_t from, int32_t count, int32_t d0, int32_t dsize, int32_t s0,
                   int32_t ssize, bool flip, int32_t limit) {
    std::vector<int32_t> map(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      // Pixel centres are doubled to stay in integers: stretching 2 pixels onto 4 gives 2/8, 6/8,
      // 10/8 and 14/8, so source pixels 0, 0, 1, 1. Offsets count from the unclipped edge d0, so
      // clipping does not shift the picture.
      int64_t k = ((int64_t(from + i - d0) * 2 + 1) * ssize) / (int64_t(dsize) * 2);
      if (flip) k = ssize - 1 - k;
      const int64_t s = s0 + k;
      map[size_t(i)] = s >= 0 && s < limit ? int32_t(s) : -1;
    }
    return map;
  };
  const std::vector<int32_t> cols =
      lookup(visible.Left, visible.Width(), dx, dw, sx, sw, flipX, src.Width);
  const std::vector<int32_t> rows =
      lookup(visible.Top, visible.Height(), dy, dh, sy, sh, flipY, src.Height);

  // Overlapping memory is read from a copy of the source rows taken first.
  TGPSurface from = src;
  std::vector<uint8_t> copy;
  const uint8_t* srcEnd = src.Row(src.Height - 1) + src.Width * src.BytesPerPixel();
  const uint8_t* dstEnd = dst.Row(dst.Height - 1) + dst.Width * dst.BytesPerPixel();
  // True when the two byte ranges overlap; writing could then change source pixels that are still
  // to be read.
  if (src.Bits < dstEnd && dst.Bits < srcEnd) {
    copy.assign(static_cast<const uint8_t*>(src.Bits), srcEnd);
    // Only Bits changes: the copy starts at the first source byte and keeps the row spacing, so
    // the same coordinates still apply.
    from.Bits = copy.data();
  }
  for (int32_t j = 0; j < visible.Height(); ++j) {
    const int32_t syy = rows[size_t(j)];
    if (syy < 0) continue;
    for (int32_t i = 0; i < visible.Width(); ++i) {
      const int32_t sxx = cols[size_t(i)];
      if (sxx < 0) continue;
      const int32_t x = visible.Left + i, y = visible.Top + j;
      if (mode == sdCopy && from.Format == dst.Format) {
        // Same format: the bytes as they are, so copies are exact.
        const int32_t n = dst.BytesPerPixel();
        std::copy_n(from.Row(syy) + intptr_t(sxx) * n, n, dst.Row(y) + intptr_t(x) * n);
        continue;
      }
      TPremultiplied c = ReadPremultiplied(from, sxx, syy);
      if (mode == sdBlend) {
        // A fully transparent pixel leaves the destination bytes alone, and an opaque one replaces
        // them without reading them.
        if (c.A == 0) continue;
        if (c.A != 255) c = Over(c, ReadPremultiplied(dst, x, y));
      }
      WritePremultiplied(dst, x, y, c);
    }
  }
}

}  // namespace vitrel
