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
  FRadius = (r.Filter == fiBicubic ? 2.0 : 1.0) * FScale;
  if (FFilter == fiNearest) {
    FMaxTaps = 1;
  } else {
    const double span = std::floor(2 * FRadius) + 3;
    FMaxTaps = int32_t(std::min(extent, span));
  }
  FAcc = new double[size_t(FMaxTaps)];
}

TTapper::~TTapper() {
  delete[] FAcc;
}

int32_t TTapper::Taps(double c, int32_t* first, float* weights) const {
  if (FFilter == fiNearest) {
    const double f = std::floor(c);
    *first = f < FLo ? FLo : f > FHi ? FHi : int32_t(f);
    weights[0] = 1;
    return 1;
  }
  const double t0 = c - 0.5;  // continuous pixel index of the sample
  if (FFilter == fiBilinear && FScale == 1) return BilinearTaps(t0, first, weights);
  const double start = std::ceil(t0 - FRadius), end = std::floor(t0 + FRadius);
  const int32_t a = start < FLo ? FLo : start > FHi ? FHi : int32_t(start);
  const int32_t b = end < FLo ? FLo : end > FHi ? FHi : int32_t(end);
  const int32_t n = b - a + 1;
  std::fill(FAcc, FAcc + n, 0.0);
  double sum = 0;
  const int64_t i0 = int64_t(start), i1 = int64_t(end);
  for (int64_t i = i0; i <= i1; ++i) {
    const double x = (double(i) - t0) / FScale;
    const double w = FFilter == fiBicubic ? Cubic(x) : Tent(x);
    const int64_t k = i < FLo ? FLo : i > FHi ? FHi : i;
    FAcc[k - a] += w;
    sum += w;
  }
  int32_t lo = 0, hi = n - 1;
  while (lo < hi && FAcc[lo] == 0) ++lo;
  while (hi > lo && FAcc[hi] == 0) --hi;
  if (!(sum != 0) || lo == hi) {
    *first = a + lo;
    weights[0] = 1;
    return 1;
  }
  *first = a + lo;
  for (int32_t i = lo; i <= hi; ++i) weights[i - lo] = float(FAcc[i] / sum);
  return hi - lo + 1;
}

// The general loop below for the unscaled tent, step by step: the same double
// operations on the (at most) two taps, the same sum, the same folding at the
// edges. Most samples of bilinear draws come here.
int32_t TTapper::BilinearTaps(double t0, int32_t* first, float* weights) const {
  const double f = std::floor(t0);
  auto clamp = [this](double i) { return i < FLo ? FLo : i > FHi ? FHi : int32_t(i); };
  if (f == t0) {  // on a pixel centre: the neighbours weigh exactly 0
    *first = clamp(f);
    weights[0] = 1;
    return 1;
  }
  // The scale is 1 here, and x / 1 is x exactly.
  const double w0 = 1 - std::fabs(f - t0);
  const double w1 = 1 - std::fabs(f + 1 - t0);
  const int32_t k0 = clamp(f), k1 = clamp(f + 1);
  // Folded onto one edge pixel, or a weight rounded to 0 and trimmed.
  if (k0 == k1 || w0 == 0 || w1 == 0) {
    *first = w0 == 0 ? k1 : k0;
    weights[0] = 1;
    return 1;
  }
  *first = k0;
  const double sum = (0 + w0) + w1;
  if (sum == 1) {  // nearly always: no division needed to divide by 1
    weights[0] = float(w0);
    weights[1] = float(w1);
  } else {
    weights[0] = float(w0 / sum);
    weights[1] = float(w1 / sum);
  }
  return 2;
}

void Resolve(const float sum[4], uint8_t out[4]) {
  const float alpha = sum[3];
  if (!(alpha > 0.5f)) {
    std::memset(out, 0, 4);
    return;
  }
  const float reciprocal = 1.0f / alpha;
  for (int c = 0; c < 3; ++c) {
    const int32_t v = RoundToInt(sum[c] * reciprocal);
    out[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  out[3] = uint8_t(RoundToInt(std::min(alpha, 255.0f)));
}

}  // namespace vitrel::raster
