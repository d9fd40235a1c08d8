// The AVX2 row kernels: the SSE2 ones eight pixels at a time. The last few
// pixels of a row go to the SSE2 kernels (or, for straight over, into an
// overlapping last group), so that no inline function shared with other
// files is compiled here with AVX2 enabled.
#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Products and sums must round separately, exactly as in the reference path:
// the build compiles every *_avx2.cpp with FMA but without contraction
// (cmake/Vitrel.cmake), so only the fused multiply-adds written here fuse.

#include "platform/graphics/raster/SpanKernels.h"

namespace vitrel::raster {

namespace {

inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// (t + (t >> 8)) >> 8 with t = x + 128 < 65536 equals (t * 257) >> 16: one
// multiply instead of two shifts and an add.
inline __m256i Div255x16(__m256i x) {
  const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

inline __m256i Div255x32(__m256i x) {
  const __m256i t = _mm256_add_epi32(x, _mm256_set1_epi32(128));
  return _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
}

// The constants of the straight over kernel, loaded once per row.
struct TOverConstants {
  explicit TOverConstants(uint32_t scale)
      : ScaleWeight(_mm256_set1_ps(float(scale) / 255.0f)),
        Bias(scale == 255 ? 0.0f : 12582912.0f),
        NegBias255(_mm256_set1_ps(-255.0f * Bias)),
        BiasPlus255(_mm256_set1_ps(255.0f + Bias)) {}
  __m256i AlphaByte = _mm256_set1_epi32(int32_t(0xff000000u));
  __m256 F255 = _mm256_set1_ps(255.0f);
  __m256 F32767 = _mm256_set1_ps(32767.0f);
  __m256 Inv255 = _mm256_set1_ps(1.0f / 255.0f);
  __m256 OpaqueShare = _mm256_set1_ps(32767.0f / 65025.0f);
  // Adding 1.5 * 2^23 rounds a small float to an integer held in the low
  // mantissa bits.
  __m256 ToInteger = _mm256_set1_ps(12582912.0f);
  // Div255(a * scale) is a * scale / 255 rounded, which lies at least 1/510
  // from a half: the product by the rounded ratio, off by under 2^-16,
  // rounds alike.
  __m256 ScaleWeight;
  // Scaled source alphas keep the rounding's 1.5 * 2^23, taken off where
  // they enter the arithmetic: one operation fewer than a separate rounding.
  float Bias;
  __m256 NegBias255, BiasPlus255;
};

// The source alphas after the global opacity, as floats plus Bias. Every
// product and sum below is an integer that a float holds exactly, or a
// product the reference rounds once, so fused multiply-adds round nothing
// that separate operations would not.
template <bool Scaled>
inline __m256 SourceAlphas(__m256i s, const TOverConstants& k) {
  const __m256 a = _mm256_cvtepi32_ps(_mm256_srli_epi32(s, 24));
  return Scaled ? _mm256_fmadd_ps(a, k.ScaleWeight, k.ToInteger) : a;
}

// as * 255 from the biased alphas.
inline __m256 Alphas255(__m256 t, const TOverConstants& k) {
  return _mm256_fmadd_ps(t, k.F255, k.NegBias255);
}

// d + (s - d) * share / 32768 rounded, per channel: the changes of the even
// (B, R) and the odd (G, A) bytes in 16-bit lanes, added to d's bytes in
// place (each result lies between s and d, so no byte carries into the
// next). The share is the low half of each pixel's 32-bit lane; the alpha
// byte is left to the caller.
inline __m256i MixChannels(__m256i s, __m256i d, __m256i share) {
  const __m256i even = _mm256_set1_epi32(0x00ff00ff);
  const __m256i f = _mm256_shuffle_epi8(
      share, _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13, 0, 1, 0, 1, 4, 5,
                              4, 5, 8, 9, 8, 9, 12, 13, 12, 13));
  const __m256i e = _mm256_mulhrs_epi16(
      _mm256_sub_epi16(_mm256_and_si256(s, even), _mm256_and_si256(d, even)), f);
  const __m256i o =
      _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_srli_epi16(s, 8), _mm256_srli_epi16(d, 8)), f);
  return _mm256_add_epi16(d, _mm256_add_epi16(e, _mm256_slli_epi16(o, 8)));
}

// StraightOver of eight pixels.
template <bool Scaled>
inline __m256i OverEight(__m256i s, __m256i d, const TOverConstants& k) {
  const __m256 t = SourceAlphas<Scaled>(s, k);
  const __m256 sa255 = Alphas255(t, k);
  const __m256 fda = _mm256_cvtepi32_ps(_mm256_srli_epi32(d, 24));
  const __m256 den = _mm256_fmadd_ps(fda, _mm256_sub_ps(k.BiasPlus255, t), sa255);
  // 0 / 0 where both alphas are 0 converts to INT_MIN, whose low half (the
  // share taken) is 0: the destination stays.
  const __m256i share = _mm256_cvtps_epi32(_mm256_div_ps(_mm256_mul_ps(sa255, k.F32767), den));
  // den / 255 is never a half, so the rounded product is Div255(den).
  const __m256i alpha =
      _mm256_slli_epi32(_mm256_castps_si256(_mm256_fmadd_ps(den, k.Inv255, k.ToInteger)), 24);
  return _mm256_blendv_epi8(MixChannels(s, d, share), alpha, k.AlphaByte);
}

// OverEight over opaque destinations: den is 255 * 255, so the share needs
// no division (as * 255 times the rounded 32767 / 65025 rounds alike for
// every alpha).
template <bool Scaled>
inline __m256i OverEightOpaque(__m256i s, __m256i d, const TOverConstants& k) {
  const __m256 sa255 = Alphas255(SourceAlphas<Scaled>(s, k), k);
  const __m256i share = _mm256_cvtps_epi32(_mm256_mul_ps(sa255, k.OpaqueShare));
  return _mm256_or_si256(MixChannels(s, d, share), k.AlphaByte);
}

// OverEight over transparent destinations: the source with its alpha, or the
// destination where that alpha is 0.
template <bool Scaled>
inline __m256i OverEightClear(__m256i s, __m256i d, const TOverConstants& k) {
  // Scaled, the alpha is the low byte of the biased float's bits.
  const __m256i alpha = Scaled
                            ? _mm256_slli_epi32(_mm256_castps_si256(SourceAlphas<Scaled>(s, k)), 24)
                            : _mm256_and_si256(s, k.AlphaByte);
  const __m256i out = Scaled ? _mm256_blendv_epi8(s, alpha, k.AlphaByte) : s;
  return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()));
}

