#include "platform/graphics/raster/SpanKernels.h"

#include <emmintrin.h>

#include "platform/graphics/raster/PixelOps.h"

namespace vitrel::raster {

namespace {

// Tail pixels go through the reference functions.
inline void ScaledPixel(const uint8_t* src, uint32_t scale, uint8_t px[4]) {
  std::memcpy(px, src, 4);
  px[3] = uint8_t(ScaleAlpha(px[3], scale));
}

inline __m128i Div255x16(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i Div255x32(__m128i x) {  // x <= 65025 in 32-bit lanes
  const __m128i t = _mm_add_epi32(x, _mm_set1_epi32(128));
  return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
}

inline __m128 Channel(__m128i p, int shift) {
  return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, shift), _mm_set1_epi32(0xff)));
}

void StraightOverSse2(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  const __m128 f255 = _mm_set1_ps(255.0f), one = _mm_set1_ps(1.0f);
  const __m128i vscale = _mm_set1_epi32(int32_t(scale));
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    __m128i sa = _mm_srli_epi32(s, 24);
    if (scale != 255) sa = Div255x32(_mm_mullo_epi16(sa, vscale));
    const __m128i transparent = _mm_cmpeq_epi32(sa, zero);
    const int tmask = _mm_movemask_epi8(transparent);
    if (tmask == 0xffff) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, full)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
    const __m128 fsa = _mm_cvtepi32_ps(sa);
    const __m128 fda = _mm_cvtepi32_ps(_mm_srli_epi32(d, 24));
    const __m128 wd = _mm_mul_ps(fda, _mm_sub_ps(f255, fsa));
    const __m128 ws = _mm_mul_ps(fsa, f255);
    const __m128 den = _mm_add_ps(ws, wd);
    const __m128 r = _mm_div_ps(one, den);
    __m128i out = Div255x32(_mm_cvtps_epi32(den));
    out = _mm_slli_epi32(out, 24);
    for (int c = 0; c < 3; ++c) {
      const __m128 v =
          _mm_add_ps(_mm_mul_ps(Channel(s, 8 * c), ws), _mm_mul_ps(Channel(d, 8 * c), wd));
      out = _mm_or_si128(out, _mm_slli_epi32(_mm_cvtps_epi32(_mm_mul_ps(v, r)), 8 * c));
    }
    // Transparent source pixels keep the destination (0 / 0 lanes included).
    out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
  }
  for (; i < n; ++i) {
    uint8_t px[4];
    ScaledPixel(src + 4 * i, scale, px);
    StraightOver(dst + 4 * i, px);
  }
}

// Two pixels in 16-bit lanes: each channel times its pixel's alpha broadcast.
inline __m128i AlphaLanes(__m128i p16) {
  const __m128i lo = _mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3));
}

// s16: straight source channels with 255 in the alpha lanes; a16 the source
// alpha per lane; d16 the premultiplied destination.
inline __m128i PremulOver16(__m128i s16, __m128i a16, __m128i d16) {
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a16);
  return Div255x16(_mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, k)));
}

void PremultipliedOverSse2(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaByte = _mm_set1_epi32(int32_t(0xff000000u));
  const __m128i vscale = _mm_set1_epi16(int16_t(scale));
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    const __m128i sa32 = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa32, zero)) == 0xffff) continue;
    if (scale == 255 &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaByte), alphaByte)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
    const __m128i s1 = _mm_or_si128(s, alphaByte);
    __m128i out[2];
    for (int h = 0; h < 2; ++h) {
      const __m128i sp = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
      const __m128i s1p = h ? _mm_unpackhi_epi8(s1, zero) : _mm_unpacklo_epi8(s1, zero);
      const __m128i dp = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
      __m128i a = AlphaLanes(sp);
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

void PremultiplySse2(uint8_t* dst, const uint8_t* src, int32_t n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaByte = _mm_set1_epi32(int32_t(0xff000000u));
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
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

#if defined(__GNUC__)
bool DetectAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
#else
bool DetectAvx2() {
  return false;
}
#endif

}  // namespace

const TSpanKernels& SpanKernelsSse2() {
  static const TSpanKernels k{"sse2", StraightOverSse2, PremultipliedOverSse2, PremultiplySse2};
  return k;
}

bool CpuHasAvx2() {
  static const bool has = DetectAvx2();
  return has;
}

const TSpanKernels* SpanKernelsFor(TSimdLevel level) {
  if (level == slSse2) return &SpanKernelsSse2();
  return CpuHasAvx2() ? &SpanKernelsAvx2() : nullptr;
}

const TSpanKernels& SpanKernels() {
  return CpuHasAvx2() ? SpanKernelsAvx2() : SpanKernelsSse2();
}

}  // namespace vitrel::raster
