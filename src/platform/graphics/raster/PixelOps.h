// Per-pixel arithmetic shared by the reference drawing path and the fast
// paths. Every vector kernel reproduces these exact integer and IEEE single
// operations, so both paths give identical pixels.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/Surface.h"

namespace vitrel::raster {

// Round to nearest, halves to even (the processor's default mode), exactly as
// the vector conversions do.
inline int32_t RoundToInt(float v) {
  return _mm_cvtss_si32(_mm_set_ss(v));
}

// round(x / 255) for 0 <= x <= 65025; x / 255 is never a half there.
inline uint32_t Div255(uint32_t x) {
  return (x + 127) / 255;
}

// Source alpha after a global opacity of scale / 255.
inline uint32_t ScaleAlpha(uint32_t a, uint32_t scale) {
  return Div255(a * scale);
}

// The source's share of a straight over result, in 1/32768: as / ao with
// ao = as + ad (1 - as), from den = 255 * 255 * ao. Scaled by 32767 rather
// than 32768, so that a whole share is 32767 (which still reproduces the
// source exactly) and no share needs capping.
inline int32_t SourceShare(uint32_t as, uint32_t den) {
  return RoundToInt(float(as * 255) * 32767.0f / float(den));
}

// cd + round((cs - cd) * share / 32768), as the vector code computes it.
inline uint8_t Mix(uint8_t cs, uint8_t cd, int32_t share) {
  return uint8_t(cd + (((int32_t(cs) - int32_t(cd)) * share + 16384) >> 15));
}

// Straight-alpha Porter-Duff over: s (B, G, R, A straight) onto d (straight).
// Result alpha round(as + ad (1 - as)); each colour cd + (cs - cd) as / ao
// with the share as / ao quantised to 1/32768, whatever the destination, so
// one formula serves every pixel of a vector. Within 1 of the real-number
// result (the quantised share adds less than 0.02 to the rounding), exactly d
// for as = 0 and exactly s for as = 1.
inline void StraightOver(uint8_t* d, const uint8_t* s) {
  const uint32_t as = s[3];
  if (as == 0) return;
  if (as == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  const uint32_t ad = d[3];
  const uint32_t den = as * 255 + ad * (255 - as);
  const int32_t share = SourceShare(as, den);
  for (int c = 0; c < 3; ++c) d[c] = Mix(s[c], d[c], share);
  d[3] = uint8_t(Div255(den));
}

// Over onto premultiplied BGRA: d = s premultiplied + d (1 - as).
inline void PremultipliedOver(uint8_t* d, const uint8_t* s) {
  const uint32_t as = s[3];
  if (as == 0) return;
  if (as == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  const uint32_t k = 255 - as;
  for (int c = 0; c < 3; ++c) d[c] = uint8_t(Div255(s[c] * as + d[c] * k));
  d[3] = uint8_t(Div255(as * 255 + d[3] * k));
}

// Straight to premultiplied, the source-copy of a premultiplied target.
inline void Premultiply(uint8_t* d, const uint8_t* s) {
  const uint32_t a = s[3];
  for (int c = 0; c < 3; ++c) d[c] = uint8_t(Div255(s[c] * a));
  d[3] = uint8_t(a);
}

// Over onto opaque BGR (3 bytes).
inline void OpaqueOver(uint8_t* d, const uint8_t* s) {
  const uint32_t as = s[3];
  if (as == 0) return;
  const uint32_t k = 255 - as;
  for (int c = 0; c < 3; ++c) d[c] = uint8_t(Div255(s[c] * as + d[c] * k));
}

// Source-copy onto opaque BGR: the source over black.
inline void OpaqueCopy(uint8_t* d, const uint8_t* s) {
  const uint32_t a = s[3];
  for (int c = 0; c < 3; ++c) d[c] = uint8_t(Div255(s[c] * a));
}

// Writes one straight source pixel into a target pixel of any format.
inline void ComposePixel(TSurfaceFormat format, CompositingMode mode, uint8_t* d,
                         const uint8_t* s) {
  const bool copy = mode == CompositingModeSourceCopy;
  switch (format) {
    case sfStraightARGB:
      if (copy)
        std::memcpy(d, s, 4);
      else
        StraightOver(d, s);
      break;
    case sfPremultipliedBGRA:
      if (copy)
        Premultiply(d, s);
      else
        PremultipliedOver(d, s);
      break;
    case sfBGR24:
      if (copy)
        OpaqueCopy(d, s);
      else
        OpaqueOver(d, s);
      break;
  }
}

}  // namespace vitrel::raster