enum TOverBlock { obSkip, obCopy, obOpaque, obBlend };

// What a block of pixels needs. Sources transparent throughout keep the
// destination; opaque ones (without a global opacity) replace it; opaque
// destinations need no division.
template <bool Scaled, int32_t Groups>
inline TOverBlock BlockKind(uint8_t* dst, const uint8_t* src, const TOverConstants& k) {
  __m256i any = _mm256_setzero_si256(), all = _mm256_set1_epi32(-1), opaque = all;
  for (int32_t g = 0; g < Groups; ++g) {
    const __m256i s = Load(src + 32 * g);
    any = _mm256_or_si256(any, s);
    all = _mm256_and_si256(all, s);
    opaque = _mm256_and_si256(opaque, Load(dst + 32 * g));
  }
  if (_mm256_testz_si256(any, k.AlphaByte)) return obSkip;
  if (!Scaled && _mm256_testc_si256(all, k.AlphaByte)) return obCopy;
  return _mm256_testc_si256(opaque, k.AlphaByte) ? obOpaque : obBlend;
}

// One group of 8 pixels, by what it needs: the rows' last groups, which the
// blocks leave, are often wholly opaque or over opaque or clear pixels.
template <bool Scaled>
inline __m256i OverGroup(__m256i s, __m256i d, const TOverConstants& k) {
  if (_mm256_testz_si256(s, k.AlphaByte)) return d;
  if (!Scaled && _mm256_testc_si256(s, k.AlphaByte)) return s;
  if (_mm256_testc_si256(d, k.AlphaByte)) return OverEightOpaque<Scaled>(s, d, k);
  if (_mm256_testz_si256(d, k.AlphaByte)) return OverEightClear<Scaled>(s, d, k);
  return OverEight<Scaled>(s, d, k);
}

// Kinds are decided for blocks of Groups groups of 8 pixels, a block ahead:
// per group they would mispredict more than they save where kinds
// alternate, and the branch on a kind found a block early waits on no load.
// n is 8 or more.
template <bool Scaled, int32_t Groups>
__attribute__((always_inline)) inline void OverRow(uint8_t* dst, const uint8_t* src, int32_t n,
                                                   const TOverConstants& k) {
  // A ragged end takes the last eight pixels, blended before the loop
  // reaches any of them and stored after it: the pixels it shares with the
  // loop's last group come out the same either way.
  const int32_t last = n - 8;
  const bool ragged = n % 8 != 0;
  const __m256i end =
      ragged ? OverGroup<Scaled>(Load(src + 4 * last), Load(dst + 4 * last), k) : __m256i{};
  constexpr int32_t Pixels = 8 * Groups;
  // Large images stream faster with this than with the processor's own
  // prefetching alone. Past a short span's end, the source's next rows
  // mostly follow, but the target's are the rest of a wider row, which
  // nobody asked for: the target is fetched only inside the span.
  constexpr int32_t Ahead = 2048;
  const int32_t fetchedTo = n - (Ahead / 4 + Pixels);
  int32_t i = 0;
  TOverBlock next = n >= Pixels ? BlockKind<Scaled, Groups>(dst, src, k) : obBlend;
  for (; i + Pixels <= n; i += Pixels) {
    for (int32_t b = 0; b < 4 * Pixels; b += 64)
      _mm_prefetch(reinterpret_cast<const char*>(src + 4 * i + Ahead + b), _MM_HINT_T0);
    if (i <= fetchedTo)
      for (int32_t b = 0; b < 4 * Pixels; b += 64)
        _mm_prefetch(reinterpret_cast<const char*>(dst + 4 * i + Ahead + b), _MM_HINT_T0);
    const TOverBlock kind = next;
    if (i + 2 * Pixels <= n)
      next = BlockKind<Scaled, Groups>(dst + 4 * (i + Pixels), src + 4 * (i + Pixels), k);
    const uint8_t* s = src + 4 * i;
    uint8_t* d = dst + 4 * i;
    if (kind == obBlend) {
      // Transparent destinations, common where layers are composed into a
      // cleared picture, need no division either. Asked only of blocks that
      // would divide: asked of every block, it cost more than it saved on
      // images without such blocks.
      __m256i visible = _mm256_setzero_si256();
      for (int32_t g = 0; g < Groups; ++g) visible = _mm256_or_si256(visible, Load(d + 32 * g));
      if (_mm256_testz_si256(visible, k.AlphaByte))
        for (int32_t g = 0; g < Groups; ++g)
          Store(d + 32 * g, OverEightClear<Scaled>(Load(s + 32 * g), Load(d + 32 * g), k));
      else
        for (int32_t g = 0; g < Groups; ++g)
          Store(d + 32 * g, OverEight<Scaled>(Load(s + 32 * g), Load(d + 32 * g), k));
    } else if (kind == obOpaque) {
      for (int32_t g = 0; g < Groups; ++g)
        Store(d + 32 * g, OverEightOpaque<Scaled>(Load(s + 32 * g), Load(d + 32 * g), k));
    } else if (kind == obCopy) {
      for (int32_t g = 0; g < Groups; ++g) Store(d + 32 * g, Load(s + 32 * g));
    }
  }
  for (; i + 8 <= n; i += 8)
    Store(dst + 4 * i, OverGroup<Scaled>(Load(src + 4 * i), Load(dst + 4 * i), k));
  if (ragged) Store(dst + 4 * last, end);
}

template <bool Scaled, int32_t Groups>
void StraightOverRow(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  if (n < 8) {
    SpanKernelsSse2().StraightOver(dst, src, n, scale);
    return;
  }
  OverRow<Scaled, Groups>(dst, src, n, TOverConstants(scale));
}

