// Resampling filters: which source pixels a sample at a source coordinate
// takes, with which weights, and how a weighted sum of premultiplied pixels
// turns back into a straight pixel. Shared by the reference path and the fast
// paths, so that both take exactly the same taps.
#pragma once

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

// The taps of one sample. Indices run First .. First + Count - 1, all inside
// [lo, hi] (taps beyond the edge fold onto the edge pixel), weights sum to 1
// and zero weights at either end are dropped, so a sample on a pixel centre
// of an unscaled axis is a single tap of weight exactly 1.
class TTapper {
 public:
  TTapper(const TResampling& r, double footprint, int32_t lo, int32_t hi);
  ~TTapper();
  TTapper(const TTapper&) = delete;
  TTapper& operator=(const TTapper&) = delete;

  // Most taps a sample can take.
  int32_t MaxTaps() const { return FMaxTaps; }
  // Taps for a sample at coordinate c (pixel i covers [i, i + 1)); weights
  // receives Count values. Returns Count; *first the first index.
  int32_t Taps(double c, int32_t* first, float* weights) const;

 private:
  int32_t BilinearTaps(double t0, int32_t* first, float* weights) const;

  TFilter FFilter;
  double FScale;
  double FRadius;
  int32_t FLo, FHi, FMaxTaps;
  double* FAcc;
};

// (B a, G a, R a, a) of a straight pixel, exact in single precision.
inline void PremultiplyF(const uint8_t* p, float out[4]) {
  const float a = p[3];
  out[0] = float(p[0]) * a;
  out[1] = float(p[1]) * a;
  out[2] = float(p[2]) * a;
  out[3] = a;
}

// A weighted sum of premultiplied pixels back to a straight pixel: alpha
// rounded (at or below one half gives transparent black), colours times the
// reciprocal of the alpha, rounded and clamped.
void Resolve(const float sum[4], uint8_t out[4]);

}  // namespace vitrel::raster
