// Pixels in SSE2 registers for the scaling and transforming paths:
// Premultiply16, the two filter passes and Resolve of Resampler.h with the
// same integer and single-precision operations. For files compiled without
// AVX only.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "platform/graphics/raster/PixelOps.h"

namespace vitrel::raster {

// Two straight pixels (8 bytes) to premultiplied 16-bit channels less 32768.
inline __m128i PremultiplyTwo16(__m128i bytes) {
  const __m128i p = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
  // The alpha lane is multiplied by 255 instead of its own value.
  const __m128i c = _mm_or_si128(p, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  return _mm_xor_si128(_mm_mullo_epi16(c, a), _mm_set1_epi16(int16_t(0x8000)));
}

inline __m128i LoadTwo(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline __m128i LoadOne(const uint8_t* p) {
  int32_t bits;
  std::memcpy(&bits, p, 4);
  return _mm_cvtsi32_si128(bits);
}

// The weight pair (w0, w1) in every 32-bit lane, for _mm_madd_epi16 on
// channels interleaved as (pixel 0, pixel 1).
inline __m128i WeightPair(int16_t w0, int16_t w1) {
  return _mm_set1_epi32(int32_t(uint16_t(w0)) | int32_t(uint32_t(uint16_t(w1)) << 16));
}

// Two biased 16-bit pixels in lanes 0-3 and 4-7, channels interleaved.
inline __m128i Interleave(__m128i two) {
  return _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
}

// Narrow of four 32-bit sums of biased values, back as biased 16-bit
// channels in the low half (ClampRow included: signed saturation).
inline __m128i NarrowBiased(__m128i sum) {
  const __m128i n = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(8192)), 14);
  return _mm_packs_epi32(n, n);
}

// Narrow of four 32-bit sums of biased values as true 32-bit values.
inline __m128i NarrowTrue(__m128i sum) {
  return _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(8192)), 14),
                       _mm_set1_epi32(32768));
}

// Resolve of one pixel held as four 32-bit values (B, G, R, A).
inline uint32_t ResolvePixel16(__m128i o) {
  const int32_t oa = _mm_cvtsi128_si32(_mm_shuffle_epi32(o, 0xFF));
  const uint32_t alpha = Div255(uint32_t(oa < 0 ? 0 : oa > 65025 ? 65025 : oa));
  if (alpha == 0) return 0;
  const __m128 r = _mm_set1_ps(255.0f / float(oa));
  const __m128i q = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(o), r));
  const __m128i q16 = _mm_packs_epi32(q, q);
  const uint32_t colour = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(q16, q16)));
  return (colour & 0x00ffffffu) | alpha << 24;
}

// Row j's taps of a sample, filtered and narrowed (biased, low four lanes).
inline __m128i FilterTaps(const uint8_t* srow, const int16_t* wx, int32_t nx) {
  __m128i h = _mm_setzero_si128();
  int32_t i = 0;
  for (; i + 2 <= nx; i += 2)
    h = _mm_add_epi32(h, _mm_madd_epi16(Interleave(PremultiplyTwo16(LoadTwo(srow + 4 * i))),
                                        WeightPair(wx[i], wx[i + 1])));
  if (i < nx)
    h = _mm_add_epi32(h, _mm_madd_epi16(Interleave(PremultiplyTwo16(LoadOne(srow + 4 * i))),
                                        WeightPair(wx[i], 0)));
  return NarrowBiased(h);
}

// The common bilinear sample of two by two taps, in straight-line code.
inline uint32_t SampleFour(const uint8_t* top, const uint8_t* bottom, const int16_t* wx,
                           const int16_t* wy) {
  const __m128i t = LoadTwo(top), b = LoadTwo(bottom);
  // All four transparent: the sum's alpha is 0, which resolves to 0.
  const __m128i alphas = _mm_and_si128(_mm_or_si128(t, b), _mm_set1_epi32(int32_t(0xff000000u)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128())) == 0xffff) return 0;
  const __m128i wh = WeightPair(wx[0], wx[1]);
  const __m128i h0 = NarrowBiased(_mm_madd_epi16(Interleave(PremultiplyTwo16(t)), wh));
  const __m128i h1 = NarrowBiased(_mm_madd_epi16(Interleave(PremultiplyTwo16(b)), wh));
  return ResolvePixel16(
      NarrowTrue(_mm_madd_epi16(_mm_unpacklo_epi16(h0, h1), WeightPair(wy[0], wy[1]))));
}

// The filtered straight pixel of a sample with several taps.
inline uint32_t SamplePixel(const uint8_t* bits, int32_t stride, int32_t fx, int32_t nx,
                            const int16_t* wx, int32_t fy, int32_t ny, const int16_t* wy) {
  auto row = [&](int32_t r) { return bits + intptr_t(r) * stride + 4 * fx; };
  __m128i sum = _mm_setzero_si128();
  int32_t j = 0;
  for (; j + 2 <= ny; j += 2) {
    const __m128i h0 = FilterTaps(row(fy + j), wx, nx);
    const __m128i h1 = FilterTaps(row(fy + j + 1), wx, nx);
    sum = _mm_add_epi32(sum,
                        _mm_madd_epi16(_mm_unpacklo_epi16(h0, h1), WeightPair(wy[j], wy[j + 1])));
  }
  if (j < ny) {
    const __m128i h0 = FilterTaps(row(fy + j), wx, nx);
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(h0, h0), WeightPair(wy[j], 0)));
  }
  return ResolvePixel16(NarrowTrue(sum));
}

}  // namespace vitrel::raster
