/*
 * Blends, premultiplies, filters and samples rows of 4-byte pixels with SSE2, and chooses between
 * these kernels and the AVX2 ones at run time. Callers reach the kernels through a table of
 * function pointers, picked by a processor check that runs once. For scaling, SpreadWeights first
 * lays out the column weights, a filter kernel then turns each source row into signed 16-bit
 * channels, and ResolveRows16Sse2 combines such rows, with weights that are not spread, into final
 * pixels. The blending kernels take groups of four pixels and leave the remainder to per-pixel
 * functions.
 */
#include "platform/graphics/raster/SpanKernels.h"

#include <emmintrin.h>

#include "platform/graphics/raster/PixelOps.h"
#include "platform/graphics/raster/PixelVector.h"
#include "platform/graphics/raster/Resampler.h"

namespace vitrel::raster {

namespace {

// Tail pixels go through the reference functions.
inline void ScaledPixel(const uint8_t* src, uint32_t scale, uint8_t px[4]) {
  // Works on a copy, so the source row stays unchanged; only the alpha byte takes the global
  // opacity.
  std::memcpy(px, src, 4);
  px[3] = uint8_t(ScaleAlpha(px[3], scale));
}

// (t + (t >> 8)) >> 8 with t = x + 128 < 65536 equals (t * 257) >> 16: one
// multiply instead of two shifts and an add.
inline __m128i Div255x16(__m128i x) {
  // x may be at most 65025, or the sum would wrap. For x = 32640 (128 * 255), t is 32768 and 32768
  // * 257 >> 16 gives 128.
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

inline __m128i Div255x32(__m128i x) {  // x <= 65025 in 32-bit lanes
  // SSE2 has no low 32-bit multiply, so this version keeps the shifts.
  const __m128i t = _mm_add_epi32(x, _mm_set1_epi32(128));
  return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
}

// Two pixels in 16-bit lanes: each channel times its pixel's alpha broadcast.
inline __m128i AlphaLanes(__m128i p16) {
  const __m128i lo = _mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3));
}

// s16: straight source channels with 255 in the alpha lanes; a16 the source
// alpha per lane; d16 the premultiplied destination.
inline __m128i PremulOver16(__m128i s16, __m128i a16, __m128i d16) {
  // The two products add up to at most 255 * 255 = 65025, so they fit unsigned 16-bit lanes. With
  // s = 200, a = 128, d = 100: 25600 + 12700 = 38300, which divides to 150.
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a16);
  return Div255x16(_mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, k)));
}

// Mixes one pixel pair's channels: d + (s - d) * share, shares in the pairs
// (share, 16384) of the 32-bit lanes sharesLo / sharesHi.
inline __m128i MixPair(__m128i s16, __m128i d16, __m128i share0, __m128i share1) {
  const __m128i one = _mm_set1_epi16(1);
  // Pairing each difference with 1 makes the multiply-add yield diff * share + 16384, so the shift
  // by 15 rounds to nearest. For s = 200, d = 100 and share 16384, 1654784 >> 15 is 50 and the
  // result 150. The full share 32767 still reaches s exactly, even for a difference of 255 or
  // -255.
  const __m128i diff = _mm_sub_epi16(s16, d16);
  const __m128i zero = _mm_setzero_si128();
  const __m128i t0 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(diff, one), share0), 15);
  const __m128i t1 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(diff, one), share1), 15);
  const __m128i d0 = _mm_unpacklo_epi16(d16, zero), d1 = _mm_unpackhi_epi16(d16, zero);
  return _mm_packs_epi32(_mm_add_epi32(d0, t0), _mm_add_epi32(d1, t1));
}

