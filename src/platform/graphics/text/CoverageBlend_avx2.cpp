// Eight-pixel versions of the SSE2 kernels, for processors with AVX2. The
// arithmetic is the same operation for operation (no fused multiply-adds),
// so all kernels give the same bytes.
#include <immintrin.h>

#include <cstring>

#include "platform/graphics/text/CoverageBlend.h"

namespace vitrel {

namespace {

// Products can exceed the signed 16-bit range, so the shifts have to be logical ones.
inline __m256i Div255Epi16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

}  // namespace

// Leaves up to seven pixels to the SSE2 kernel, which leaves up to three to the scalar one: of 15
// pixels, 8 are done here, 4 there and 3 last.
void BlendCoverageStraightAvx2(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color) {
  const __m256 a = _mm256_set1_ps(float(color >> 24));
  const __m256 cb = _mm256_set1_ps(float(color & 0xFF));
  const __m256 cg = _mm256_set1_ps(float((color >> 8) & 0xFF));
  const __m256 cr = _mm256_set1_ps(float((color >> 16) & 0xFF));
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const bool opaque = (color >> 24) == 255;
  const __m256i solid = _mm256_set1_epi32(int32_t(color));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, dst += 32) {
    int64_t cov8;
    std::memcpy(&cov8, coverage + i, 8);
    if (cov8 == 0) continue;
    // All eight coverage bytes are 255. With a translucent colour the destination still shows
    // through, so that case takes the full blend.
    if (cov8 == -1 && opaque) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), solid);
      continue;
    }
    const __m256i c32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(cov8));
    // Coverage times alpha is a whole number that float holds exactly, so only the scaling rounds.
    // Keep this order and constant equal to the other kernels'.
    const __m256 sa =
        _mm256_mul_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(c32), a), _mm256_set1_ps(1.0f / 65025.0f));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256 db = _mm256_cvtepi32_ps(_mm256_and_si256(d, byte));
    const __m256 dg = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(d, 8), byte));
    const __m256 dr = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(d, 16), byte));
    const __m256 da = _mm256_cvtepi32_ps(_mm256_srli_epi32(d, 24));
    const __m256 t = _mm256_mul_ps(_mm256_mul_ps(da, _mm256_set1_ps(1.0f / 255.0f)),
                                   _mm256_sub_ps(_mm256_set1_ps(1.0f), sa));
    const __m256 ao = _mm256_add_ps(sa, t);
    const __m256 inv = _mm256_div_ps(_mm256_set1_ps(1.0f), ao);
    // Marks lanes without source alpha. Unmasked, a pixel whose alpha is also 0 would lose its
    // colour bytes, since 0 times infinity is a NaN that the clamp turns into 0.
    const __m256i keep = _mm256_castps_si256(_mm256_cmp_ps(sa, _mm256_setzero_ps(), _CMP_EQ_OQ));
    auto channel = [&](__m256 s, __m256 dc) {
      const __m256 v =
          _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(s, sa), _mm256_mul_ps(dc, t)), inv);
      const __m256 clamped =
          _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
      return _mm256_cvtps_epi32(clamped);
    };
    __m256i out = channel(cb, db);
    out = _mm256_or_si256(out, _mm256_slli_epi32(channel(cg, dg), 8));
    out = _mm256_or_si256(out, _mm256_slli_epi32(channel(cr, dr), 16));
    const __m256 av =
        _mm256_min_ps(_mm256_mul_ps(ao, _mm256_set1_ps(255.0f)), _mm256_set1_ps(255.0f));
    out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_cvtps_epi32(av), 24));
    // keep is all ones or all zeros across a pixel, so the bytewise blend takes whole pixels, from
    // d where it is set.
    out = _mm256_blendv_epi8(out, d, keep);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
  }
  BlendCoverageStraightSse2(dst, coverage + i, count - i, color);
}

void BlendCoveragePremultipliedAvx2(uint8_t* dst, const uint8_t* coverage, int32_t count,
                                    ARGB color) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a = _mm256_set1_epi32(int32_t(color >> 24));
  const __m256i ff = _mm256_set1_epi16(255);
  // Unpacking works within each 128-bit half, but all pixels here are equal, so both halves hold
  // B, G, R, 255 twice.
  const __m256i px = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color | 0xFF000000u)), zero);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, dst += 32) {
    int64_t cov8;
    std::memcpy(&cov8, coverage + i, 8);
    if (cov8 == 0) continue;
    // Source alpha per pixel, twice in each 32-bit lane, then four times per
    // pixel in the order the byte unpacking lays pixels out.
    const __m256i c32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(cov8));
    __m256i sa = _mm256_mullo_epi32(c32, a);
    // Div255 written out for 32-bit lanes.
    sa = _mm256_add_epi32(sa, _mm256_set1_epi32(128));
    sa = _mm256_srli_epi32(_mm256_add_epi32(sa, _mm256_srli_epi32(sa, 8)), 8);
    // Copies the value into the upper 16 bits: 0x00000080 becomes 0x00800080.
    sa = _mm256_or_si256(sa, _mm256_slli_epi32(sa, 16));
    // Gives pixels 0, 1, 4, 5 here and 2, 3, 6, 7 in saHi, matching how d is unpacked below.
    const __m256i saLo = _mm256_unpacklo_epi32(sa, sa);
    const __m256i saHi = _mm256_unpackhi_epi32(sa, sa);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    auto half = [&](__m256i dh, __m256i s) {
      const __m256i src = Div255Epi16(_mm256_mullo_epi16(px, s));
      return _mm256_add_epi16(src, Div255Epi16(_mm256_mullo_epi16(dh, _mm256_sub_epi16(ff, s))));
    };
    const __m256i lo = half(_mm256_unpacklo_epi8(d, zero), saLo);
    const __m256i hi = half(_mm256_unpackhi_epi8(d, zero), saHi);
    // Packing also works within each half, so it undoes the split and pixels 0 to 7 come out in
    // order without a permute.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_packus_epi16(lo, hi));
  }
  // Any remainder below eight pixels goes on from the advanced dst.
  BlendCoveragePremultipliedSse2(dst, coverage + i, count - i, color);
}

}  // namespace vitrel
