// Fuzz target: the encoders. The input is a small picture (two size bytes,
// then pixels); every encoder must accept it, and our decoders must give back
// what each format promises: every byte for PNG, BMP, TIFF and WebP, the
// opaque/transparent split (and the exact colours when they fit one
// palette) for GIF, the size and full opacity for JPEG.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/graphics/codecs/Codec.h"

namespace {

using namespace vitrel;

TDecodedImage RoundTrip(const CLSID& clsid, const std::vector<uint8_t>& px, int32_t w, int32_t h) {
  std::vector<uint8_t> file;
  if (EncodeImage(clsid, px.data(), w, h, w * 4, file) != Ok) __builtin_trap();
  TDecodedImage back;
  if (DecodeImage(file.data(), file.size(), back) != Ok) __builtin_trap();
  if (back.Width != w || back.Height != h) __builtin_trap();
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t w = 1 + data[0] % 48, h = 1 + data[1] % 48;
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = size > 2 ? data[2 + i % (size - 2)] : 0;

  for (const CLSID& exact : {ClsidPngCodec, ClsidBmpCodec, ClsidTiffCodec, ClsidWebpCodec})
    if (RoundTrip(exact, px, w, h).Pixels != px) __builtin_trap();

  const TDecodedImage jpeg = RoundTrip(ClsidJpegCodec, px, w, h);
  for (size_t i = 3; i < jpeg.Pixels.size(); i += 4)
    if (jpeg.Pixels[i] != 255) __builtin_trap();

  const TDecodedImage gif = RoundTrip(ClsidGifCodec, px, w, h);
  std::set<uint32_t> colours;
  bool transparent = false;
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i + 3] < 128)
      transparent = true;
    else
      colours.insert(uint32_t(px[i]) | uint32_t(px[i + 1]) << 8 | uint32_t(px[i + 2]) << 16);
  }
  const bool fits = colours.size() + (transparent ? 1 : 0) <= 256;
  for (size_t i = 0; i < px.size(); i += 4) {
    const bool clear = px[i + 3] < 128;
    if (gif.Pixels[i + 3] != (clear ? 0 : 255)) __builtin_trap();
    if (!clear && fits &&
        (gif.Pixels[i] != px[i] || gif.Pixels[i + 1] != px[i + 1] ||
         gif.Pixels[i + 2] != px[i + 2]))
      __builtin_trap();
  }
  return 0;
}
