// BMP files and DIBs, read and written by hand. Reads go through a bounded
// reader and every row is checked against the input before it is touched.
#include "platform/graphics/codecs/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/graphics/codecs/ByteReader.h"
#include "platform/graphics/codecs/CodecEntry.h"
#include "platform/graphics/codecs/PixelBuffer.h"

namespace vitrel {
namespace {

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
constexpr size_t FileHeaderSize = 14;
constexpr size_t V4HeaderSize = 108;
constexpr uint32_t LCS_sRGB = 0x73524742;
constexpr int32_t PixelsPerMeter = 3780;  // 96 dots per inch

bool SniffBmp(const uint8_t* data, size_t size) {
  return size >= FileHeaderSize + 12 && data[0] == 'B' && data[1] == 'M';
}

// One channel of a BI_BITFIELDS pixel, scaled to 8 bits.
struct TMask {
  uint32_t Mask = 0;
  int Shift = 0;
  uint32_t Max = 0;

  explicit TMask(uint32_t mask = 0) : Mask(mask) {
    if (!mask) return;
    Shift = std::countr_zero(mask);
    Max = mask >> Shift;
  }
  uint8_t Extract(uint32_t pixel) const {
    if (!Max) return 0;
    const uint64_t v = (pixel & Mask) >> Shift;
    return uint8_t((v * 255 + Max / 2) / Max);
  }
};

struct TDibHeader {
  uint32_t HeaderSize = 0;
  int64_t Width = 0;
  int64_t Height = 0;  // negative: rows top to bottom
  uint16_t BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t ColorsUsed = 0;
  uint32_t Masks[4] = {};      // red, green, blue, alpha
  bool HasMasks = false;       // from the header or right after it
  bool AlphaDeclared = false;  // an alpha mask the writer gave on purpose
  size_t PaletteStart = 0;
  size_t PaletteEntrySize = 4;
};

bool ReadHeader(TByteReader& r, TDibHeader& h) {
  h.HeaderSize = r.U32LE();
  if (h.HeaderSize == 12) {  // OS/2 core header
    h.Width = r.U16LE();
    h.Height = r.U16LE();
    r.U16LE();
    h.BitCount = r.U16LE();
    h.PaletteEntrySize = 3;
    h.PaletteStart = 12;
    return !r.Failed();
  }
  if (h.HeaderSize < 40 || h.HeaderSize > r.Size()) return false;
  h.Width = r.I32LE();
  h.Height = r.I32LE();
  r.U16LE();
  h.BitCount = r.U16LE();
  h.Compression = r.U32LE();
  r.Skip(12);  // image size, resolution
  h.ColorsUsed = r.U32LE();
  r.U32LE();
  h.PaletteStart = h.HeaderSize;
  // OS/2 2.x reuses compression 3 and 4 for formats we do not read.
  if (h.HeaderSize == 64 && h.Compression >= BI_BITFIELDS) return false;
  const bool bitfields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;
  if (bitfields) {
    const int count = h.HeaderSize >= 56 || h.Compression == BI_ALPHABITFIELDS ? 4 : 3;
    for (int i = 0; i < count; ++i) h.Masks[i] = r.U32LE();
    h.HasMasks = true;
    h.AlphaDeclared = count == 4 && h.Masks[3] != 0;
    if (h.HeaderSize == 40) h.PaletteStart += size_t(count) * 4;
  } else if (h.HeaderSize >= 56) {
    // V4/V5 headers carry masks even for BI_RGB; only the alpha one matters there.
    r.Skip(12);
    h.Masks[3] = r.U32LE();
    h.AlphaDeclared = h.Masks[3] != 0 && h.BitCount == 32;
  }
  return !r.Failed();
}

bool ValidDepth(const TDibHeader& h) {
  switch (h.Compression) {
    case BI_RGB:
      return h.BitCount == 1 || h.BitCount == 4 || h.BitCount == 8 || h.BitCount == 16 ||
             h.BitCount == 24 || h.BitCount == 32;
    case BI_RLE8:
      return h.BitCount == 8;
    case BI_RLE4:
      return h.BitCount == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      return h.BitCount == 16 || h.BitCount == 32;
    default:
      return false;
  }
}

struct TPalette {
  uint32_t Colors[256] = {};  // B, G, R, 0xFF in memory order, as a little-endian word
  size_t Count = 0;
};

// bitsOffset (0: unknown) bounds the palette too: core headers and some
// writers give fewer entries than the depth allows without saying so.
bool ReadPalette(const uint8_t* dib, size_t size, size_t bitsOffset, const TDibHeader& h,
                 TPalette& palette, size_t& paletteEnd) {
  paletteEnd = h.PaletteStart;
  if (h.BitCount > 8) {
    // Some writers add a palette as a hint even for direct colours; it is skipped.
    paletteEnd += size_t(h.ColorsUsed) * h.PaletteEntrySize;
    return true;
  }
  const size_t declared = h.ColorsUsed ? h.ColorsUsed : size_t(1) << h.BitCount;
  palette.Count = std::min<size_t>(declared, size_t(1) << h.BitCount);
  if (bitsOffset > h.PaletteStart)
    palette.Count = std::min(palette.Count, (bitsOffset - h.PaletteStart) / h.PaletteEntrySize);
  TByteReader r(dib, size);
  r.Seek(h.PaletteStart);
  for (size_t i = 0; i < palette.Count; ++i) {
    const uint32_t b = r.U8(), g = r.U8(), red = r.U8();
    if (h.PaletteEntrySize == 4) r.U8();
    palette.Colors[i] = b | (g << 8) | (red << 16) | 0xFF000000u;
  }
  paletteEnd = h.PaletteStart + std::min<size_t>(declared, 1 << 16) * h.PaletteEntrySize;
  return !r.Failed();
}

void PutColor(uint8_t* p, uint32_t bgra) {
  std::memcpy(p, &bgra, 4);
}

// Indices outside the palette are black, the usual reading of such files.
uint32_t PaletteColor(const TPalette& palette, unsigned index) {
  return index < palette.Count ? palette.Colors[index] : 0xFF000000u;
}

struct TRowTarget {
  TDecodedImage& Out;
  bool TopDown;
  uint8_t* Row(size_t fileRow) const {
    const size_t y = TopDown ? fileRow : size_t(Out.Height) - 1 - fileRow;
    return Out.Pixels.data() + y * size_t(Out.Width) * 4;
  }
};

// Uncompressed rows. Returns whether the image carries alpha of its own.
bool DecodeRows(const uint8_t* bits, size_t stride, const TDibHeader& h, const TPalette& palette,
                const TRowTarget& target) {
  const size_t width = size_t(target.Out.Width);
  const uint32_t defaultMasks16[3] = {0x7C00, 0x03E0, 0x001F};
  const uint32_t defaultMasks32[3] = {0xFF0000, 0xFF00, 0xFF};
  const uint32_t* rgbMasks =
      h.HasMasks ? h.Masks : (h.BitCount == 16 ? defaultMasks16 : defaultMasks32);
  const TMask red(rgbMasks[0]), green(rgbMasks[1]), blue(rgbMasks[2]);
  // Without a declared alpha mask the fourth byte of a 32-bit pixel is alpha
  // when any pixel uses it (checked by the caller).
  const TMask alpha(h.AlphaDeclared                   ? h.Masks[3]
                    : h.BitCount == 32 && !h.HasMasks ? 0xFF000000u
                                                      : 0u);
  bool anyAlpha = false;
  for (size_t fileRow = 0; fileRow < size_t(target.Out.Height); ++fileRow) {
    const uint8_t* src = bits + fileRow * stride;
    uint8_t* dest = target.Row(fileRow);
    for (size_t x = 0; x < width; ++x, dest += 4) {
      switch (h.BitCount) {
        case 1:
          PutColor(dest, PaletteColor(palette, (src[x >> 3] >> (7 - (x & 7))) & 1));
          break;
        case 4:
          PutColor(dest, PaletteColor(palette, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15));
          break;
        case 8:
          PutColor(dest, PaletteColor(palette, src[x]));
          break;
        case 24:
          dest[0] = src[3 * x];
          dest[1] = src[3 * x + 1];
          dest[2] = src[3 * x + 2];
          dest[3] = 0xFF;
          break;
        default: {
          uint32_t v = 0;
          if (h.BitCount == 16) {
            v = uint32_t(src[2 * x]) | (uint32_t(src[2 * x + 1]) << 8);
          } else {
            v = uint32_t(src[4 * x]) | (uint32_t(src[4 * x + 1]) << 8) |
                (uint32_t(src[4 * x + 2]) << 16) | (uint32_t(src[4 * x + 3]) << 24);
          }
          dest[0] = blue.Extract(v);
          dest[1] = green.Extract(v);
          dest[2] = red.Extract(v);
          dest[3] = alpha.Max ? alpha.Extract(v) : 0xFF;
          anyAlpha |= dest[3] != 0;
        }
      }
    }
  }
  return alpha.Max != 0 && (anyAlpha || h.AlphaDeclared);
}

// Run-length coded rows (bottom-up only). Pixels the runs skip stay transparent.
void DecodeRle(const uint8_t* bits, size_t size, const TDibHeader& h, const TPalette& palette,
               const TRowTarget& target) {
  const bool four = h.Compression == BI_RLE4;
  const size_t width = size_t(target.Out.Width), height = size_t(target.Out.Height);
  TByteReader r(bits, size);
  size_t x = 0, y = 0;
  const auto put = [&](unsigned index) {
    if (x < width && y < height) PutColor(target.Row(y) + 4 * x, PaletteColor(palette, index));
    ++x;
  };
  while (y < height && r.Remaining() >= 2) {
    const unsigned count = r.U8(), value = r.U8();
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      x += r.U8();
      y += r.U8();
    } else {
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (bytes > r.Remaining()) break;
      const uint8_t* run = r.Current();
      for (unsigned i = 0; i < value; ++i)
        put(four ? ((i & 1) ? run[i / 2] & 15 : run[i / 2] >> 4) : run[i]);
      r.Skip(bytes + (bytes & 1));
    }
  }
}

// Transparency from the AND mask of an icon entry (bit set: transparent).
void ApplyAndMask(const uint8_t* mask, size_t available, const TRowTarget& target) {
  const size_t width = size_t(target.Out.Width), height = size_t(target.Out.Height);
  const size_t stride = (width + 31) / 32 * 4;
  if (available / stride < height) return;  // no mask: keep the picture opaque
  for (size_t fileRow = 0; fileRow < height; ++fileRow) {
    const uint8_t* src = mask + fileRow * stride;
    uint8_t* dest = target.Row(fileRow);
    for (size_t x = 0; x < width; ++x, dest += 4)
      if ((src[x >> 3] >> (7 - (x & 7))) & 1) std::memset(dest, 0, 4);
  }
}

void MakeOpaque(TDecodedImage& out) {
  for (size_t i = 3; i < out.Pixels.size(); i += 4) out.Pixels[i] = 0xFF;
}

}  // namespace

