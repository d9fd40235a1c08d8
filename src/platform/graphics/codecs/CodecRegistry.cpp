// The registry is a fixed table; the order is the lookup order for encoders
// (PNG first, as callers expect) and the sniffing order for decoders (formats
// with strong signatures before ICO, whose signature is only four bytes).
#include <cstdlib>
#include <new>

#include "platform/graphics/codecs/Codec.h"
#include "platform/graphics/codecs/CodecEntry.h"

namespace vitrel {
namespace {

// One static table, built on first use, drives both directions. The public lists copy its Info
// parts once, and decoding and encoding call through its function pointers. Decoding goes to the
// first entry whose Sniff accepts the data, encoding to the entry with a matching Clsid. Both turn
// a bad_alloc from a codec into a status and undo partial output.
const std::vector<TCodecEntry>& Table() {
  static const std::vector<TCodecEntry> table = {PngCodec(), JpegCodec(), GifCodec(), TiffCodec(),
                                                 BmpCodec(), WebpCodec(), IcoCodec()};
  return table;
}

std::vector<TImageCodecInfo> Infos(bool encoders) {
  std::vector<TImageCodecInfo> infos;
  for (const TCodecEntry& e : Table())
    if (!encoders || e.Encode) infos.push_back(e.Info);
  return infos;
}

}  // namespace

const std::vector<TImageCodecInfo>& ImageEncoders() {
  static const std::vector<TImageCodecInfo> encoders = Infos(true);
  return encoders;
}

const std::vector<TImageCodecInfo>& ImageDecoders() {
  static const std::vector<TImageCodecInfo> decoders = Infos(false);
  return decoders;
}

int32_t FindImageEncoder(const std::string& mimeType, CLSID* clsid) {
  const std::vector<TImageCodecInfo>& encoders = ImageEncoders();
  for (size_t i = 0; i < encoders.size(); ++i) {
    if (encoders[i].MimeType != mimeType) continue;
    if (clsid) *clsid = encoders[i].Clsid;
    return static_cast<int32_t>(i);
  }
  // *clsid keeps its old value when nothing matches.
  return -1;
}

Status DecodeImage(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  out = TDecodedImage();
  if (!data || size == 0) return UnknownImageFormat;
  for (const TCodecEntry& e : Table()) {
    // The first match is final: if its Decode fails, later entries are not tried.
    if (!e.Sniff(data, size)) continue;
    Status s;
    try {
      s = e.Decode(data, size, out, maxPixels);
    } catch (const std::bad_alloc&) {
      s = OutOfMemory;
    }
    // A decoder may have sized and partly filled out before failing.
    if (s != Ok) out = TDecodedImage();
    return s;
  }
  return UnknownImageFormat;
}

Status EncodeImage(const CLSID& encoder, const uint8_t* bgra, int32_t width, int32_t height,
                   int32_t stride, std::vector<uint8_t>& out) {
  const TCodecEntry* entry = nullptr;
  for (const TCodecEntry& e : Table())
    if (e.Encode && e.Info.Clsid == encoder) entry = &e;
  if (!entry) return UnknownImageFormat;
  if (!bgra || width <= 0 || height <= 0) return InvalidParameter;
  // The test runs in 64 bits because the lowest int32 has no positive counterpart and 4 * width
  // can exceed int32. A width of 3 needs a stride of at least 12 or at most -12.
  if (std::llabs(static_cast<long long>(stride)) < 4LL * width) return InvalidParameter;

  const size_t before = out.size();
  Status s;
  try {
    s = entry->Encode(bgra, width, height, stride, out);
  } catch (const std::bad_alloc&) {
    s = OutOfMemory;
  }
  // Encoders append straight to out, so cutting it back to its old length drops a half-written
  // file and keeps the caller's earlier bytes.
  if (s != Ok) out.resize(before);
  return s;
}

}  // namespace vitrel
