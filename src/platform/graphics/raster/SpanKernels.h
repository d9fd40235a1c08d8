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

  // Scaling passes on premultiplied pixels at 16 bits per channel (the scale
  // of Premultiply16), held less 32768 as signed 16-bit values so that the
  // processors' 16-bit multiply-adds take them with signed weights.
  // n straight pixels to premultiplied, less 32768.
  void (*PremultiplyRow16)(const uint8_t* src, int32_t n, int16_t* out);
  // For each of width columns, taps (even) weights summing to WeightOne, on
  // the pixels from row + 4 * starts[i]: out[i] = ClampRow(Narrow(sum)) -
  // 32768. The weights come spread as the multiply-adds take them (see
  // SpreadWeights): column i's from weights + 4 * taps * i.
  void (*FilterRow16)(const int16_t* row, const int32_t* starts, const int16_t* weights,
                      int32_t taps, int32_t width, int16_t* out);
  // FilterRow16 on straight pixels, premultiplying the taps it takes: cheaper
  // than a whole premultiplied row when the columns take few of its pixels.
  void (*FilterRowStraight)(const uint8_t* row, const int32_t* starts, const int16_t* weights,
                            int32_t taps, int32_t width, int16_t* out);
  // n plain bilinear samples (BilinearTaps both ways) for the target pixels
  // (x + i, y) of a transformed draw, py = y + 0.5, m the target-to-source map
  // (u = (x + 0.5) m[0] + py m[2] + m[4], v likewise with m[1], m[3], m[5]);
  // range: the source columns and rows lo, hi, lo, hi the taps fold into.
  // Every sample lies inside the drawn region.
  void (*SampleBilinear)(const uint8_t* bits, int32_t stride, const int32_t* range, const double* m,
                         int32_t x, double py, int32_t n, uint32_t* out);
  // out[i] = the straight pixel (Resolve) of Narrow(the sum over count (even)
  // rows of weights[j] x (rows[j][i] + 32768)); the weights sum to WeightOne.
  void (*ResolveRows16)(const int16_t* const* rows, const int16_t* weights, int32_t count,
                        int32_t width, uint32_t* out);
  // StraightOver on rows rows of n pixels, the strides apart in bytes.
  void (*StraightOverRect)(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                           int32_t n, int32_t rows, uint32_t scale);
};

// Column weights (taps per column, even) spread for FilterRow16 and
// FilterRowStraight: each pair (w[t], w[t + 1]) written four times, so that
// kernels load a pair, or two in a row, as a whole register. out holds
// 4 * taps * columns values.
void SpreadWeights(const int16_t* weights, int32_t taps, int32_t columns, int16_t* out);

enum TSimdLevel : uint8_t { slSse2, slAvx2 };

bool CpuHasAvx2();
// The kernels of a level; null when the processor lacks it.
const TSpanKernels* SpanKernelsFor(TSimdLevel level);
// The best kernels for this processor.
const TSpanKernels& SpanKernels();

const TSpanKernels& SpanKernelsSse2();
const TSpanKernels& SpanKernelsAvx2();  // call only when CpuHasAvx2()

}  // namespace vitrel::raster
