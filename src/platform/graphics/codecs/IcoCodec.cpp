// Icons and cursors: the largest entry (then the deepest), held either as a
// PNG file or as a DIB with an AND mask.
#include <cstring>

#include "platform/graphics/codecs/BmpCodec.h"
#include "platform/graphics/codecs/ByteReader.h"
#include "platform/graphics/codecs/CodecEntry.h"

namespace vitrel {
namespace {

// Sniffing checks the directory header, then decoding scans the directory for the best usable
// entry and passes its bytes to the PNG decoder or DecodeDib. Either one gets the entry's own
// start and length, not those of the whole file. A truncated directory ends the scan, but entries
// already read in full remain candidates.
constexpr size_t DirectoryHeaderSize = 6;
constexpr size_t EntrySize = 16;

bool SniffIco(const uint8_t* data, size_t size) {
  if (size < DirectoryHeaderSize + EntrySize) return false;
  const unsigned type = data[2] | (data[3] << 8);
  const unsigned count = data[4] | (data[5] << 8);
  return data[0] == 0 && data[1] == 0 && (type == 1 || type == 2) && count > 0;
}

struct TIconEntry {
  uint32_t Pixels = 0;
  uint16_t BitCount = 0;
  uint32_t Bytes = 0;
  uint32_t Offset = 0;
};

Status DecodeIco(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  TByteReader r(data, size);
  r.Skip(4);
  const unsigned count = r.U16LE();
  bool found = false;
  TIconEntry best;
  for (unsigned i = 0; i < count && !r.Failed(); ++i) {
    TIconEntry e;
    const uint32_t w = r.U8(), h = r.U8();  // 0 stands for 256
    e.Pixels = (w ? w : 256) * (h ? h : 256);
    r.Skip(4);  // colour count, reserved, planes (or the cursor's hot spot)
    e.BitCount = r.U16LE();
    e.Bytes = r.U32LE();
    e.Offset = r.U32LE();
    if (r.Failed()) break;
    // Offset is tested first so that size - e.Offset cannot wrap. With size 1000 and Offset 900,
    // up to 100 bytes are accepted. An unusable entry is skipped without failing the file.
    if (e.Bytes == 0 || e.Offset >= size || e.Bytes > size - e.Offset) continue;
    // Strict comparisons keep the earlier entry when size and depth are equal.
    if (!found || e.Pixels > best.Pixels ||
        (e.Pixels == best.Pixels && e.BitCount > best.BitCount)) {
      best = e;
      found = true;
    }
  }
  if (!found) return GenericError;
  const uint8_t* image = data + best.Offset;
  static const TCodecEntry png = PngCodec();
  if (png.Sniff(image, best.Bytes)) return png.Decode(image, best.Bytes, out, maxPixels);
  return DecodeDib(image, best.Bytes, 0, true, out, maxPixels);
}

}  // namespace

TCodecEntry IcoCodec() {
  return {{ClsidIcoCodec, ImageFormatIcon, "Built-in ICO Codec", "ICO", "*.ICO", "image/x-icon"},
          SniffIco,
          DecodeIco,
          nullptr};
}

}  // namespace vitrel