// Per pixel, den is the result alpha times 255, and the share is the source's part of the result
// colour, scaled to 32767. Source and destination alphas of 128 give den = 32640 + 128 * 127 =
// 48896, hence alpha 192 and share 21873.
void StraightOverSse2(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  const __m128i colourMask = _mm_set1_epi32(0x00ffffff);
  const __m128 f255 = _mm_set1_ps(255.0f), numerator = _mm_set1_ps(255.0f * 32767.0f);
  const __m128 f1 = _mm_set1_ps(1.0f);
  const __m128i vscale = _mm_set1_epi32(int32_t(scale));
  const __m128i rounding = _mm_set1_epi32(16384 << 16);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    __m128i sa = _mm_srli_epi32(s, 24);
    // Both factors are at most 255, so the product fits the low 16 bits of its lane and the high
    // half stays 0: a 16-bit multiply is enough.
    if (scale != 255) sa = Div255x32(_mm_mullo_epi16(sa, vscale));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xffff) continue;
    // A scaled alpha is 255 only when both the source alpha and scale are 255, so the source can
    // be stored with its own alpha byte.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, full)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
    const __m128 fsa = _mm_cvtepi32_ps(sa);
    const __m128 fda = _mm_cvtepi32_ps(_mm_srli_epi32(d, 24));
    // All terms are integers and the sum is at most 65025, which a float holds exactly.
    const __m128 den = _mm_add_ps(_mm_mul_ps(fsa, f255), _mm_mul_ps(fda, _mm_sub_ps(f255, fsa)));
    // den is 0 only where both alphas are: the share is then 0, not 0 / 0.
    __m128i share = _mm_cvtps_epi32(_mm_div_ps(_mm_mul_ps(fsa, numerator), _mm_max_ps(den, f1)));
    // The share is at most 32767, so the upper half of its lane is free for the 16384 that MixPair
    // multiplies by 1.
    share = _mm_or_si128(share, rounding);
    const __m128i alpha = _mm_slli_epi32(Div255x32(_mm_cvtps_epi32(den)), 24);
    // Each shuffle repeats one pixel's share over the four lanes that its channels take: pixels 0
    // and 1 here, 2 and 3 below.
    const __m128i lo = MixPair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                               _mm_shuffle_epi32(share, 0x00), _mm_shuffle_epi32(share, 0x55));
    const __m128i hi = MixPair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                               _mm_shuffle_epi32(share, 0xAA), _mm_shuffle_epi32(share, 0xFF));
    // MixPair has mixed the alpha channel like a colour; that byte is dropped for the alpha
    // computed from den.
    const __m128i out = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colourMask), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
  }
  for (; i < n; ++i) {
    uint8_t px[4];
    ScaledPixel(src + 4 * i, scale, px);
    StraightOver(dst + 4 * i, px);
  }
}

void StraightOverRectSse2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          int32_t n, int32_t rows, uint32_t scale) {
  // The strides count bytes and apply to the row starts, so bytes between the end of a span and
  // the next row are not touched.
  for (int32_t y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
    StraightOverSse2(dst, src, n, scale);
}

void PremultipliedOverSse2(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaByte = _mm_set1_epi32(int32_t(0xff000000u));
  const __m128i vscale = _mm_set1_epi16(int16_t(scale));
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    const __m128i sa32 = _mm_srli_epi32(s, 24);
    // This tests the alpha before scaling. One that only scales down to 0 goes through the
    // arithmetic, which gives back the destination: d * 255 divides to exactly d.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa32, zero)) == 0xffff) continue;
    // The shortcut needs scale 255 because it stores the source alpha unscaled. Opaque straight
    // pixels equal their premultiplied form.
    if (scale == 255 &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaByte), alphaByte)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
    // With 255 in the alpha byte, the alpha lane computes 255 * a + da * (255 - a), the usual over
    // formula, in the same step as the colours.
    const __m128i s1 = _mm_or_si128(s, alphaByte);
    __m128i out[2];
    for (int h = 0; h < 2; ++h) {
      const __m128i sp = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
      const __m128i s1p = h ? _mm_unpackhi_epi8(s1, zero) : _mm_unpacklo_epi8(s1, zero);
      const __m128i dp = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
      __m128i a = AlphaLanes(sp);
      // The scaled alpha replaces a in both factors, so source and destination weights still add
      // up to 255.
      if (scale != 255) a = Div255x16(_mm_mullo_epi16(a, vscale));
      out[h] = PremulOver16(s1p, a, dp);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_packus_epi16(out[0], out[1]));
  }
  for (; i < n; ++i) {
    uint8_t px[4];
    ScaledPixel(src + 4 * i, scale, px);
    PremultipliedOver(dst + 4 * i, px);
  }
}

