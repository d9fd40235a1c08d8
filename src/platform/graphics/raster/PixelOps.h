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

// Straight-alpha Porter-Duff over: s (B, G, R, A straight) onto d (straight).
// Result alpha round(as + ad (1 - as)); colour (cs as + cd ad (1 - as)) / ao,
// rounded. All intermediate values are integers below 2^24, so the single
// precision products are exact and vector code reproduces them bit for bit.
inline void StraightOver(uint8_t* d, const uint8_t* s) {
  const uint32_t as = s[3];
  if (as == 0) return;
  if (as == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  const uint32_t ad = d[3];
  const uint32_t t = ad * (255 - as);
  const uint32_t den = as * 255 + t;
  const float r = 1.0f / float(den);
  const float ws = float(as * 255);
  const float wd = float(t);
  for (int c = 0; c < 3; ++c) d[c] = uint8_t(RoundToInt((float(s[c]) * ws + float(d[c]) * wd) * r));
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