// Rows of a rectangle, the constants made once: a layer's rows are short
// next to the target's, and each call and set-up per row showed.
template <bool Scaled, int32_t Groups>
void StraightOverRows(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                      int32_t n, int32_t rows, uint32_t scale) {
  if (n < 8) {
    for (int32_t y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
      SpanKernelsSse2().StraightOver(dst, src, n, scale);
    return;
  }
  const TOverConstants k(scale);
  for (int32_t y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
    OverRow<Scaled, Groups>(dst, src, n, k);
}

// Without a global opacity, blocks of 32 pixels: opaque sources are mere
// copies there and the checks must stay few. With one, every visible pixel
// needs arithmetic, and blocks of 16 leave fewer transparent or
// opaque-destination groups to the division; but spans far larger than the
// processor's own cache wait on memory, and there the extra branches of the
// smaller blocks cost more than the arithmetic they save.
void StraightOverAvx2(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) {
  constexpr int32_t CachedSpan = 256 * 1024;
  if (scale == 255)
    StraightOverRow<false, 4>(dst, src, n, scale);
  else if (n < CachedSpan)
    StraightOverRow<true, 2>(dst, src, n, scale);
  else
    StraightOverRow<true, 4>(dst, src, n, scale);
}

void StraightOverRectAvx2(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride,
                          int32_t n, int32_t rows, uint32_t scale) {
  constexpr int32_t CachedSpan = 256 * 1024;
  if (scale == 255)
    StraightOverRows<false, 4>(dst, dstStride, src, srcStride, n, rows, scale);
  else if (n < CachedSpan)
    StraightOverRows<true, 2>(dst, dstStride, src, srcStride, n, rows, scale);
  else
    StraightOverRows<true, 4>(dst, dstStride, src, srcStride, n, rows, scale);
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

// Four unpacked pixels' channels times their alphas, the alpha lanes times
// 255, divided by 255: one shuffle spreads each alpha over its pixel.
inline __m256i PremultiplyUnpacked(__m256i p) {
  const __m256i a = _mm256_shuffle_epi8(
      p, _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                          6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
  const __m256i c = _mm256_or_si256(p, _mm256_set1_epi64x(int64_t(255) << 48));
  return Div255x16(_mm256_mullo_epi16(c, a));
}

inline __m256i PremultiplyEight(__m256i s) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaByte = _mm256_set1_epi32(int32_t(0xff000000u));
  // Opaque and transparent runs, common in skins, need no arithmetic.
  if (_mm256_testc_si256(s, alphaByte)) return s;
  if (_mm256_testz_si256(s, alphaByte)) return zero;
  return _mm256_packus_epi16(PremultiplyUnpacked(_mm256_unpacklo_epi8(s, zero)),
                             PremultiplyUnpacked(_mm256_unpackhi_epi8(s, zero)));
}

void PremultiplyAvx2(uint8_t* dst, const uint8_t* src, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) Store(dst + 4 * i, PremultiplyEight(Load(src + 4 * i)));
  if (i < n) SpanKernelsSse2().Premultiply(dst + 4 * i, src + 4 * i, n - i);
}

inline __m256i PremultiplyFour16(__m128i bytes) {
  const __m256i p = _mm256_cvtepu8_epi16(bytes);
  // Each pixel's alpha word into its four words, one shuffle for all.
  const __m256i a = _mm256_shuffle_epi8(
      p, _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                          6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
  const __m256i c = _mm256_or_si256(p, _mm256_set1_epi64x(int64_t(255) << 48));
  return _mm256_xor_si256(_mm256_mullo_epi16(c, a), _mm256_set1_epi16(int16_t(0x8000)));
}

void PremultiplyRow16Avx2(const uint8_t* src, int32_t n, int16_t* out) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i + 16));
    Store(reinterpret_cast<uint8_t*>(out + 4 * i), PremultiplyFour16(lo));
    Store(reinterpret_cast<uint8_t*>(out + 4 * i + 16), PremultiplyFour16(hi));
  }
  if (i < n) SpanKernelsSse2().PremultiplyRow16(src + 4 * i, n - i, out + 4 * i);
}

// The weights w[0], w[1] as one 32-bit lane (w[0] in the low half).
inline int32_t Pair(const int16_t* w) {
  int32_t pair;
  std::memcpy(&pair, w, 4);
  return pair;
}

inline __m256i Load16(const int16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline __m256i Columns(const int16_t* a, const int16_t* b) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
}

// Two-tap columns, four at a time: registers hold columns 0 | 2 and 1 | 3,
// so that one signed pack leaves them in order; w: the four columns' spread
// weights.
inline void WeightsFour(const int16_t* w, __m256i& even, __m256i& odd) {
  even = Columns(w, w + 16);
  odd = Columns(w + 8, w + 24);
}

// Sums of columns 0 | 2 and 1 | 3 back to biased 16-bit channels, in order.
inline __m256i NarrowFour(__m256i even, __m256i odd) {
  const __m256i rounding = _mm256_set1_epi32(8192);
  return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(even, rounding), 14),
                            _mm256_srai_epi32(_mm256_add_epi32(odd, rounding), 14));
}

void FilterTwoTaps16(const int16_t* row, const int32_t* starts, const int16_t* weights,
                     int32_t width, int16_t* out) {
  // Two 16-bit pixels to their channels paired as (pixel 0, pixel 1).
  const __m256i pairUp = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0,
                                          1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    __m256i we, wo;
    WeightsFour(weights + 8 * i, we, wo);
    const __m256i even = _mm256_shuffle_epi8(
        Columns(row + 4 * intptr_t(starts[i]), row + 4 * intptr_t(starts[i + 2])), pairUp);
    const __m256i odd = _mm256_shuffle_epi8(
        Columns(row + 4 * intptr_t(starts[i + 1]), row + 4 * intptr_t(starts[i + 3])), pairUp);
    Store(reinterpret_cast<uint8_t*>(out + 4 * i),
          NarrowFour(_mm256_madd_epi16(even, we), _mm256_madd_epi16(odd, wo)));
  }
  if (i < width)
    SpanKernelsSse2().FilterRow16(row, starts + i, weights + 8 * i, 2, width - i, out + 4 * i);
}

