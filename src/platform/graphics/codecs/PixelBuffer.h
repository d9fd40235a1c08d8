// Sizing of decoded images: the limit check that every decoder makes before it
// allocates, and the allocation itself without exceptions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

// Checks a declared size: GenericError for a zero dimension, ValueOverflow for
// one above INT32_MAX or more than maxPixels pixels in all, else Ok.
Status CheckDecodedSize(uint64_t width, uint64_t height, uint64_t maxPixels);

// Checks the size, then gives out width x height pixels, all 0 (transparent).
// On failure out is left empty.
Status PreparePixels(TDecodedImage& out, uint64_t width, uint64_t height, uint64_t maxPixels);

// Address of row y of an encoder's input.
inline const uint8_t* SourceRow(const uint8_t* bgra, int32_t stride, int32_t y) {
  return bgra + static_cast<std::ptrdiff_t>(y) * stride;
}

}  // namespace vitrel
