// Sizing of decoded images: the limit check that every decoder makes before it
// allocates, and the allocation itself without exceptions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

// Checks a declared size: GenericError for a zero dimension, ValueOverflow for
// a side longer than the largest bitmap's (BitmapLimits) or more than
// maxPixels pixels in all, else Ok.
Status CheckDecodedSize(uint64_t width, uint64_t height, uint64_t maxPixels);

// Whether size bytes of compressed data can describe as many as pixels
// pixels, for a format that expands a byte into at most perByte pixels.
// Decoders check this before allocating for what the data must fill, so a
// small file cannot make them allocate a huge picture it cannot hold.
inline bool DataCanHold(uint64_t pixels, size_t size, uint64_t perByte) {
  return pixels / perByte <= uint64_t(size);
}

// Checks the size, then gives out width x height pixels, all 0 (transparent).
// On failure out is left empty.
Status PreparePixels(TDecodedImage& out, uint64_t width, uint64_t height, uint64_t maxPixels);

// Address of row y of an encoder's input.
inline const uint8_t* SourceRow(const uint8_t* bgra, int32_t stride, int32_t y) {
  return bgra + static_cast<std::ptrdiff_t>(y) * stride;
}

}  // namespace vitrel