// Each group is loaded in full before it is stored, which lets dst equal src.
void PremultiplySse2(uint8_t* dst, const uint8_t* src, int32_t n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaByte = _mm_set1_epi32(int32_t(0xff000000u));
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    // Opaque and transparent runs, common in skins, need no arithmetic.
    const __m128i sa = _mm_and_si128(s, alphaByte);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaByte)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), s);
      continue;
    }
    // Unlike in the blending kernels, transparent pixels must be written: their colour bytes
    // become 0 too.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), zero);
      continue;
    }
    // The alpha lane becomes 255 * a, which divides back to a. A channel of 200 under alpha 128
    // becomes 25600 / 255, rounded to 100.
    const __m128i s1 = _mm_or_si128(s, alphaByte);
    __m128i out[2];
    for (int h = 0; h < 2; ++h) {
      const __m128i sp = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
      const __m128i s1p = h ? _mm_unpackhi_epi8(s1, zero) : _mm_unpacklo_epi8(s1, zero);
      out[h] = Div255x16(_mm_mullo_epi16(s1p, AlphaLanes(sp)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_packus_epi16(out[0], out[1]));
  }
  for (; i < n; ++i) Premultiply(dst + 4 * i, src + 4 * i);
}

void PremultiplyRow16Sse2(const uint8_t* src, int32_t n, int16_t* out) {
  int32_t i = 0;
  for (; i + 2 <= n; i += 2)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                     PremultiplyTwo16(LoadTwo(src + 4 * i)));
  // An odd last pixel stores only its own four channels, so out needs no room beyond 4 * n values.
  if (i < n)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i),
                     PremultiplyTwo16(LoadOne(src + 4 * i)));
}

inline __m128i PairAt(const int16_t* w) {
  return WeightPair(w[0], w[1]);
}

// A spread weight pair (SpreadWeights).
inline __m128i SpreadPair(const int16_t* w) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
}

// Channels stay less 32768 throughout. As a column's weights sum to WeightOne, the offset passes
// through the sum unchanged and needs no correction here.
void FilterRow16Sse2(const int16_t* row, const int32_t* starts, const int16_t* weights,
                     int32_t taps, int32_t width, int16_t* out) {
  for (int32_t i = 0; i < width; ++i) {
    const int16_t* p = row + 4 * intptr_t(starts[i]);
    // Spread weights take four values per tap: with 4 taps, column 3 starts at value 48. Within a
    // column, the pair for taps t and t + 1 starts at 4 * t.
    const int16_t* w = weights + 4 * intptr_t(taps) * i;
    __m128i sum = _mm_setzero_si128();
    // Each step reads two pixels, so taps must be even and starts[i] + taps must not pass the end
    // of the row.
    for (int32_t t = 0; t < taps; t += 2) {
      const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * t));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(Interleave(two), SpreadPair(w + 4 * t)));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), NarrowBiased(sum));
  }
}

// A pixel used by several columns is premultiplied again for each of them.
void FilterRowStraightSse2(const uint8_t* row, const int32_t* starts, const int16_t* weights,
                           int32_t taps, int32_t width, int16_t* out) {
  for (int32_t i = 0; i < width; ++i) {
    const uint8_t* p = row + 4 * intptr_t(starts[i]);
    const int16_t* w = weights + 4 * intptr_t(taps) * i;
    __m128i sum = _mm_setzero_si128();
    for (int32_t t = 0; t < taps; t += 2)
      sum = _mm_add_epi32(sum, _mm_madd_epi16(Interleave(PremultiplyTwo16(LoadTwo(p + 4 * t))),
                                              SpreadPair(w + 4 * t)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), NarrowBiased(sum));
  }
}