// Columns of four taps or more, four at a time: four taps (two pixel pairs,
// one per lane) a step for each column, so that the four sums go on side by
// side; the lanes are added at the end. A last odd pair takes two columns
// per register, one per lane.
void FilterManyTaps16(const int16_t* row, const int32_t* starts, const int16_t* weights,
                      int32_t taps, int32_t width, int16_t* out) {
  const __m256i pairUp = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0,
                                          1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
  const intptr_t next = 4 * intptr_t(taps);  // to the next column's weights
  // a's lanes summed | b's lanes summed: a blend keeps a's low and b's high
  // lane in place, so only the other two cross.
  auto lanesAdded = [](__m256i a, __m256i b) {
    return _mm256_add_epi32(_mm256_blend_epi32(a, b, 0xF0), _mm256_permute2x128_si256(a, b, 0x21));
  };
  const int32_t quads = taps & ~3;
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    const int16_t* p0 = row + 4 * intptr_t(starts[i]);
    const int16_t* p1 = row + 4 * intptr_t(starts[i + 1]);
    const int16_t* p2 = row + 4 * intptr_t(starts[i + 2]);
    const int16_t* p3 = row + 4 * intptr_t(starts[i + 3]);
    const int16_t* w = weights + next * i;
    __m256i s0 = _mm256_setzero_si256(), s1 = s0, s2 = s0, s3 = s0;
    for (int32_t t = 0; t < quads; t += 4) {
      auto step = [&](__m256i s, const int16_t* p, const int16_t* v) {
        const __m256i x = _mm256_shuffle_epi8(Load16(p + 4 * t), pairUp);
        return _mm256_add_epi32(s, _mm256_madd_epi16(x, Load16(v + 4 * t)));
      };
      s0 = step(s0, p0, w);
      s1 = step(s1, p1, w + next);
      s2 = step(s2, p2, w + 2 * next);
      s3 = step(s3, p3, w + 3 * next);
    }
    __m256i even = lanesAdded(s0, s2), odd = lanesAdded(s1, s3);
    if (quads < taps) {
      const intptr_t t = 4 * intptr_t(quads);
      const __m256i x02 = _mm256_shuffle_epi8(Columns(p0 + t, p2 + t), pairUp);
      const __m256i x13 = _mm256_shuffle_epi8(Columns(p1 + t, p3 + t), pairUp);
      even = _mm256_add_epi32(even, _mm256_madd_epi16(x02, Columns(w + t, w + 2 * next + t)));
      odd = _mm256_add_epi32(odd, _mm256_madd_epi16(x13, Columns(w + next + t, w + 3 * next + t)));
    }
    Store(reinterpret_cast<uint8_t*>(out + 4 * i), NarrowFour(even, odd));
  }
  if (i < width)
    SpanKernelsSse2().FilterRow16(row, starts + i, weights + next * i, taps, width - i,
                                  out + 4 * i);
}

inline int64_t Bytes8(const uint8_t* p) {
  int64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

void FilterTwoTapsStraight(const uint8_t* row, const int32_t* starts, const int16_t* weights,
                           int32_t width, int16_t* out) {
  // Per lane two columns of two straight pixels (bytes 0-7, 8-15). The
  // shuffles widen one column's channels paired as (pixel 0, pixel 1), the
  // alpha pair left 0 to be set to 255, and its alphas to multiply by.
  constexpr int8_t Z = -128;
  const __m256i valuesEven = _mm256_setr_epi8(0, Z, 4, Z, 1, Z, 5, Z, 2, Z, 6, Z, Z, Z, Z, Z, 0, Z,
                                              4, Z, 1, Z, 5, Z, 2, Z, 6, Z, Z, Z, Z, Z);
  const __m256i alphasEven = _mm256_setr_epi8(3, Z, 7, Z, 3, Z, 7, Z, 3, Z, 7, Z, 3, Z, 7, Z, 3, Z,
                                              7, Z, 3, Z, 7, Z, 3, Z, 7, Z, 3, Z, 7, Z);
  // The odd column's bytes lie 8 further; zeroing entries keep their top bit.
  const __m256i eight = _mm256_set1_epi8(8);
  const __m256i valuesOdd = _mm256_add_epi8(valuesEven, eight);
  const __m256i alphasOdd = _mm256_add_epi8(alphasEven, eight);
  const __m256i full = _mm256_setr_epi16(0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255);
  const __m256i bias = _mm256_set1_epi16(int16_t(0x8000));
  auto premultiplied = [&](__m256i bytes, __m256i values, __m256i alphas) {
    const __m256i v = _mm256_or_si256(_mm256_shuffle_epi8(bytes, values), full);
    return _mm256_xor_si256(_mm256_mullo_epi16(v, _mm256_shuffle_epi8(bytes, alphas)), bias);
  };
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    __m256i we, wo;
    WeightsFour(weights + 8 * i, we, wo);
    const __m256i bytes = _mm256_setr_epi64x(
        Bytes8(row + 4 * intptr_t(starts[i])), Bytes8(row + 4 * intptr_t(starts[i + 1])),
        Bytes8(row + 4 * intptr_t(starts[i + 2])), Bytes8(row + 4 * intptr_t(starts[i + 3])));
    const __m256i even = premultiplied(bytes, valuesEven, alphasEven);
    const __m256i odd = premultiplied(bytes, valuesOdd, alphasOdd);
    Store(reinterpret_cast<uint8_t*>(out + 4 * i),
          NarrowFour(_mm256_madd_epi16(even, we), _mm256_madd_epi16(odd, wo)));
  }
  if (i < width)
    SpanKernelsSse2().FilterRowStraight(row, starts + i, weights + 8 * i, 2, width - i,
                                        out + 4 * i);
}

// Four columns at a time, two per register.
void FilterRow16Avx2(const int16_t* row, const int32_t* starts, const int16_t* weights,
                     int32_t taps, int32_t width, int16_t* out) {
  if (taps == 2) {
    FilterTwoTaps16(row, starts, weights, width, out);
    return;
  }
  FilterManyTaps16(row, starts, weights, taps, width, out);
}

// Two straight pixels of each of two columns, premultiplied and interleaved.
inline __m256i TwoStraightColumns(const uint8_t* p0, const uint8_t* p1) {
  const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)));
  const __m256i v = PremultiplyFour16(bytes);
  return _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
}

