// Small helpers for the drawing tests: deterministic pixels and comparisons.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/graphics/GPBitmap.h"

namespace vitrel::testing {

// On a 24-bit surface just three bytes are copied, so the top byte of the result keeps its initial
// 0.
inline uint32_t PixelAt(const TGPSurface& s, int x, int y) {
  uint32_t v = 0;
  std::memcpy(&v, s.Row(y) + s.BytesPerPixel() * x, size_t(s.BytesPerPixel()));
  return v;
}

// Stores the low BytesPerPixel bytes of v, which drops the alpha byte on a 24-bit surface.
inline void PutPixel(const TGPSurface& s, int x, int y, uint32_t v) {
  std::memcpy(s.Row(y) + s.BytesPerPixel() * x, &v, size_t(s.BytesPerPixel()));
}

// Random straight pixels with runs of alpha 0 and 255 between partial ones.
inline void FillRandom(const TGPSurface& s, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) {
      uint32_t v = rng();
      // Two values are drawn per pixel whatever the kind: a quarter become alpha 0 with colour
      // kept, a quarter 255.
      const uint32_t kind = rng() % 4;
      if (kind == 0) v &= 0x00ffffff;
      if (kind == 1) v |= 0xff000000;
      PutPixel(s, x, y, v);
    }
}

// Takes pixel bytes alone, leaving out stride padding, whose content is no part of a comparison.
inline std::vector<uint8_t> Bytes(const TGPSurface& s) {
  std::vector<uint8_t> out;
  for (int y = 0; y < s.Height; ++y)
    out.insert(out.end(), s.Row(y), s.Row(y) + s.BytesPerPixel() * s.Width);
  return out;
}

// Passing the previous result as h chains several buffers into one checksum.
inline uint64_t Fnv(const std::vector<uint8_t>& bytes, uint64_t h = 1469598103934665603ull) {
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

}  // namespace vitrel::testing
