// Small writers of PNG, BMP and ICO files byte by byte, independent of the
// codecs under test, for layouts other tools do not easily produce.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vitrel::testing {

using TBytes = std::vector<uint8_t>;

inline void Le16(TBytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Le32(TBytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}
inline void Be32(TBytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

inline uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// zlib stream of stored (uncompressed) deflate blocks.
inline TBytes ZlibStored(const TBytes& raw) {
  TBytes z = {0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    Le16(z, uint32_t(n));
    Le16(z, uint32_t(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  return z;
}

inline void PngChunk(TBytes& png, const char* type, const TBytes& data) {
  Be32(png, uint32_t(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Be32(png, Crc32(png.data() + start, png.size() - start));
}

// A PNG of the given header; `rows` are the filtered scanlines (filter byte
// first); `chunks` go between IHDR and IDAT.
inline TBytes MakePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, const TBytes& rows,
                      const std::vector<std::pair<const char*, TBytes>>& chunks = {}) {
  TBytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  TBytes ihdr;
  Be32(ihdr, w);
  Be32(ihdr, h);
  ihdr.insert(ihdr.end(), {depth, colorType, 0, 0, 0});
  PngChunk(png, "IHDR", ihdr);
  for (const auto& [type, data] : chunks) PngChunk(png, type, data);
  PngChunk(png, "IDAT", ZlibStored(rows));
  PngChunk(png, "IEND", {});
  return png;
}

struct TDibSpec {
  int32_t Width = 0;
  int32_t Height = 0;  // negative: top-down
  uint16_t BitCount = 0;
  uint32_t Compression = 0;
  uint32_t HeaderSize = 40;       // 12, 40 or 108
  std::vector<uint32_t> Masks;    // after a 40-byte header, or in a 108-byte one
  std::vector<uint32_t> Palette;  // 0x00RRGGBB
  TBytes Bits;                    // pixel bits as stored (and an AND mask for icons)
};

inline TBytes MakeDib(const TDibSpec& s) {
  TBytes d;
  Le32(d, s.HeaderSize);
  if (s.HeaderSize == 12) {
    Le16(d, uint32_t(s.Width));
    Le16(d, uint32_t(s.Height));
    Le16(d, 1);
    Le16(d, s.BitCount);
  } else {
    Le32(d, uint32_t(s.Width));
    Le32(d, uint32_t(s.Height));
    Le16(d, 1);
    Le16(d, s.BitCount);
    Le32(d, s.Compression);
    Le32(d, uint32_t(s.Bits.size()));
    Le32(d, 2835);
    Le32(d, 2835);
    Le32(d, uint32_t(s.Palette.size()));
    Le32(d, 0);
    for (uint32_t m : s.Masks) Le32(d, m);
    if (s.HeaderSize == 108) {
      for (size_t i = s.Masks.size(); i < 4; ++i) Le32(d, 0);
      d.resize(108, 0);
    }
  }
  for (uint32_t c : s.Palette) {
    d.push_back(uint8_t(c));
    d.push_back(uint8_t(c >> 8));
    d.push_back(uint8_t(c >> 16));
    if (s.HeaderSize != 12) d.push_back(0);
  }
  d.insert(d.end(), s.Bits.begin(), s.Bits.end());
  return d;
}

inline TBytes MakeBmp(const TDibSpec& s) {
  const TBytes dib = MakeDib(s);
  TBytes b = {'B', 'M'};
  Le32(b, uint32_t(14 + dib.size()));
  Le32(b, 0);
  Le32(b, uint32_t(14 + dib.size() - s.Bits.size()));
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// An icon file with one entry per image; each is {width, height, bit count, data}.
struct TIconImage {
  uint8_t Width, Height;
  uint16_t BitCount;
  TBytes Data;
};

inline TBytes MakeIco(const std::vector<TIconImage>& images) {
  TBytes f;
  Le16(f, 0);
  Le16(f, 1);
  Le16(f, uint32_t(images.size()));
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (const TIconImage& img : images) {
    f.insert(f.end(), {img.Width, img.Height, 0, 0});
    Le16(f, 1);
    Le16(f, img.BitCount);
    Le32(f, uint32_t(img.Data.size()));
    Le32(f, offset);
    offset += uint32_t(img.Data.size());
  }
  for (const TIconImage& img : images) f.insert(f.end(), img.Data.begin(), img.Data.end());
  return f;
}

}  // namespace vitrel::testing