void FilterRowStraightAvx2(const uint8_t* row, const int32_t* starts, const int16_t* weights,
                           int32_t taps, int32_t width, int16_t* out) {
  if (taps == 2) {
    FilterTwoTapsStraight(row, starts, weights, width, out);
    return;
  }
  const __m256i rounding = _mm256_set1_epi32(8192);
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    const uint8_t* p0 = row + 4 * intptr_t(starts[i]);
    const uint8_t* p1 = row + 4 * intptr_t(starts[i + 1]);
    const uint8_t* p2 = row + 4 * intptr_t(starts[i + 2]);
    const uint8_t* p3 = row + 4 * intptr_t(starts[i + 3]);
    const int16_t* w = weights + 4 * intptr_t(taps) * i;
    const intptr_t next = 4 * intptr_t(taps);  // to the next column's weights
    __m256i s01 = _mm256_setzero_si256(), s23 = _mm256_setzero_si256();
    for (int32_t t = 0; t < taps; t += 2) {
      const int16_t* v = w + 4 * t;
      s01 = _mm256_add_epi32(
          s01, _mm256_madd_epi16(TwoStraightColumns(p0 + 4 * t, p1 + 4 * t), Columns(v, v + next)));
      s23 = _mm256_add_epi32(s23, _mm256_madd_epi16(TwoStraightColumns(p2 + 4 * t, p3 + 4 * t),
                                                    Columns(v + 2 * next, v + 3 * next)));
    }
    s01 = _mm256_srai_epi32(_mm256_add_epi32(s01, rounding), 14);
    s23 = _mm256_srai_epi32(_mm256_add_epi32(s23, rounding), 14);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(s01, s23), 0xD8);
    Store(reinterpret_cast<uint8_t*>(out + 4 * i), packed);
  }
  if (i < width)
    SpanKernelsSse2().FilterRowStraight(row, starts + i, weights + 4 * intptr_t(taps) * i, taps,
                                        width - i, out + 4 * i);
}

inline __m256i Div255x32Clamped(__m256i x) {
  return Div255x32(
      _mm256_min_epi32(_mm256_max_epi32(x, _mm256_setzero_si256()), _mm256_set1_epi32(65025)));
}

// The plain tent's taps of eight coordinates, four per register, as
// BilinearTaps gives them, recast as a pixel pair that stays inside [lo, hi]:
// its first index, the weight pair (w0 | w1 << 16) on it and w1, which is 0
// or WeightOne where BilinearTaps takes a single tap (the one of weight
// WeightOne).
struct TTentEight {
  __m256i Start, Pair, Second;
};

// round((c - 0.5) * 16384) = 16384 f + w with f = floor(c - 0.5): scaling by
// a power of two is exact, and rounding commutes with adding the even
// 16384 f, so f and BilinearTaps' w1 follow as W >> 14 and W & 16383 (a w1
// of 16384 shows as w = 0 at f + 1, which is the same single tap). The
// coordinates must stay below 2^17 in magnitude. c16 is 16384 c.
inline __m128i FixedHalf(__m256d c16) {
  return _mm256_cvtpd_epi32(_mm256_sub_pd(c16, _mm256_set1_pd(8192.0)));
}

// lo and last = hi - 1 in every lane; c0 and c1 times 16384.
inline TTentEight TentEight(__m256d c0, __m256d c1, __m256i lo, __m256i last) {
  const __m256i fixed =
      _mm256_inserti128_si256(_mm256_castsi128_si256(FixedHalf(c0)), FixedHalf(c1), 1);
  const __m256i f = _mm256_srai_epi32(fixed, 14);
  const __m256i w = _mm256_and_si256(fixed, _mm256_set1_epi32(16383));
  const __m256i one = _mm256_set1_epi32(16384);
  // Folded below lo: all on the pair's first pixel; at hi and beyond: all on
  // its second.
  const __m256i below = _mm256_cmpgt_epi32(lo, f);
  const __m256i above = _mm256_cmpgt_epi32(f, last);
  const __m256i second = _mm256_blendv_epi8(_mm256_andnot_si256(below, w), one, above);
  const __m256i start = _mm256_min_epi32(_mm256_max_epi32(f, lo), last);
  const __m256i pair =
      _mm256_or_si256(_mm256_sub_epi32(one, second), _mm256_slli_epi32(second, 16));
  return {start, pair, second};
}

// Four pixel pairs (8 bytes each) as two per lane: pairs 0, 1 | 2, 3.
inline __m256i FourPairs(const uint8_t* bits, const int32_t* offsets, intptr_t below) {
  auto two = [&](int k) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + offsets[k] + below));
    return _mm_castpd_si128(_mm_loadh_pd(
        _mm_castsi128_pd(a), reinterpret_cast<const double*>(bits + offsets[k + 1] + below)));
  };
  return _mm256_inserti128_si256(_mm256_castsi128_si256(two(0)), two(2), 1);
}

// One row's pairs of four samples filtered across (biased, rounded and
// shifted): blue and green | red and alpha, each as [p q p q] per lane for
// the lane's samples p, q.
template <bool Opaque>
inline void AcrossFour(__m256i pairs, __m256i weights, __m256i& bg, __m256i& ra) {
  constexpr char z = char(0x80);
  const __m256i bgBytes = _mm256_setr_epi8(0, z, 4, z, 8, z, 12, z, 1, z, 5, z, 9, z, 13, z, 0, z,
                                           4, z, 8, z, 12, z, 1, z, 5, z, 9, z, 13, z);
  const __m256i raBytes = _mm256_setr_epi8(2, z, 6, z, 10, z, 14, z, 3, z, 7, z, 11, z, 15, z, 2, z,
                                           6, z, 10, z, 14, z, 3, z, 7, z, 11, z, 15, z);
  const __m256i bias = _mm256_set1_epi16(int16_t(0x8000));
  const __m256i rounding = _mm256_set1_epi32(8192);
  __m256i pbg, pra;
  if (Opaque) {
    const __m256i full = _mm256_set1_epi16(255);
    pbg = _mm256_mullo_epi16(_mm256_shuffle_epi8(pairs, bgBytes), full);
    pra = _mm256_mullo_epi16(_mm256_shuffle_epi8(pairs, raBytes), full);
  } else {
    const __m256i alphaBytes = _mm256_setr_epi8(3, z, 7, z, 11, z, 15, z, 3, z, 7, z, 11, z, 15, z,
                                                3, z, 7, z, 11, z, 15, z, 3, z, 7, z, 11, z, 15, z);
    const __m256i a = _mm256_shuffle_epi8(pairs, alphaBytes);
    // The alpha lanes are multiplied by 255 instead of their own value.
    const __m256i a255 = _mm256_blend_epi16(a, _mm256_set1_epi16(255), 0xF0);
    pbg = _mm256_mullo_epi16(_mm256_shuffle_epi8(pairs, bgBytes), a);
    pra = _mm256_mullo_epi16(_mm256_shuffle_epi8(pairs, raBytes), a255);
  }
  bg = _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_xor_si256(pbg, bias), weights), rounding), 14);
  ra = _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_xor_si256(pra, bias), weights), rounding), 14);
}