Status DecodeDib(const uint8_t* dib, size_t size, size_t bitsOffset, bool iconMask,
                 TDecodedImage& out, uint64_t maxPixels) {
  TByteReader r(dib, size);
  TDibHeader h;
  if (!ReadHeader(r, h) || !ValidDepth(h)) return GenericError;
  if (h.Width <= 0 || h.Height == 0 || h.Height == INT32_MIN) return GenericError;
  const bool topDown = h.Height < 0;
  uint64_t height = uint64_t(topDown ? -h.Height : h.Height);
  if (iconMask) height /= 2;
  const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
  if (rle && topDown) return GenericError;
  if (const Status s = CheckDecodedSize(uint64_t(h.Width), height, maxPixels); s != Ok) return s;

  TPalette palette;
  size_t paletteEnd = 0;
  if (!ReadPalette(dib, size, bitsOffset, h, palette, paletteEnd)) return GenericError;
  const size_t start = bitsOffset ? bitsOffset : paletteEnd;
  if (start >= size) return GenericError;
  const uint8_t* bits = dib + start;
  const size_t available = size - start;
  const uint64_t stride = (uint64_t(h.Width) * h.BitCount + 31) / 32 * 4;
  if (!rle && available / stride < height) return GenericError;  // truncated

  if (const Status s = PreparePixels(out, uint64_t(h.Width), height, maxPixels); s != Ok) return s;
  const TRowTarget target{out, topDown};
  if (rle) {
    DecodeRle(bits, available, h, palette, target);
    return Ok;
  }
  const bool hasAlpha = DecodeRows(bits, size_t(stride), h, palette, target);
  if (hasAlpha) return Ok;
  MakeOpaque(out);
  if (iconMask) {
    const size_t colorBytes = size_t(stride * height);
    ApplyAndMask(bits + colorBytes, available - colorBytes, target);
  }
  return Ok;
}

