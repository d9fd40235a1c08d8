// Resampling filters: which source pixels a sample at a source coordinate
// takes, with which integer weights, and how a weighted sum of premultiplied
// pixels turns back into a straight pixel. Shared by the reference path and the fast
// paths, so that both take exactly the same taps.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel::raster {

enum TFilter : uint8_t { fiNearest, fiBilinear, fiBicubic };

struct TResampling {
  TFilter Filter = fiBilinear;
  bool Prefilter = false;  // widen the kernel by the shrink factor
};

// The filter behind an interpolation mode (InterpolationModeInvalid excluded).
TResampling ResamplingFor(InterpolationMode mode);

// The kernel scale along one source axis for a sampling step of (a, b) source
// pixels per target pixel in x and y: 1 unless prefiltering a shrink.
double Footprint(const TResampling& r, double a, double b);

// Tap weights are fixed point: integers that sum to exactly WeightOne, so a
// uniform area stays exactly uniform and every path does the same integer
// arithmetic (no dependence on summation order).
constexpr int32_t WeightBits = 14;
constexpr int32_t WeightOne = 1 << WeightBits;

// The taps of one sample. Indices run First .. First + Count - 1, all inside
// [lo, hi] (taps beyond the edge fold onto the edge pixel), weights sum to
// WeightOne and zero weights at either end are dropped, so a sample on a
// pixel centre of an unscaled axis is a single tap of weight WeightOne.
class TTapper {
 public:
  TTapper(const TResampling& r, double footprint, int32_t lo, int32_t hi);
  ~TTapper();
  TTapper(const TTapper&) = delete;
  TTapper& operator=(const TTapper&) = delete;

  // Most taps a sample can take.
  int32_t MaxTaps() const { return FMaxTaps; }
  // Whether Taps is BilinearTaps (the plain, unscaled tent).
  bool PlainBilinear() const { return FFilter == fiBilinear && FScale == 1; }
  // Taps for a sample at coordinate c (pixel i covers [i, i + 1)); weights
  // receives Count values. Returns Count; *first the first index.
  int32_t Taps(double c, int32_t* first, int16_t* weights) const;
  int32_t Lo() const { return FLo; }
  int32_t Hi() const { return FHi; }

 private:
  TFilter FFilter;
  double FScale, FInverse;
  double FRadius;
  int32_t FLo, FHi, FMaxTaps;
  double* FAcc;
  int32_t* FQuantised;
};

// Round to nearest, halves to even, as the vector conversions do.
inline int32_t RoundToIntD(double v) {
  return _mm_cvtsd_si32(_mm_set_sd(v));
}

// The plain tent at coordinate c: the fraction past the left pixel centre in
// 1/WeightOne, rounded; a weight that rounds to 0 drops its tap.
inline int32_t BilinearTaps(double c, int32_t lo, int32_t hi, int32_t* first, int16_t* weights) {
  const double t0 = c - 0.5;
  const double f = std::floor(t0);
  const int32_t w1 = RoundToIntD((t0 - f) * WeightOne);  // t0 - f is exact
  const int32_t k0 = f < lo ? lo : f > hi ? hi : int32_t(f);
  const int32_t k1 = f + 1 < lo ? lo : f + 1 > hi ? hi : int32_t(f + 1);
  if (w1 == 0 || w1 == WeightOne || k0 == k1) {
    *first = w1 == WeightOne ? k1 : k0;
    weights[0] = int16_t(WeightOne);
    return 1;
  }
  *first = k0;
  weights[0] = int16_t(WeightOne - w1);
  weights[1] = int16_t(w1);
  return 2;
}

// Premultiplied pixels at 16 bits: each colour times alpha (0..65025) and the
// alpha times 255, so nothing of the straight colour is lost before filtering.
inline void Premultiply16(const uint8_t* p, int32_t out[4]) {
  const int32_t a = p[3];
  out[0] = p[0] * a;
  out[1] = p[1] * a;
  out[2] = p[2] * a;
  out[3] = 255 * a;
}

// A weighted sum back to the premultiplied scale: divided by WeightOne,
// rounded half up (an arithmetic shift, also for negative sums).
inline int32_t Narrow(int64_t sum) {
  return int32_t((sum + WeightOne / 2) >> WeightBits);
}

// The first pass of a separable filter keeps 16 bits per channel.
inline int32_t ClampRow(int32_t v) {
  return v < 0 ? 0 : v > 65535 ? 65535 : v;
}

// A filtered premultiplied pixel (Premultiply16 scale) back to a straight
// pixel: alpha rounded to a byte (0 gives transparent black); colours times
// 255 / alpha in single precision, rounded and clamped.
void Resolve(const int32_t sum[4], uint8_t out[4]);

}  // namespace vitrel::raster