// The top and bottom rows of the same channels combined: true sums. The
// weights are not negative, so the biased sum plus 2^29 (the true one) stays
// inside 32 bits and the bias folds into the rounding constant.
inline __m256i DownFour(__m256i top, __m256i bottom, __m256i weights) {
  const __m256i rows =
      _mm256_shuffle_epi8(_mm256_packs_epi32(top, bottom),
                          _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0,
                                           1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
  return _mm256_srai_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(rows, weights), _mm256_set1_epi32(8192 + (1 << 29))), 14);
}

// Eight resolved pixels, in order, from the channels of samples 0-3 (a) and
// 4-7 (b) laid out as DownFour leaves them (int32 values that pack
// saturated to bytes).
inline __m256i OrderEight(__m256i bytes) {
  const __m256i pixels = _mm256_shuffle_epi8(
      bytes, _mm256_setr_epi8(0, 2, 4, 6, 1, 3, 5, 7, 8, 10, 12, 14, 9, 11, 13, 15, 0, 2, 4, 6, 1,
                              3, 5, 7, 8, 10, 12, 14, 9, 11, 13, 15));
  return _mm256_permute4x64_epi64(pixels, 0xD8);
}

inline __m256i PackEight(__m256i bgA, __m256i raA, __m256i bgB, __m256i raB) {
  return OrderEight(
      _mm256_packus_epi16(_mm256_packs_epi32(bgA, raA), _mm256_packs_epi32(bgB, raB)));
}

// The same for sums of opaque taps (0..65025 in every channel, 65025 in
// alpha): their rounded divisions by 255, taken on 16-bit lanes.
inline __m256i OpaqueEight(__m256i bgA, __m256i raA, __m256i bgB, __m256i raB) {
  return OrderEight(_mm256_packus_epi16(Div255x16(_mm256_packus_epi32(bgA, raA)),
                                        Div255x16(_mm256_packus_epi32(bgB, raB))));
}

// Resolve of eight sums with any alphas.
inline __m256i ResolveEight(__m256i bgA, __m256i raA, __m256i bgB, __m256i raB) {
  // Alphas of samples 0 1 4 5 | 2 3 6 7.
  const __m256i oa = _mm256_castps_si256(_mm256_shuffle_ps(
      _mm256_castsi256_ps(raA), _mm256_castsi256_ps(raB), _MM_SHUFFLE(3, 2, 3, 2)));
  const __m256 r = _mm256_div_ps(_mm256_set1_ps(255.0f), _mm256_cvtepi32_ps(oa));
  const __m256i alpha = Div255x32Clamped(oa);
  auto colour = [](__m256i o, __m256 rr) {
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(o), rr));
  };
  const __m256 rA = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(r), _mm256_castps_pd(r)));
  const __m256 rB = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(r), _mm256_castps_pd(r)));
  const __m256i aA = _mm256_unpacklo_epi64(alpha, alpha), aB = _mm256_unpackhi_epi64(alpha, alpha);
  const __m256i pixels = PackEight(colour(bgA, rA), _mm256_blend_epi32(colour(raA, rA), aA, 0xCC),
                                   colour(bgB, rB), _mm256_blend_epi32(colour(raB, rB), aB, 0xCC));
  // A pixel whose alpha rounds to 0 is transparent black.
  const __m256i clear = _mm256_permutevar8x32_epi32(
      _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()), _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
  return _mm256_andnot_si256(clear, pixels);
}

// The taps of one group of eight samples: where their pixel pairs lie and
// how they weigh, ready before the group's pixels are loaded.
struct TGroupTaps {
  __m256i PairX, PairY;
  int Copies;  // samples that take one source pixel itself
};

// The samples whose pair weighs all on its second pixel.
inline int OnSecond(__m256i pair) {
  return _mm256_movemask_ps(_mm256_castsi256_ps(
      _mm256_cmpeq_epi32(_mm256_srli_epi32(pair, 16), _mm256_set1_epi32(16384))));
}

