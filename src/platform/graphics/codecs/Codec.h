// The image codec registry: decoders found by sniffing the content, encoders
// looked up by MIME type or identifier. Every decoded image arrives as 32-bit
// straight-alpha BGRA; every encoder takes that format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

// Decoded images larger than this many pixels are refused before any
// allocation.
constexpr uint64_t MaxDecodedPixels = uint64_t(1) << 28;

struct TDecodedImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;  // B, G, R, A straight; stride 4 * Width
};

struct TImageCodecInfo {
  CLSID Clsid;             // identifier of the codec
  CLSID FormatID;          // identifier of the file format
  std::string CodecName;   // "Built-in PNG Codec"
  std::string FormatDescription;  // "PNG"
  std::string FilenameExtension;  // "*.PNG"
  std::string MimeType;           // "image/png"
};

// All encoders, in a fixed order (PNG first).
const std::vector<TImageCodecInfo>& ImageEncoders();
// All decoders, in a fixed order.
const std::vector<TImageCodecInfo>& ImageDecoders();

// Decodes an image file held in memory. UnknownImageFormat when no decoder
// recognises it, ValueOverflow when it declares more than maxPixels pixels,
// GenericError for a damaged file. Never reads outside [data, data + size).
Status DecodeImage(const uint8_t* data, size_t size, TDecodedImage& out,
                   uint64_t maxPixels = MaxDecodedPixels);

// Encodes width x height straight BGRA pixels (rows stride bytes apart) with
// the encoder whose Clsid is given; appends the file to out.
Status EncodeImage(const CLSID& encoder, const uint8_t* bgra, int32_t width, int32_t height,
                   int32_t stride, std::vector<uint8_t>& out);

}  // namespace vitrel
