// Plain raster kernels on pixel memory, for callers that work on locked rows
// directly. Rectangles are clipped to the surface; nothing outside it is
// touched. All run at memory speed (SSE2/AVX2 where it pays).
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"
#include "platform/graphics/Surface.h"

namespace vitrel::raster {

// Sets every pixel of rect to pixel (4 bytes B, G, R, A in memory order as the
// 32-bit value 0xAARRGGBB; 24-bit surfaces take its low three bytes).
void FillRect(const TGPSurface& target, const TRect& rect, uint32_t pixel);
// Sets rows bytes of rows rows, stride apart, to 0.
void ClearRows(uint8_t* first, int32_t stride, int32_t rowBytes, int32_t rows);
// Straight B, G, R, A to premultiplied, width x height pixels (dst may be src).
void StraightToPremultiplied(const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride,
                             int32_t width, int32_t height);
// Whether every pixel of rect (which must lie inside the 32-bit surface) has
// alpha 255; false for an empty rect. Stops at the first one that has not.
bool AllOpaque(const TGPSurface& surface, const TRect& rect);
// Copies width x height 32-bit pixels mirrored: horizontal exchanges left and
// right, vertical top and bottom. src and dst must not overlap.
void CopyFlipped(const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride,
                 int32_t width, int32_t height, bool horizontal, bool vertical);

}  // namespace vitrel::raster
