// One pixel in an SSE2 register, for the scaling and transforming paths:
// PremultiplyF and Resolve of Resampler.h with the same single-precision
// operations. For files compiled without AVX only.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace vitrel::raster {

// (B a, G a, R a, a) of a straight pixel.
inline __m128 PremultiplyPixel(const uint8_t* p) {
  const __m128i zero = _mm_setzero_si128();
  int32_t bits;
  std::memcpy(&bits, p, 4);
  const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero), zero);
  const __m128 v = _mm_cvtepi32_ps(wide);
  const __m128 a = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  return _mm_or_ps(_mm_andnot_ps(alphaLane, _mm_mul_ps(v, a)), _mm_and_ps(alphaLane, a));
}

// A weighted sum of premultiplied pixels back to a straight pixel.
inline uint32_t ResolvePixel(__m128 sum) {
  const __m128 a = _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(3, 3, 3, 3));
  if (!(_mm_cvtss_f32(a) > 0.5f)) return 0;
  const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  const __m128 q =
      _mm_or_ps(_mm_andnot_ps(alphaLane, _mm_mul_ps(sum, _mm_div_ps(_mm_set1_ps(1.0f), a))),
                _mm_and_ps(alphaLane, _mm_min_ps(a, _mm_set1_ps(255.0f))));
  const __m128i i32 = _mm_cvtps_epi32(q);
  const __m128i i16 = _mm_packs_epi32(i32, i32);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(i16, i16)));
}

}  // namespace vitrel::raster
