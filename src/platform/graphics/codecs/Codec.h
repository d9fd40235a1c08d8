// The image codec registry: decoders found by sniffing the content, encoders
// looked up by MIME type or identifier. Every decoded image arrives as 32-bit
// straight-alpha BGRA (alpha 255 where the file has none); every encoder takes
// that format.
//
// Written: PNG (RGBA, 8 bits per sample, default settings), JPEG (quality 90,
// alpha dropped), GIF (one palette, alpha below 128 transparent), TIFF (RGBA,
// unassociated alpha, LZW), BMP (32-bit bit fields with an alpha mask,
// bottom-up), WebP (lossless, colours under alpha 0 kept). Read: the same
// formats in their common layouts (animated GIF and PNG: the first frame;
// animated WebP is not read), and ICO and CUR files (their largest entry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/ResourceLimits.h"
#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

// Codec identifiers. BMP, JPEG, GIF, TIFF, PNG and ICO carry the classic
// platform's well-known values, so stored identifiers keep their meaning; WebP,
// which the classic platform never had, has an identifier of its own.
inline constexpr CLSID ClsidBmpCodec{
    0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ClsidJpegCodec{
    0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ClsidGifCodec{
    0x557CF402, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ClsidTiffCodec{
    0x557CF405, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ClsidPngCodec{
    0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ClsidIcoCodec{
    0x557CF407, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ClsidWebpCodec{
    0x53C9EFF7, 0x8A85, 0x4EFE, {0x88, 0x1B, 0x03, 0xED, 0x0E, 0x4B, 0x53, 0x2D}};

// File format identifiers (TImageCodecInfo::FormatID), likewise.
inline constexpr CLSID ImageFormatBMP{
    0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ImageFormatJPEG{
    0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ImageFormatPNG{
    0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ImageFormatGIF{
    0xB96B3CB0, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ImageFormatTIFF{
    0xB96B3CB1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ImageFormatIcon{
    0xB96B3CB5, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID ImageFormatWEBP{
    0xEB2C9148, 0xA97A, 0x4C61, {0xBA, 0x07, 0xB9, 0xAE, 0xE7, 0xEB, 0xA2, 0xFB}};

struct TDecodedImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;  // B, G, R, A straight; stride 4 * Width
};

struct TImageCodecInfo {
  CLSID Clsid;                    // identifier of the codec
  CLSID FormatID;                 // identifier of the file format
  std::string CodecName;          // "Built-in PNG Codec"
  std::string FormatDescription;  // "PNG"
  std::string FilenameExtension;  // "*.PNG"
  std::string MimeType;           // "image/png"
};

// All encoders, in a fixed order (PNG first).
const std::vector<TImageCodecInfo>& ImageEncoders();
// All decoders, in a fixed order.
const std::vector<TImageCodecInfo>& ImageDecoders();

// Index in ImageEncoders() of the encoder whose MIME type equals mimeType
// exactly (case included), or -1; its identifier goes to *clsid when given.
int32_t FindImageEncoder(const std::string& mimeType, CLSID* clsid = nullptr);

// Decodes an image file held in memory. UnknownImageFormat when no decoder
// recognises it, ValueOverflow when it declares more than maxPixels pixels (by
// default the largest bitmap, BitmapLimits()), a side longer than the
// largest bitmap's, or more pixels than its data can describe; GenericError
// for a damaged file. Never reads outside [data, data + size), and allocates
// the image only once its size has passed those checks.
Status DecodeImage(const uint8_t* data, size_t size, TDecodedImage& out,
                   uint64_t maxPixels = BitmapLimits().MaxPixels);

// Encodes width x height straight BGRA pixels (rows stride bytes apart; a
// negative stride walks up from bgra) with the encoder whose Clsid is given and
// appends the file to out. UnknownImageFormat for an identifier that names no
// encoder, InvalidParameter for a null buffer, a size below 1 or a stride
// shorter than a row, ValueOverflow for a size the format cannot hold. On
// failure out keeps its previous content.
Status EncodeImage(const CLSID& encoder, const uint8_t* bgra, int32_t width, int32_t height,
                   int32_t stride, std::vector<uint8_t>& out);

}  // namespace vitrel
