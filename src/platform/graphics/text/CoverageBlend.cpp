/*
 * Blends one colour into a pixel row, weighted by coverage, and picks the kernel that does it.
 * CoverageBlendFor chooses by format, processor and VITREL_NO_SIMD. The straight-alpha kernels
 * work in float and divide by the resulting alpha; the premultiplied and 24-bit ones stay in
 * integers and divide by 255 with rounding. The SSE2 kernels take groups of four pixels and pass
 * the remainder to their scalar twin, so the arithmetic of both has to change together.
 */
#include "platform/graphics/text/CoverageBlend.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vitrel {

namespace {

constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kInv65025 = 1.0f / 65025.0f;

// x / 255 rounded, exact for 0 <= x <= 65535.
inline uint32_t Div255(uint32_t x) {
  // Adding 128 first turns truncation into rounding: 127 gives 0 and 128 gives 1.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// nearbyint follows the current rounding mode, as _mm_cvtps_epi32 does. By default ties go to
// even, so 2.5 becomes 2, where std::round would give 3.
inline uint8_t RoundToByte(float v) {
  return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
}

// Lanes hold products of two bytes. The largest, 65025, grows to 65153 and then 65407, which still
// fits in 16 unsigned bits.
inline __m128i Div255Epi16(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

bool SimdDisabled() {
  // Read once, on the first call; later changes to the environment have no effect. Unset, empty
  // and "0" leave SIMD on.
  static const bool disabled = [] {
    const char* v = std::getenv("VITREL_NO_SIMD");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return disabled;
}

}  // namespace

// Every operation below is mirrored lane for lane by the SSE2 kernel, so the
// two round identically.
void BlendCoverageStraightScalar(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color) {
  const float a = float(color >> 24);
  const float cs[3] = {float(color & 0xFF), float((color >> 8) & 0xFF),
                       float((color >> 16) & 0xFF)};
  for (int32_t i = 0; i < count; ++i, dst += 4) {
    // Skipping keeps the pixel's bytes as they are and avoids 1 / 0 when the destination alpha is
    // 0 too.
    if (coverage[i] == 0 || a == 0) continue;
    const float sa = float(coverage[i]) * a * kInv65025;
    // The destination's share of the result. Over a fully transparent pixel it is 0, so ao equals
    // sa and the division gives back the source colour.
    const float t = float(dst[3]) * kInv255 * (1.0f - sa);
    const float ao = sa + t;
    const float inv = 1.0f / ao;
    for (int c = 0; c < 3; ++c) dst[c] = RoundToByte((cs[c] * sa + float(dst[c]) * t) * inv);
    dst[3] = RoundToByte(ao * 255.0f);
  }
}

void BlendCoverageStraightSse2(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color) {
  const __m128 a = _mm_set1_ps(float(color >> 24));
  const __m128 cb = _mm_set1_ps(float(color & 0xFF));
  const __m128 cg = _mm_set1_ps(float((color >> 8) & 0xFF));
  const __m128 cr = _mm_set1_ps(float((color >> 16) & 0xFF));
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i zero = _mm_setzero_si128();
  // Fully covered runs of an opaque colour are the colour itself.
  const bool opaque = (color >> 24) == 255;
  const __m128i solid = _mm_set1_epi32(int32_t(color));
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, dst += 16) {
    int32_t cov4;
    std::memcpy(&cov4, coverage + i, 4);
    if (cov4 == 0) continue;
    // -1 means all four coverage bytes are 255.
    if (cov4 == -1 && opaque) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), solid);
      continue;
    }
    // SSE2 has no single byte-to-32-bit widening, so zeros are interleaved twice.
    const __m128i c32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(cov4), zero), zero);
    const __m128 sa = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(c32), a), _mm_set1_ps(kInv65025));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128 db = _mm_cvtepi32_ps(_mm_and_si128(d, byte));
    const __m128 dg = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(d, 8), byte));
    const __m128 dr = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(d, 16), byte));
    const __m128 da = _mm_cvtepi32_ps(_mm_srli_epi32(d, 24));
    const __m128 t =
        _mm_mul_ps(_mm_mul_ps(da, _mm_set1_ps(kInv255)), _mm_sub_ps(_mm_set1_ps(1.0f), sa));
    const __m128 ao = _mm_add_ps(sa, t);
    const __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), ao);
    // Lanes without source alpha keep the destination; the reciprocal there
    // may be infinite and is discarded.
    const __m128i keep = _mm_castps_si128(_mm_cmpeq_ps(sa, _mm_setzero_ps()));
    auto channel = [&](__m128 s, __m128 dc) {
      const __m128 v = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(s, sa), _mm_mul_ps(dc, t)), inv);
      // Where sa and the destination alpha are both 0, v is a NaN; _mm_max_ps then returns its
      // second operand, 0.
      const __m128 clamped = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
      return _mm_cvtps_epi32(clamped);
    };
    __m128i out = channel(cb, db);
    // Each channel is clamped to 0..255, so the shifted values cannot overlap.
    out = _mm_or_si128(out, _mm_slli_epi32(channel(cg, dg), 8));
    out = _mm_or_si128(out, _mm_slli_epi32(channel(cr, dr), 16));
    const __m128 av = _mm_min_ps(_mm_mul_ps(ao, _mm_set1_ps(255.0f)), _mm_set1_ps(255.0f));
    out = _mm_or_si128(out, _mm_slli_epi32(_mm_cvtps_epi32(av), 24));
    // Selects per pixel: d where keep is all ones, the blend elsewhere.
    out = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
  }
  // dst has already moved on with i, so only coverage needs the offset. At most three pixels
  // remain.
  BlendCoverageStraightScalar(dst, coverage + i, count - i, color);
}

