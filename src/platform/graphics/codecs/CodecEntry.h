// One row of the codec registry: what the public lookup reports plus the
// functions that recognise, read and write the format. Internal to the codecs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

using TSniffFunc = bool (*)(const uint8_t* data, size_t size);
using TDecodeFunc = Status (*)(const uint8_t* data, size_t size, TDecodedImage& out,
                               uint64_t maxPixels);
// Pixels are straight BGRA, rows `stride` bytes apart (negative: bottom-up in
// memory). Called only with a non-null buffer and a positive size.
using TEncodeFunc = Status (*)(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                               std::vector<uint8_t>& out);

struct TCodecEntry {
  TImageCodecInfo Info;
  TSniffFunc Sniff = nullptr;
  TDecodeFunc Decode = nullptr;
  TEncodeFunc Encode = nullptr;  // null for a decoder only
};

// The formats, each defined in its own <Format>Codec.cpp.
TCodecEntry PngCodec();
TCodecEntry JpegCodec();
TCodecEntry GifCodec();
TCodecEntry TiffCodec();
TCodecEntry BmpCodec();
TCodecEntry WebpCodec();
TCodecEntry IcoCodec();

}  // namespace vitrel
