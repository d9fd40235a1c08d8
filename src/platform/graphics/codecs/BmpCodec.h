// The device-independent bitmap reader shared by BMP files and icon entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

// Decodes a DIB whose info header starts at dib; size is what may be read from
// there. bitsOffset is where the pixel bits start, counted from dib, or 0 when
// they follow the header, masks and palette directly. With iconMask the header
// declares twice the image height and a 1-bit AND mask follows the colour
// bits; it gives the transparency of images without an alpha channel.
Status DecodeDib(const uint8_t* dib, size_t size, size_t bitsOffset, bool iconMask,
                 TDecodedImage& out, uint64_t maxPixels);

}  // namespace vitrel
