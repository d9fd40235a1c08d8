// Row kernels of the fast paths, in SSE2 and (chosen at run time) AVX2
// versions. Each gives exactly the pixels of the per-pixel functions in
// PixelOps.h; scale is a global source opacity of scale / 255 (255: none).
#pragma once

#include <cstdint>

namespace vitrel::raster {

// The horizontal taps of one target column: Count source pixels from First
// (an index into a premultiplied row), weights from Offset in a weight table.
struct TTapColumn {
  int32_t First;
  int32_t Count;
  int32_t Offset;
};

struct TSpanKernels {
  const char* Name;
  // Straight source over straight destination.
  void (*StraightOver)(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale);
  // Straight source over premultiplied destination.
  void (*PremultipliedOver)(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale);
  // Straight to premultiplied (dst may equal src).
  void (*Premultiply)(uint8_t* dst, const uint8_t* src, int32_t n);

  // Scaling passes on premultiplied pixels held as 4 floats (B a, G a, R a, a).
  // n straight pixels to premultiplied floats.
  void (*PremultiplyRowF)(const uint8_t* src, int32_t n, float* out);
  // out[i] = the sum over column i's taps, in tap order from 0, of weight x
  // premultiplied pixel.
  void (*FilterRow)(const float* premultiplied, const TTapColumn* columns, const float* weights,
                    int32_t width, float* out);
  // out[i] = the straight pixel (Resolve) of the sum over rows j, in order from
  // 0, of weights[j] x rows[j][i].
  void (*ResolveRows)(const float* const* rows, const float* weights, int32_t count, int32_t width,
                      uint32_t* out);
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