void SampleBilinearSse2(const uint8_t* bits, int32_t stride, const int32_t* range, const double* m,
                        int32_t x, double py, int32_t n, uint32_t* out) {
  // The row's part of the map is constant along the span. The order of the additions below
  // matters: the AVX2 kernel adds in the same order, and another could round differently.
  const double pu = py * m[2], pv = py * m[3];
  for (int32_t i = 0; i < n; ++i) {
    // The centre is computed afresh from the integer x + i, so no error builds up along the span.
    const double px = (x + i) + 0.5;
    const double u = px * m[0] + pu + m[4], v = px * m[1] + pv + m[5];
    int32_t fx, fy;
    int16_t wx[2], wy[2];
    const int32_t nx = BilinearTaps(u, range[0], range[1], &fx, wx);
    const int32_t ny = BilinearTaps(v, range[2], range[3], &fy, wy);
    const uint8_t* top = bits + intptr_t(fy) * stride + 4 * fx;
    // A single tap both ways copies the pixel's bytes with no premultiplying round trip.
    // SampleFour reads a 2 x 2 block, so a sample with one tap in just one direction goes to
    // SamplePixel instead of reading a neighbour outside the range.
    if (nx == 1 && ny == 1)
      std::memcpy(out + i, top, 4);
    else if (nx == 2 && ny == 2)
      out[i] = SampleFour(top, top + stride, wx, wy);
    else
      out[i] = SamplePixel(bits, stride, fx, nx, wx, fy, ny, wy);
  }
}

void ResolveRows16Sse2(const int16_t* const* rows, const int16_t* weights, int32_t count,
                       int32_t width, uint32_t* out) {
  int32_t i = 0;
  for (; i + 2 <= width; i += 2) {
    __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
    // Rows are taken in pairs, so count must be even. Interleaving puts the same channel of both
    // rows side by side, and one multiply-add weighs and sums them: lo gathers pixel i, hi pixel i
    // + 1.
    for (int32_t j = 0; j < count; j += 2) {
      const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j] + 4 * i));
      const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[j + 1] + 4 * i));
      const __m128i w = PairAt(weights + j);
      lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(r0, r1), w));
      hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(r0, r1), w));
    }
    out[i] = ResolvePixel16(NarrowTrue(lo));
    out[i + 1] = ResolvePixel16(NarrowTrue(hi));
  }
  if (i < width) {
    __m128i lo = _mm_setzero_si128();
    for (int32_t j = 0; j < count; j += 2) {
      // The 8-byte loads read just the last pixel, not past the end of the row.
      const __m128i r0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[j] + 4 * i));
      const __m128i r1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[j + 1] + 4 * i));
      lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(r0, r1), PairAt(weights + j)));
    }
    out[i] = ResolvePixel16(NarrowTrue(lo));
  }
}

#if defined(__GNUC__)
// FMA is required as well, because the AVX2 kernels use fused multiply-adds.
bool DetectAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#else
// Other compilers get the SSE2 kernels throughout.
bool DetectAvx2() {
  return false;
}
#endif

}  // namespace

const TSpanKernels& SpanKernelsSse2() {
  // The entries are positional and must follow the field order of TSpanKernels. StraightOver and
  // PremultipliedOver have the same signature, so swapping them would still compile.
  static const TSpanKernels k{"sse2",
                              StraightOverSse2,
                              PremultipliedOverSse2,
                              PremultiplySse2,
                              PremultiplyRow16Sse2,
                              FilterRow16Sse2,
                              FilterRowStraightSse2,
                              SampleBilinearSse2,
                              ResolveRows16Sse2,
                              StraightOverRectSse2};
  return k;
}

void SpreadWeights(const int16_t* weights, int32_t taps, int32_t columns, int16_t* out) {
  // Pairs are counted across all columns in one run, which is why taps must be even: an odd count
  // would misplace the pairs from the second column on. Two taps and 3 columns make 3 pairs and 24
  // output values.
  const int64_t pairs = int64_t(taps / 2) * columns;
  for (int64_t p = 0; p < pairs; ++p)
    for (int k = 0; k < 4; ++k) {
      // A pair (a, b) becomes a b a b a b a b, one copy for each channel of a pixel.
      out[8 * p + 2 * k] = weights[2 * p];
      out[8 * p + 2 * k + 1] = weights[2 * p + 1];
    }
}

bool CpuHasAvx2() {
  // Detection runs on the first call only; later calls return the stored answer.
  static const bool has = DetectAvx2();
  return has;
}

const TSpanKernels* SpanKernelsFor(TSimdLevel level) {
  // Any level other than slSse2 is taken as AVX2, so a new level needs its own case here.
  if (level == slSse2) return &SpanKernelsSse2();
  return CpuHasAvx2() ? &SpanKernelsAvx2() : nullptr;
}

const TSpanKernels& SpanKernels() {
  return CpuHasAvx2() ? SpanKernelsAvx2() : SpanKernelsSse2();
}

}  // namespace vitrel::raster
