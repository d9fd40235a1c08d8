// The AVX2 row kernels: the SSE2 ones eight pixels at a time. The last few
// pixels of a row go to the SSE2 kernels, so that no inline function shared
// with other files is compiled here with AVX2 enabled.
#include <immintrin.h>

// Products and sums must round separately, exactly as in the reference path:
// no fused multiply-adds even though this file is compiled with FMA enabled.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#include "platform/graphics/raster/SpanKernels.h"

namespace vitrel::raster {

namespace {

inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

inline __m256i Div255x16(__m256i x) {
  const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

inline __m256i Div255x32(__m256i x) {
  const __m256i t = _mm256_add_epi32(x, _mm256_set1_epi32(128));
  return _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
}

void StraightOverAvx2(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(255);
  const __m256i colourMask = _mm256_set1_epi32(0x00ffffff);
  const __m256 f255 = _mm256_set1_ps(255.0f), f32768 = _mm256_set1_ps(32768.0f);
  const __m256i vscale = _mm256_set1_epi32(int32_t(scale));
  const __m256i cap = _mm256_set1_epi32(32767);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = Load(src + 4 * i);
    __m256i sa = _mm256_srli_epi32(s, 24);
    if (scale != 255) sa = Div255x32(_mm256_mullo_epi16(sa, vscale));
    const __m256i transparent = _mm256_cmpeq_epi32(sa, zero);
    if (_mm256_movemask_epi8(transparent) == -1) continue;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, full)) == -1) {
      Store(dst + 4 * i, s);
      continue;
    }
    const __m256i d = Load(dst + 4 * i);
    const __m256i da = _mm256_srli_epi32(d, 24);
    const __m256i opaque = _mm256_cmpeq_epi32(da, full);
    const int opaqueMask = _mm256_movemask_epi8(opaque);
    // Over opaque pixels: d + (s - d) as, rounded, in 16-bit lanes.
    __m256i blended = zero;
    if (opaqueMask != 0) {
      const __m256i sa16 = _mm256_or_si256(sa, _mm256_slli_epi32(sa, 16));
      const __m256i s1 = _mm256_or_si256(s, _mm256_set1_epi32(int32_t(0xff000000u)));
      const __m256i alo = _mm256_unpacklo_epi32(sa16, sa16),
                    ahi = _mm256_unpackhi_epi32(sa16, sa16);
      const __m256i v255 = _mm256_set1_epi16(255);
      const __m256i lo = Div255x16(_mm256_add_epi16(
          _mm256_mullo_epi16(_mm256_unpacklo_epi8(s1, zero), alo),
          _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(v255, alo))));
      const __m256i hi = Div255x16(_mm256_add_epi16(
          _mm256_mullo_epi16(_mm256_unpackhi_epi8(s1, zero), ahi),
          _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(v255, ahi))));
      blended = _mm256_packus_epi16(lo, hi);
      if (opaqueMask == -1) {
        Store(dst + 4 * i, _mm256_blendv_epi8(blended, d, transparent));
        continue;
      }
    }
    // Over transparent pixels: the source with its alpha.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(da, zero)) == -1) {
      const __m256i out =
          _mm256_or_si256(_mm256_and_si256(s, colourMask), _mm256_slli_epi32(sa, 24));
      Store(dst + 4 * i, _mm256_blendv_epi8(out, d, transparent));
      continue;
    }
    const __m256 fsa = _mm256_cvtepi32_ps(sa);
    const __m256 fda = _mm256_cvtepi32_ps(da);
    const __m256 ws = _mm256_mul_ps(fsa, f255);
    const __m256 wd = _mm256_mul_ps(fda, _mm256_sub_ps(f255, fsa));
    const __m256 den = _mm256_add_ps(ws, wd);
    const __m256 ratio = _mm256_div_ps(_mm256_mul_ps(ws, f32768), den);
    // NaN lanes (0 / 0) become INT_MIN and belong to transparent pixels.
    __m256i share = _mm256_min_epi32(_mm256_cvtps_epi32(ratio), cap);
    share = _mm256_or_si256(share, _mm256_slli_epi32(share, 16));  // the share in both halves
    const __m256i alpha = _mm256_slli_epi32(Div255x32(_mm256_cvtps_epi32(den)), 24);
    // (s - d) * share / 32768 rounded, per channel in 16-bit lanes.
    const __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    const __m256i flo = _mm256_unpacklo_epi32(share, share);
    const __m256i fhi = _mm256_unpackhi_epi32(share, share);
    const __m256i clo = _mm256_add_epi16(dlo, _mm256_mulhrs_epi16(_mm256_sub_epi16(slo, dlo), flo));
    const __m256i chi = _mm256_add_epi16(dhi, _mm256_mulhrs_epi16(_mm256_sub_epi16(shi, dhi), fhi));
    const __m256i colour = _mm256_and_si256(_mm256_packus_epi16(clo, chi), colourMask);
    const __m256i out = _mm256_blendv_epi8(_mm256_or_si256(colour, alpha), blended, opaque);
    Store(dst + 4 * i, _mm256_blendv_epi8(out, d, transparent));
  }
  if (i < n) SpanKernelsSse2().StraightOver(dst + 4 * i, src + 4 * i, n - i, scale);
}

