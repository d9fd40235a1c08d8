/*
 * Whole-rectangle pixel operations: fills, clears, alpha conversion, an opacity test and mirrored
 * copies. Clearing and conversion hand their rows to RunRowBands, and each band works out its own
 * start address from its first row, so bands share no running pointer. A fill is clipped to its
 * surface first and becomes a clear when the pixel is 32-bit zero. Empty or null input returns
 * early without touching memory.
 */
#include "platform/graphics/raster/Kernels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/raster/RasterWorkers.h"
#include "platform/graphics/raster/SpanKernels.h"

namespace vitrel::raster {

void FillRect(const TGPSurface& target, const TRect& rect, uint32_t pixel) {
  if (!target.Valid()) return;
  TRect r;
  if (!IntersectRect(r, rect, TRect{0, 0, target.Width, target.Height})) return;
  const int32_t n = r.Width();
  const int bpp = target.BytesPerPixel();
  if (bpp == 4 && pixel == 0) {
    ClearRows(target.Row(r.Top) + 4 * r.Left, target.Stride, 4 * n, r.Height());
    return;
  }
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    uint8_t* row = target.Row(y) + bpp * r.Left;
    if (bpp == 4) {
      auto* p = reinterpret_cast<uint32_t*>(row);
      std::fill(p, p + n, pixel);  // rows of 32-bit surfaces are 4-byte aligned
    } else {
      // Takes the low three bytes of the pixel, so 0xAARRGGBB is stored as B, G, R and the alpha
      // is dropped.
      for (int32_t x = 0; x < n; ++x) std::memcpy(row + 3 * x, &pixel, 3);
    }
  }
}

void ClearRows(uint8_t* first, int32_t stride, int32_t rowBytes, int32_t rows) {
  if (!first || rowBytes <= 0 || rows <= 0) return;
  RunRowBands(rows, rowBytes / 4, [&](int32_t from, int32_t to) {
    // Widened before multiplying, since a row number times a stride can exceed 32 bits.
    uint8_t* at = first + intptr_t(from) * stride;
    if (stride == rowBytes) {
      std::memset(at, 0, size_t(rowBytes) * size_t(to - from));
      return;
    }
    for (int32_t y = from; y < to; ++y, at += stride) std::memset(at, 0, size_t(rowBytes));
  });
}

void StraightToPremultiplied(const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride,
                             int32_t width, int32_t height) {
  if (!src || !dst || width <= 0 || height <= 0) return;
  const TSpanKernels& k = SpanKernels();
  RunRowBands(height, width, [&](int32_t from, int32_t to) {
    const uint8_t* s = src + intptr_t(from) * srcStride;
    uint8_t* d = dst + intptr_t(from) * dstStride;
    // Rows end to end in both go as one long run.
    const int64_t n = int64_t(width) * (to - from);
    // The kernel counts pixels in 32 bits: 65536 x 32768 is 2^31, one too many, and goes row by
    // row.
    if (srcStride == 4 * width && dstStride == 4 * width && n <= INT32_MAX) {
      k.Premultiply(d, s, int32_t(n));
      return;
    }
    for (int32_t y = from; y < to; ++y, s += srcStride, d += dstStride) k.Premultiply(d, s, width);
  });
}

// True only when the rectangle is non-empty, lies wholly inside a 4-byte surface and has alpha 255
// throughout; a rectangle reaching outside is refused, not clipped.
bool AllOpaque(const TGPSurface& surface, const TRect& rect) {
  if (!surface.Valid() || surface.BytesPerPixel() != 4 || rect.IsEmpty() || rect.Left < 0 ||
      rect.Top < 0 || rect.Right > surface.Width || rect.Bottom > surface.Height)
    return false;
  const __m128i alphaByte = _mm_set1_epi32(int32_t(0xff000000u));
  const int32_t n = rect.Width();
  for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
    const uint8_t* p = surface.Row(y) + 4 * rect.Left;
    // The alpha bytes of four pixels at a time, anded together per row.
    __m128i all = _mm_set1_epi32(-1);
    int32_t x = 0;
    for (; x + 4 <= n; x += 4)
      all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * x)));
    // Tested once per row. With n = 10 this covers pixels 0 to 7 and the loop below takes 8 and 9;
    // with n under 4 the mask is still all ones and passes.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaByte), alphaByte)) != 0xffff)
      return false;
    for (; x < n; ++x)
      if (p[4 * x + 3] != 255) return false;
  }
  return true;
}

// Source and target must not overlap: a vertical flip in place would read rows it had already
// overwritten. Both flags together turn the image by 180 degrees.
void CopyFlipped(const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride,
                 int32_t width, int32_t height, bool horizontal, bool vertical) {
  if (!src || !dst || width <= 0 || height <= 0) return;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t sy = vertical ? height - 1 - y : y;
    const auto* s = reinterpret_cast<const uint32_t*>(src + intptr_t(sy) * srcStride);
    auto* d = reinterpret_cast<uint32_t*>(dst + intptr_t(y) * dstStride);
    if (horizontal)
      std::reverse_copy(s, s + width, d);
    else
      std::memcpy(d, s, size_t(width) * 4);
  }
}

}  // namespace vitrel::raster
