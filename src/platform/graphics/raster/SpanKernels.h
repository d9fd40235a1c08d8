// Row kernels of the fast paths, in SSE2 and (chosen at run time) AVX2
// versions. Each gives exactly the pixels of the per-pixel functions in
// PixelOps.h; scale is a global source opacity of scale / 255 (255: none).
#pragma once

#include <cstdint>

namespace vitrel::raster {

struct TSpanKernels {
  const char* Name;
  // Straight source over straight destination.
  void (*StraightOver)(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale);
  // Straight source over premultiplied destination.
  void (*PremultipliedOver)(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale);
  // Straight to premultiplied (dst may equal src).
  void (*Premultiply)(uint8_t* dst, const uint8_t* src, int32_t n);
};

enum TSimdLevel : uint8_t { slSse2, slAvx2 };

bool CpuHasAvx2();
// The kernels of a level; null when the processor lacks it.
const TSpanKernels* SpanKernelsFor(TSimdLevel level);
// The best kernels for this processor.
const TSpanKernels& SpanKernels();

const TSpanKernels& SpanKernelsSse2();
const TSpanKernels& SpanKernelsAvx2();  // call only when CpuHasAvx2()

}  // namespace vitrel::raster