inline __m256i AlphaLanes(__m256i p16) {
  const __m256i lo = _mm256_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_shufflehi_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3));
}

void PremultipliedOverAvx2(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaByte = _mm256_set1_epi32(int32_t(0xff000000u));
  const __m256i vscale = _mm256_set1_epi16(int16_t(scale));
  const __m256i v255 = _mm256_set1_epi16(255);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = Load(src + 4 * i);
    const __m256i sa = _mm256_and_si256(s, alphaByte);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
    if (scale == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaByte)) == -1) {
      Store(dst + 4 * i, s);
      continue;
    }
    const __m256i d = Load(dst + 4 * i);
    const __m256i s1 = _mm256_or_si256(s, alphaByte);
    __m256i out[2];
    for (int h = 0; h < 2; ++h) {
      const __m256i sp = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
      const __m256i s1p = h ? _mm256_unpackhi_epi8(s1, zero) : _mm256_unpacklo_epi8(s1, zero);
      const __m256i dp = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
      __m256i a = AlphaLanes(sp);
      if (scale != 255) a = Div255x16(_mm256_mullo_epi16(a, vscale));
      const __m256i k = _mm256_sub_epi16(v255, a);
      out[h] = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s1p, a), _mm256_mullo_epi16(dp, k)));
    }
    Store(dst + 4 * i, _mm256_packus_epi16(out[0], out[1]));
  }
  if (i < n) SpanKernelsSse2().PremultipliedOver(dst + 4 * i, src + 4 * i, n - i, scale);
}

inline __m256i PremultiplyEight(__m256i s) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaByte = _mm256_set1_epi32(int32_t(0xff000000u));
  // Opaque and transparent runs, common in skins, need no arithmetic.
  const __m256i sa = _mm256_and_si256(s, alphaByte);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaByte)) == -1) return s;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) return zero;
  const __m256i s1 = _mm256_or_si256(s, alphaByte);
  const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s1, zero),
                                                  AlphaLanes(_mm256_unpacklo_epi8(s, zero))));
  const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s1, zero),
                                                  AlphaLanes(_mm256_unpackhi_epi8(s, zero))));
  return _mm256_packus_epi16(lo, hi);
}

void PremultiplyAvx2(uint8_t* dst, const uint8_t* src, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) Store(dst + 4 * i, PremultiplyEight(Load(src + 4 * i)));
  if (i < n) SpanKernelsSse2().Premultiply(dst + 4 * i, src + 4 * i, n - i);
}

void PremultiplyRowFAvx2(const uint8_t* src, int32_t n, float* out) {
  int32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * i));
    const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
    const __m256 a = _mm256_permute_ps(v, _MM_SHUFFLE(3, 3, 3, 3));
    _mm256_storeu_ps(out + 4 * i, _mm256_blend_ps(_mm256_mul_ps(v, a), a, 0x88));
  }
  if (i < n) SpanKernelsSse2().PremultiplyRowF(src + 4 * i, n - i, out + 4 * i);
}

// Two target columns at a time when they take the same number of taps.
void FilterRowAvx2(const float* premultiplied, const TTapColumn* columns, const float* weights,
                   int32_t width, float* out) {
  int32_t i = 0;
  for (; i + 2 <= width; i += 2) {
    const TTapColumn& c0 = columns[i];
    const TTapColumn& c1 = columns[i + 1];
    if (c0.Count != c1.Count) {
      SpanKernelsSse2().FilterRow(premultiplied, columns + i, weights, 2, out + 4 * i);
      continue;
    }
    const float* p0 = premultiplied + 4 * c0.First;
    const float* p1 = premultiplied + 4 * c1.First;
    const float* w0 = weights + c0.Offset;
    const float* w1 = weights + c1.Offset;
    __m256 h = _mm256_setzero_ps();
    if (c0.Count == 2) {
      const __m256 pa = _mm256_set_m128(_mm_loadu_ps(p1), _mm_loadu_ps(p0));
      const __m256 pb = _mm256_set_m128(_mm_loadu_ps(p1 + 4), _mm_loadu_ps(p0 + 4));
      h = _mm256_add_ps(h,
                        _mm256_mul_ps(_mm256_set_m128(_mm_set1_ps(w1[0]), _mm_set1_ps(w0[0])), pa));
      h = _mm256_add_ps(h,
                        _mm256_mul_ps(_mm256_set_m128(_mm_set1_ps(w1[1]), _mm_set1_ps(w0[1])), pb));
      _mm256_storeu_ps(out + 4 * i, h);
      continue;
    }
    for (int32_t t = 0; t < c0.Count; ++t) {
      const __m256 p = _mm256_set_m128(_mm_loadu_ps(p1 + 4 * t), _mm_loadu_ps(p0 + 4 * t));
      const __m256 w = _mm256_set_m128(_mm_set1_ps(w1[t]), _mm_set1_ps(w0[t]));
      h = _mm256_add_ps(h, _mm256_mul_ps(w, p));
    }
    _mm256_storeu_ps(out + 4 * i, h);
  }
  if (i < width)
    SpanKernelsSse2().FilterRow(premultiplied, columns + i, weights, width - i, out + 4 * i);
}

