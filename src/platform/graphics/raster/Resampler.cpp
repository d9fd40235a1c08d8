#include "platform/graphics/raster/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/raster/PixelOps.h"

namespace vitrel::raster {

TResampling ResamplingFor(InterpolationMode mode) {
  switch (mode) {
    case InterpolationModeNearestNeighbor:
      return {fiNearest, false};
    case InterpolationModeBicubic:
      return {fiBicubic, false};
    case InterpolationModeHighQualityBilinear:
      return {fiBilinear, true};
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBicubic:
      return {fiBicubic, true};
    default:  // default, low quality, bilinear
      return {fiBilinear, false};
  }
}

double Footprint(const TResampling& r, double a, double b) {
  if (!r.Prefilter || r.Filter == fiNearest) return 1;
  const double length = b == 0 ? std::fabs(a) : a == 0 ? std::fabs(b) : std::sqrt(a * a + b * b);
  return length > 1 ? length : 1;
}

namespace {

// Keys' cubic convolution kernel with a = -0.5; exactly 1 at 0 and exactly 0
// at the other integers.
double Cubic(double x) {
  constexpr double a = -0.5;
  x = std::fabs(x);
  if (x < 1) return ((a + 2) * x - (a + 3)) * x * x + 1;
  if (x < 2) return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
  return 0;
}

double Tent(double x) {
  x = std::fabs(x);
  return x < 1 ? 1 - x : 0;
}

}  // namespace

TTapper::TTapper(const TResampling& r, double footprint, int32_t lo, int32_t hi)
    : FFilter(r.Filter), FLo(lo), FHi(hi) {
  const double extent = double(hi) - lo + 1;
  // A kernel wider than the whole source averages it all; capping keeps the
  // tap count bounded by the source size.
  FScale = std::min(std::max(footprint, 1.0), extent);
  FInverse = 1 / FScale;
  FRadius = (r.Filter == fiBicubic ? 2.0 : 1.0) * FScale;
  if (FFilter == fiNearest) {
    FMaxTaps = 1;
  } else if (PlainBilinear()) {
    FMaxTaps = extent < 2 ? 1 : 2;
  } else {
    const double span = std::floor(2 * FRadius) + 3;
    FMaxTaps = int32_t(std::min(extent, span));
  }
  FAcc = new double[size_t(FMaxTaps)];
  FQuantised = new int32_t[size_t(FMaxTaps)];
}

TTapper::~TTapper() {
  delete[] FAcc;
  delete[] FQuantised;
}

int32_t TTapper::Taps(double c, int32_t* first, int16_t* weights) const {
  if (FFilter == fiNearest) {
    const double f = std::floor(c);
    *first = f < FLo ? FLo : f > FHi ? FHi : int32_t(f);
    weights[0] = int16_t(WeightOne);
    return 1;
  }
  if (PlainBilinear()) return BilinearTaps(c, FLo, FHi, first, weights);
  const double t0 = c - 0.5;  // continuous pixel index of the sample
  const double start = std::ceil(t0 - FRadius), end = std::floor(t0 + FRadius);
  const int32_t a = start < FLo ? FLo : start > FHi ? FHi : int32_t(start);
  const int32_t b = end < FLo ? FLo : end > FHi ? FHi : int32_t(end);
  const int32_t n = b - a + 1;
  std::fill(FAcc, FAcc + n, 0.0);
  double sum = 0;
  const int64_t i0 = int64_t(start), i1 = int64_t(end);
  const double inverse = FInverse;
  for (int64_t i = i0; i <= i1; ++i) {
    const double x = (double(i) - t0) * inverse;
    const double w = FFilter == fiBicubic ? Cubic(x) : Tent(x);
    const int64_t k = i < FLo ? FLo : i > FHi ? FHi : i;
    FAcc[k - a] += w;
    sum += w;
  }
  // Quantised weights; the rounding remainder goes to the heaviest tap so that
  // they sum to WeightOne exactly.
  int32_t* quantised = FQuantised;
  int32_t total = 0, heaviest = 0;
  const bool usable = sum != 0 && std::isfinite(sum);
  const double unit = WeightOne / sum;
  // The heaviest so far is kept in a register: reading it back from the
  // array just written would chain every step through a store.
  int32_t most = 0;
  for (int32_t i = 0; i < n && usable; ++i) {
    const int32_t q = RoundToIntD(FAcc[i] * unit);
    quantised[i] = q;
    total += q;
    if (i == 0 || q > most) most = q, heaviest = i;
  }
  int32_t lo = 0, hi = n - 1;
  if (usable) {
    quantised[heaviest] += WeightOne - total;
    while (lo < hi && quantised[lo] == 0) ++lo;
    while (hi > lo && quantised[hi] == 0) --hi;
  } else {
    while (lo < hi && FAcc[lo] == 0) ++lo;
  }
  *first = a + lo;
  if (!usable || lo == hi) {
    weights[0] = int16_t(WeightOne);
    return 1;
  }
  for (int32_t i = lo; i <= hi; ++i) weights[i - lo] = int16_t(quantised[i]);
  return hi - lo + 1;
}

void Resolve(const int32_t sum[4], uint8_t out[4]) {
  const int32_t oa = sum[3];
  const uint32_t alpha = Div255(uint32_t(oa < 0 ? 0 : oa > 65025 ? 65025 : oa));
  if (alpha == 0) {
    std::memset(out, 0, 4);
    return;
  }
  const float reciprocal = 255.0f / float(oa);
  for (int c = 0; c < 3; ++c) {
    const int32_t v = RoundToInt(float(sum[c]) * reciprocal);
    out[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  out[3] = uint8_t(alpha);
}

}  // namespace vitrel::raster