void BlendCoveragePremultipliedScalar(uint8_t* dst, const uint8_t* coverage, int32_t count,
                                      ARGB color) {
  const uint32_t a = color >> 24;
  // The fourth entry is 255 so that alpha goes through the same formula as the colours and
  // receives sa itself.
  const uint32_t cs[4] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, 255};
  for (int32_t i = 0; i < count; ++i, dst += 4) {
    const uint32_t sa = Div255(coverage[i] * a);
    if (sa == 0) continue;
    // The two terms are rounded separately, as in the SIMD kernels. Colour 100 at sa 128 over 1
    // gives 50 + 0 = 50; one division of the sum 12927 would give 51.
    for (int c = 0; c < 4; ++c)
      dst[c] = uint8_t(std::min<uint32_t>(255, Div255(cs[c] * sa) + Div255(dst[c] * (255 - sa))));
  }
}

void BlendCoveragePremultipliedSse2(uint8_t* dst, const uint8_t* coverage, int32_t count,
                                    ARGB color) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_set1_epi16(int16_t(color >> 24));
  const __m128i ff = _mm_set1_epi16(255);
  // The colour's own alpha is already in a, so its byte is replaced by 255 here.
  const __m128i px = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(color | 0xFF000000u)), zero);
  const __m128i cs = _mm_unpacklo_epi64(px, px);  // B G R 255, twice
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, dst += 16) {
    int32_t cov4;
    std::memcpy(&cov4, coverage + i, 4);
    if (cov4 == 0) continue;
    const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(cov4), zero);
    // A product of two bytes fits in 16 bits, so the low half is the whole product.
    const __m128i sa = Div255Epi16(_mm_mullo_epi16(c16, a));
    const __m128i sa2 = _mm_unpacklo_epi16(sa, sa);
    const __m128i saLo = _mm_unpacklo_epi32(sa2, sa2);  // pixels 0, 1 channel by channel
    const __m128i saHi = _mm_unpackhi_epi32(sa2, sa2);  // pixels 2, 3
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    auto half = [&](__m128i dh, __m128i s) {
      // No mask is needed for pixels with s 0: src is 0 and dh * 255 divides back to dh exactly.
      const __m128i src = Div255Epi16(_mm_mullo_epi16(cs, s));
      return _mm_add_epi16(src, Div255Epi16(_mm_mullo_epi16(dh, _mm_sub_epi16(ff, s))));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(d, zero), saLo);
    const __m128i hi = half(_mm_unpackhi_epi8(d, zero), saHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
  }
  BlendCoveragePremultipliedScalar(dst, coverage + i, count - i, color);
}

void BlendCoverageBgr24Scalar(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color) {
  const uint32_t a = color >> 24;
  const uint32_t cs[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
  for (int32_t i = 0; i < count; ++i, dst += 3) {
    const uint32_t sa = Div255(coverage[i] * a);
    if (sa == 0) continue;
    // The weights add up to 255, so the sum is at most 65025, within Div255's range.
    for (int c = 0; c < 3; ++c) dst[c] = uint8_t(Div255(cs[c] * sa + dst[c] * (255 - sa)));
  }
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

TCoverageBlendRow CoverageBlendFor(TSurfaceFormat format) {
  const bool simd = !SimdDisabled();
  // The processor is not asked when SIMD is disabled.
  const bool avx2 = simd && HasAvx2();
  switch (format) {
    case sfStraightARGB:
      return avx2   ? BlendCoverageStraightAvx2
             : simd ? BlendCoverageStraightSse2
                    : BlendCoverageStraightScalar;
    case sfPremultipliedBGRA:
      return avx2   ? BlendCoveragePremultipliedAvx2
             : simd ? BlendCoveragePremultipliedSse2
                    : BlendCoveragePremultipliedScalar;
    // This format has only the scalar kernel, whatever the SIMD setting.
    case sfBGR24:
      break;
  }
  return BlendCoverageBgr24Scalar;
}

}  // namespace vitrel