void ResolveRowsAvx2(const float* const* rows, const float* weights, int32_t count, int32_t width,
                     uint32_t* out) {
  const __m256 half = _mm256_set1_ps(0.5f), f255 = _mm256_set1_ps(255.0f);
  // The common two-row case with its weights and rows held in registers.
  const __m256 w0 = _mm256_set1_ps(weights[0]);
  const __m256 w1 = _mm256_set1_ps(count > 1 ? weights[1] : 0.0f);
  const float* r0 = rows[0];
  const float* r1 = count > 1 ? rows[1] : rows[0];
  auto sumOf = [&](int32_t at) {
    __m256 sum = _mm256_setzero_ps();
    if (count == 2) {
      sum = _mm256_add_ps(sum, _mm256_mul_ps(w0, _mm256_loadu_ps(r0 + 4 * at)));
      sum = _mm256_add_ps(sum, _mm256_mul_ps(w1, _mm256_loadu_ps(r1 + 4 * at)));
    } else {
      for (int32_t j = 0; j < count; ++j)
        sum = _mm256_add_ps(
            sum, _mm256_mul_ps(_mm256_set1_ps(weights[j]), _mm256_loadu_ps(rows[j] + 4 * at)));
    }
    return sum;
  };
  // Two pixels of sum with their alphas' reciprocals spread over their lanes.
  auto finish = [&](__m256 sum, __m256 reciprocal, uint32_t* to) {
    const __m256 a = _mm256_permute_ps(sum, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256 valid = _mm256_cmp_ps(a, half, _CMP_GT_OQ);
    const __m256 q = _mm256_blend_ps(_mm256_mul_ps(sum, reciprocal), _mm256_min_ps(a, f255), 0x88);
    const __m256i v = _mm256_and_si256(_mm256_cvtps_epi32(q), _mm256_castps_si256(valid));
    const __m256i p16 = _mm256_packs_epi32(v, v);
    const __m256i p8 = _mm256_packus_epi16(p16, p16);
    to[0] = uint32_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(p8)));
    to[1] = uint32_t(_mm_cvtsi128_si32(_mm256_extracti128_si256(p8, 1)));
  };
  const __m256 one = _mm256_set1_ps(1.0f);
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    // One division for four pixels: alphas of pixels 0, 2 | 1, 3.
    const __m256 s0 = sumOf(i), s1 = sumOf(i + 2);
    const __m256 r = _mm256_div_ps(one, _mm256_shuffle_ps(s0, s1, _MM_SHUFFLE(3, 3, 3, 3)));
    finish(s0, _mm256_permute_ps(r, _MM_SHUFFLE(0, 0, 0, 0)), out + i);
    finish(s1, _mm256_permute_ps(r, _MM_SHUFFLE(2, 2, 2, 2)), out + i + 2);
  }
  for (; i + 2 <= width; i += 2) {
    const __m256 s0 = sumOf(i);
    finish(s0, _mm256_div_ps(one, _mm256_permute_ps(s0, _MM_SHUFFLE(3, 3, 3, 3))), out + i);
  }
  for (; i < width; ++i) {
    // One pixel left: the same operations on the lower half.
    __m256 sum = _mm256_setzero_ps();
    for (int32_t j = 0; j < count; ++j)
      sum =
          _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(weights[j]),
                                           _mm256_castps128_ps256(_mm_loadu_ps(rows[j] + 4 * i))));
    const __m256 a = _mm256_permute_ps(sum, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256 valid = _mm256_cmp_ps(a, half, _CMP_GT_OQ);
    const __m256 q =
        _mm256_blend_ps(_mm256_mul_ps(sum, _mm256_div_ps(one, a)), _mm256_min_ps(a, f255), 0x88);
    const __m256i v = _mm256_and_si256(_mm256_cvtps_epi32(q), _mm256_castps_si256(valid));
    const __m256i p16 = _mm256_packs_epi32(v, v);
    out[i] = uint32_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(_mm256_packus_epi16(p16, p16))));
  }
}

}  // namespace

const TSpanKernels& SpanKernelsAvx2() {
  static const TSpanKernels k{"avx2",          StraightOverAvx2,    PremultipliedOverAvx2,
                              PremultiplyAvx2, PremultiplyRowFAvx2, FilterRowAvx2,
                              ResolveRowsAvx2};
  return k;
}

}  // namespace vitrel::raster