void SampleBilinearAvx2(const uint8_t* bits, int32_t stride, const int32_t* range, const double* m,
                        int32_t x, double py, int32_t n, uint32_t* out) {
  // Pairs need two columns and two rows, offsets that fit 32 bits and
  // coordinates that fit FixedHalf.
  const int64_t reach = int64_t(range[3] - 1) * stride + 4 * int64_t(range[1]);
  // The coordinates are computed times 16384 from coefficients times 16384:
  // every rounding then scales with them, as long as nothing overflows and
  // no product x m[0], x m[1] (|x| >= 0.5) is subnormal (sums that are
  // subnormal are exact).
  const double pu = py * m[2], pv = py * m[3];
  auto scalable = [](double v, bool factor) {
    const double a = std::fabs(v);
    return a < 0x1p900 && (!factor || a == 0 || a >= 0x1p-1000);
  };
  if (range[1] <= range[0] || range[3] <= range[2] || n < 8 || stride <= 0 || reach > INT32_MAX ||
      range[1] >= 65536 || range[3] >= 65536 || !scalable(m[0], true) || !scalable(m[1], true) ||
      !scalable(pu, false) || !scalable(pv, false) || !scalable(m[4], false) ||
      !scalable(m[5], false)) {
    SpanKernelsSse2().SampleBilinear(bits, stride, range, m, x, py, n, out);
    return;
  }
  const __m256d m0 = _mm256_set1_pd(m[0] * 16384), m1 = _mm256_set1_pd(m[1] * 16384);
  const __m256d pu16 = _mm256_set1_pd(pu * 16384), pv16 = _mm256_set1_pd(pv * 16384);
  const __m256d m4 = _mm256_set1_pd(m[4] * 16384), m5 = _mm256_set1_pd(m[5] * 16384);
  const __m256i loX = _mm256_set1_epi32(range[0]), lastX = _mm256_set1_epi32(range[1] - 1);
  const __m256i loY = _mm256_set1_epi32(range[2]), lastY = _mm256_set1_epi32(range[3] - 1);
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xff000000u));
  const __m256i vstride = _mm256_set1_epi32(stride);
  const __m256i lowPairs = _mm256_setr_epi32(0, 1, 0, 1, 2, 3, 2, 3);
  const __m256i highPairs = _mm256_setr_epi32(4, 5, 4, 5, 6, 7, 6, 7);
  const __m256i odd = _mm256_set1_epi32(16383);
  // Pixel centres x + i + 0.5, exact in double.
  const __m256d first = _mm256_add_pd(
      _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3))),
      _mm256_set1_pd(0.5));
  const __m256d four = _mm256_set1_pd(4.0);
  alignas(32) int32_t at[2][8];  // byte offsets of each group's top pairs
  auto taps = [&](__m256d px0, int32_t* to) {
    const __m256d px1 = _mm256_add_pd(px0, four);
    const TTentEight tx =
        TentEight(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(px0, m0), pu16), m4),
                  _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(px1, m0), pu16), m4), loX, lastX);
    const TTentEight ty =
        TentEight(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(px0, m1), pv16), m5),
                  _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(px1, m1), pv16), m5), loY, lastY);
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(to),
        _mm256_add_epi32(_mm256_mullo_epi32(ty.Start, vstride), _mm256_slli_epi32(tx.Start, 2)));
    // Single taps both ways: both second weights 0 or WeightOne.
    const __m256i fractions = _mm256_and_si256(_mm256_or_si256(tx.Second, ty.Second), odd);
    return TGroupTaps{tx.Pair, ty.Pair,
                      _mm256_movemask_ps(_mm256_castsi256_ps(
                          _mm256_cmpeq_epi32(fractions, _mm256_setzero_si256())))};
  };
  // Each group's taps are found while the group before is filtered, so that
  // its loads do not wait for them. The last group overlaps the one before;
  // rewriting pixels is harmless.
  __m256d px = first;
  TGroupTaps g = taps(px, at[0]);
  for (int32_t i = 0, slot = 0; i < n; slot ^= 1) {
    const int32_t* offsets = at[slot];
    const __m256i topA = FourPairs(bits, offsets, 0), topB = FourPairs(bits, offsets + 4, 0);
    const __m256i botA = FourPairs(bits, offsets, stride);
    const __m256i botB = FourPairs(bits, offsets + 4, stride);
    const TGroupTaps here = g;
    uint32_t* to = out + i;
    if (i + 16 <= n) {
      i += 8;
      px = _mm256_add_pd(px, _mm256_set1_pd(8.0));
    } else {
      i = i + 8 < n ? n - 8 : n;
      px = _mm256_add_pd(first, _mm256_set1_pd(i));
    }
    if (i < n) g = taps(px, at[slot ^ 1]);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(topA, topB), _mm256_or_si256(botA, botB));
    __m256i pixels = _mm256_setzero_si256();
    // All taps transparent: sums of alpha 0 resolve to 0.
    if (!_mm256_testz_si256(any, alphaMask)) {
      const __m256i all =
          _mm256_and_si256(_mm256_and_si256(topA, topB), _mm256_and_si256(botA, botB));
      const __m256i wxA = _mm256_permutevar8x32_epi32(here.PairX, lowPairs);
      const __m256i wxB = _mm256_permutevar8x32_epi32(here.PairX, highPairs);
      const __m256i wyA = _mm256_permutevar8x32_epi32(here.PairY, lowPairs);
      const __m256i wyB = _mm256_permutevar8x32_epi32(here.PairY, highPairs);
      __m256i tbgA, traA, tbgB, traB, bbgA, braA, bbgB, braB;
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(all, alphaMask), alphaMask)) ==
          -1) {
        // All taps opaque: the alpha sums are 65025 and the colours' rounded
        // divisions by 255 are exactly Resolve's.
        AcrossFour<true>(topA, wxA, tbgA, traA);
        AcrossFour<true>(topB, wxB, tbgB, traB);
        AcrossFour<true>(botA, wxA, bbgA, braA);
        AcrossFour<true>(botB, wxB, bbgB, braB);
        pixels = OpaqueEight(DownFour(tbgA, bbgA, wyA), DownFour(traA, braA, wyA),
                             DownFour(tbgB, bbgB, wyB), DownFour(traB, braB, wyB));
      } else {
        AcrossFour<false>(topA, wxA, tbgA, traA);
        AcrossFour<false>(topB, wxB, tbgB, traB);
        AcrossFour<false>(botA, wxA, bbgA, braA);
        AcrossFour<false>(botB, wxB, bbgB, braB);
        pixels = ResolveEight(DownFour(tbgA, bbgA, wyA), DownFour(traA, braA, wyA),
                              DownFour(tbgB, bbgB, wyB), DownFour(traB, braB, wyB));
      }
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), pixels);
    // Single taps both ways take the source pixel itself.
    if (here.Copies) {
      const int acrossX = OnSecond(here.PairX), downY = OnSecond(here.PairY);
      for (int k = 0; k < 8; ++k)
        if (here.Copies >> k & 1) {
          const intptr_t below = downY >> k & 1 ? stride : 0;
          std::memcpy(to + k, bits + offsets[k] + below + (acrossX >> k & 1) * 4, 4);
        }
    }
  }
}

