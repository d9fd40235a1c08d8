// The colour stage's per-channel arithmetic eight pixels at a time.
#include <immintrin.h>

// Products and sums must round separately, exactly as in the reference path:
// the build compiles every *_avx2.cpp without contraction (cmake/Vitrel.cmake).

#include "platform/graphics/raster/ColorStage.h"

namespace vitrel::raster {

int32_t ApplyChannelsAvx2(const float* scale, const float* offset, const uint8_t* src, uint8_t* dst,
                          int32_t n) {
  const __m256 s = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(scale));
  const __m256 o = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(offset));
  const __m256 d255 = _mm256_set1_ps(255.0f), one = _mm256_set1_ps(1.0f);
  // Two pixels' channels per call.
  auto channels = [&](__m128i bytes) {
    __m256 r = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
    r = _mm256_add_ps(_mm256_mul_ps(_mm256_div_ps(r, d255), s), o);
    // Finite factors and offsets give no NaN; values below 0 (and -inf as
    // INT_MIN) saturate to 0 in the packs.
    r = _mm256_min_ps(r, one);
    return _mm256_cvtps_epi32(_mm256_mul_ps(r, d255));
  };
  // Runs of transparent black, common in skins, all give the same pixel.
  const __m256i zero = _mm256_setzero_si256();
  const __m256i cleared = _mm256_broadcastd_epi32(_mm256_castsi256_si128(
      _mm256_packus_epi16(_mm256_packs_epi32(channels(_mm_setzero_si128()), zero), zero)));
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i + 16));
    const __m128i either = _mm_or_si128(lo, hi);
    if (_mm_testz_si128(either, either)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), cleared);
      continue;
    }
    // Pixels 0 1 | 2 3 and 4 5 | 6 7, packed as 0 1 4 5 2 3 6 7 ... back in order.
    const __m256i a = _mm256_packs_epi32(channels(lo), channels(_mm_srli_si128(lo, 8)));
    const __m256i b = _mm256_packs_epi32(channels(hi), channels(_mm_srli_si128(hi, 8)));
    const __m256i bytes = _mm256_packus_epi16(a, b);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(dst + 4 * i),
        _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
  }
  return i;
}

}  // namespace vitrel::raster