namespace {

Status DecodeBmp(const uint8_t* data, size_t size, TDecodedImage& out, uint64_t maxPixels) {
  TByteReader r(data, size);
  r.Skip(10);
  const uint32_t bitsOffset = r.U32LE();
  const uint32_t headerSize = r.U32LE();
  if (r.Failed()) return GenericError;
  // A bits offset that points into the headers is wrong; the bits then follow
  // the palette, where every writer puts them.
  const bool offsetUsable = bitsOffset >= FileHeaderSize + uint64_t(headerSize);
  return DecodeDib(data + FileHeaderSize, size - FileHeaderSize,
                   offsetUsable ? bitsOffset - FileHeaderSize : 0, false, out, maxPixels);
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// 32-bit BI_BITFIELDS with an explicit alpha mask in a V4 header, rows bottom-up.
Status EncodeBmp(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                 std::vector<uint8_t>& out) {
  const uint64_t imageBytes = uint64_t(width) * uint64_t(height) * 4;
  const uint64_t fileBytes = FileHeaderSize + V4HeaderSize + imageBytes;
  if (fileBytes > 0xFFFFFFFFu) return ValueOverflow;
  out.reserve(out.size() + size_t(fileBytes));
  out.push_back('B');
  out.push_back('M');
  PutU32(out, uint32_t(fileBytes));
  PutU32(out, 0);
  PutU32(out, uint32_t(FileHeaderSize + V4HeaderSize));
  PutU32(out, uint32_t(V4HeaderSize));
  PutU32(out, uint32_t(width));
  PutU32(out, uint32_t(height));
  PutU16(out, 1);
  PutU16(out, 32);
  PutU32(out, BI_BITFIELDS);
  PutU32(out, uint32_t(imageBytes));
  PutU32(out, PixelsPerMeter);
  PutU32(out, PixelsPerMeter);
  PutU32(out, 0);
  PutU32(out, 0);
  for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) PutU32(out, mask);
  PutU32(out, LCS_sRGB);
  out.insert(out.end(), 36 + 12, 0);  // end points and gamma, unused with sRGB
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* row = SourceRow(bgra, stride, y);
    out.insert(out.end(), row, row + size_t(width) * 4);
  }
  return Ok;
}

}  // namespace

TCodecEntry BmpCodec() {
  return {{ClsidBmpCodec, ImageFormatBMP, "Built-in BMP Codec", "BMP", "*.BMP;*.DIB;*.RLE",
           "image/bmp"},
          SniffBmp,
          DecodeBmp,
          EncodeBmp};
}

}  // namespace vitrel
