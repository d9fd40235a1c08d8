// WebP through libwebp: still images with or without alpha; written lossless
// with the colour under fully transparent pixels kept, so alpha 0 pixels come
// back unchanged as well.
#include <webp/decode.h>
#include <webp/encode.h>

#include <cstring>

#include "platform/graphics/codecs/CodecEntry.h"
#include "platform/graphics/codecs/PixelBuffer.h"

namespace vitrel {
namespace {

bool SniffWebp(const uint8_t* data, size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

Status DecodeWebp(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) return GenericError;
  if (features.width <= 0 || features.height <= 0) return GenericError;
  if (const Status s =
          PreparePixels(out, uint64_t(features.width), uint64_t(features.height), maxPixels);
      s != Ok)
    return s;
  // Decoding without alpha leaves the fourth byte at 255.
  const bool ok = WebPDecodeBGRAInto(data, size, out.Pixels.data(), out.Pixels.size(),
                                     out.Width * 4) != nullptr;
  return ok ? Ok : GenericError;
}

struct TWebpPicture {
  WebPPicture Picture;
  WebPMemoryWriter Writer;
  TWebpPicture() {
    WebPPictureInit(&Picture);
    WebPMemoryWriterInit(&Writer);
  }
  ~TWebpPicture() {
    WebPPictureFree(&Picture);
    WebPMemoryWriterClear(&Writer);
  }
};

Status EncodeWebp(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                  std::vector<uint8_t>& out) {
  if (width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) return ValueOverflow;
  WebPConfig config;
  if (!WebPConfigInit(&config)) return GenericError;
  config.lossless = 1;
  config.exact = 1;
  TWebpPicture p;
  p.Picture.use_argb = 1;
  p.Picture.width = width;
  p.Picture.height = height;
  p.Picture.writer = WebPMemoryWrite;
  p.Picture.custom_ptr = &p.Writer;
  // Import reads rows through the stride, so a bottom-up buffer works as is.
  if (!WebPPictureImportBGRA(&p.Picture, bgra, stride)) return OutOfMemory;
  if (!WebPEncode(&config, &p.Picture))
    return p.Picture.error_code == VP8_ENC_ERROR_OUT_OF_MEMORY ? OutOfMemory : GenericError;
  out.insert(out.end(), p.Writer.mem, p.Writer.mem + p.Writer.size);
  return Ok;
}

}  // namespace

TCodecEntry WebpCodec() {
  return {{ClsidWebpCodec, ImageFormatWEBP, "Built-in WebP Codec", "WebP", "*.WEBP", "image/webp"},
          SniffWebp,
          DecodeWebp,
          EncodeWebp};
}

}  // namespace vitrel
