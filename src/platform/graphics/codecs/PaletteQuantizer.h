// Reduction of straight BGRA pixels to an indexed image with at most 256
// entries, for formats that only hold palettes. Deterministic: the same pixels
// always give the same palette and indices.
#pragma once

#include <cstdint>
#include <vector>

namespace vitrel {

struct TQuantizedImage {
  std::vector<uint32_t> Palette;  // 0x00RRGGBB, the opaque entries
  int32_t TransparentIndex = -1;  // == Palette.size() when some pixel is transparent
  std::vector<uint8_t> Indices;   // one per pixel, rows top to bottom
};

// Pixels with alpha below 128 become the transparent entry, the others lose
// their alpha. When the opaque colours fit (together with the transparent
// entry) into maxEntries they are kept exactly; otherwise a median cut picks
// the palette and every colour maps to the mean of its box.
TQuantizedImage QuantizePalette(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                                int32_t maxEntries = 256);

}  // namespace vitrel