// Eight resolved pixels from their sums: a holds pixels 0 | 2, b 1 | 3,
// c 4 | 6, d 5 | 7, each as B, G, R, A in 32-bit lanes. One division serves
// all eight alphas.
inline __m256i ResolveSums(__m256i a, __m256i b, __m256i c, __m256i d) {
  // Alphas in the order 0 1 4 5 | 2 3 6 7, which is also the order in which
  // the packs below leave the pixels.
  const __m256i alphas =
      _mm256_unpackhi_epi64(_mm256_unpackhi_epi32(a, b), _mm256_unpackhi_epi32(c, d));
  const __m256i order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_set1_epi32(128), alphas)) == -1)
    return _mm256_setzero_si256();
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_set1_epi32(65025))) == -1) {
    // Colours times 255 / 65025, rounded, are exactly the rounded divisions,
    // done here on 16-bit lanes (alpha 65025 gives 255 as well).
    const __m256i top = _mm256_set1_epi16(int16_t(65025));
    const __m256i ab = _mm256_min_epu16(_mm256_packus_epi32(a, b), top);
    const __m256i cd = _mm256_min_epu16(_mm256_packus_epi32(c, d), top);
    const __m256i p8 = _mm256_packus_epi16(Div255x16(ab), Div255x16(cd));
    return _mm256_permutevar8x32_epi32(p8, order);
  }
  const __m256 r = _mm256_div_ps(_mm256_set1_ps(255.0f), _mm256_cvtepi32_ps(alphas));
  auto colours = [](__m256i sum, __m256 reciprocal) {
    return _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), reciprocal));
  };
  const __m256i ab = _mm256_packs_epi32(colours(a, _mm256_permute_ps(r, 0x00)),
                                        colours(b, _mm256_permute_ps(r, 0x55)));
  const __m256i cd = _mm256_packs_epi32(colours(c, _mm256_permute_ps(r, 0xAA)),
                                        colours(d, _mm256_permute_ps(r, 0xFF)));
  const __m256i alpha = Div255x32Clamped(alphas);
  const __m256i pixels =
      _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(ab, cd), _mm256_set1_epi32(0x00ffffff)),
                      _mm256_slli_epi32(alpha, 24));
  // A pixel whose alpha rounds to 0 is transparent black.
  const __m256i clear = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
  return _mm256_permutevar8x32_epi32(_mm256_andnot_si256(clear, pixels), order);
}

// The narrowed sums of pixels i .. i + 7 (as ResolveSums takes them) over
// pairs of rows r[2j], r[2j + 1] weighed by w[j]; Pairs 0: pairs of them.
// rounding: half the divisor plus the bias the sums of biased values lack,
// scaled (sum w (v + 32768) = sum w v + 2^29), where that stays inside 32 bits.
template <int Pairs>
inline void RowSums(const int16_t* const* r, const __m256i* w, int32_t pairs, int32_t i,
                    __m256i rounding, __m256i s[4]) {
  const int32_t n = Pairs ? Pairs : pairs;
  for (int q = 0; q < 4; ++q) s[q] = _mm256_setzero_si256();
  for (int32_t j = 0; j < n; ++j)
    for (int h = 0; h < 2; ++h) {
      const __m256i x0 = Load16(r[2 * j] + 4 * i + 16 * h);
      const __m256i x1 = Load16(r[2 * j + 1] + 4 * i + 16 * h);
      s[2 * h] = _mm256_add_epi32(s[2 * h], _mm256_madd_epi16(_mm256_unpacklo_epi16(x0, x1), w[j]));
      s[2 * h + 1] =
          _mm256_add_epi32(s[2 * h + 1], _mm256_madd_epi16(_mm256_unpackhi_epi16(x0, x1), w[j]));
    }
  for (int q = 0; q < 4; ++q) s[q] = _mm256_srai_epi32(_mm256_add_epi32(s[q], rounding), 14);
}

template <int Pairs>
void ResolveRowsOf(const int16_t* const* rows, const int16_t* weights, int32_t pairs, int32_t width,
                   uint32_t* out) {
  __m256i w[16];
  for (int32_t j = 0; j < pairs; ++j) w[j] = _mm256_set1_epi32(Pair(weights + 2 * j));
  const __m256i rounding = _mm256_set1_epi32(8192 + (1 << 29));
  for (int32_t i = 0; i < width; i += 8) {
    // The last group overlaps the one before; rewriting pixels is harmless.
    if (i + 8 > width) i = width - 8;
    __m256i s[4];
    RowSums<Pairs>(rows, w, pairs, i, rounding, s);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), ResolveSums(s[0], s[1], s[2], s[3]));
  }
}

// Two rows of non-negative weights (every bilinear pair): the biased sum
// (sum w (v + 32768) = sum w v + 2^29) stays inside 32 bits, so the bias
// folds into the rounding constant.
void ResolveTwoRows(const int16_t* r0, const int16_t* r1, const int16_t* weights, int32_t width,
                    uint32_t* out) {
  const __m256i w01 = _mm256_set1_epi32(Pair(weights));
  const __m256i rounding = _mm256_set1_epi32(8192 + (1 << 29));
  auto narrow = [&](__m256i v) {
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(v, w01), rounding), 14);
  };
  for (int32_t i = 0; i < width; i += 8) {
    if (i + 8 > width) i = width - 8;
    __m256i s[4];
    for (int h = 0; h < 2; ++h) {
      const __m256i x0 = Load16(r0 + 4 * i + 16 * h), x1 = Load16(r1 + 4 * i + 16 * h);
      s[2 * h] = narrow(_mm256_unpacklo_epi16(x0, x1));
      s[2 * h + 1] = narrow(_mm256_unpackhi_epi16(x0, x1));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), ResolveSums(s[0], s[1], s[2], s[3]));
  }
}

void ResolveRows16Avx2(const int16_t* const* rows, const int16_t* weights, int32_t count,
                       int32_t width, uint32_t* out) {
  // |sum w v| is at most 32768 times the weights' magnitude: the row sums
  // fold the bias into their rounding where that stays inside 32 bits, which
  // every filter's weights do.
  int32_t magnitude = 0;
  for (int32_t j = 0; j < count; ++j) magnitude += std::abs(int32_t(weights[j]));
  if (width < 8 || count > 32 || magnitude > 49151) {
    SpanKernelsSse2().ResolveRows16(rows, weights, count, width, out);
    return;
  }
  if (count == 2 && weights[0] >= 0 && weights[1] >= 0)
    ResolveTwoRows(rows[0], rows[1], weights, width, out);
  else if (count == 2)
    ResolveRowsOf<1>(rows, weights, 1, width, out);
  else if (count == 4)
    ResolveRowsOf<2>(rows, weights, 2, width, out);
  else
    ResolveRowsOf<0>(rows, weights, count / 2, width, out);
}

}  // namespace

const TSpanKernels& SpanKernelsAvx2() {
  static const TSpanKernels k{"avx2",
                              StraightOverAvx2,
                              PremultipliedOverAvx2,
                              PremultiplyAvx2,
                              PremultiplyRow16Avx2,
                              FilterRow16Avx2,
                              FilterRowStraightAvx2,
                              SampleBilinearAvx2,
                              ResolveRows16Avx2,
                              StraightOverRectAvx2};
  return k;
}

}  // namespace vitrel::raster
