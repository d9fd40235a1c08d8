// Little- and big-endian reads from a bounded byte range. Reads past the end
// yield 0 and set Failed, so parsers check once after a group of reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vitrel {

// A cursor moves through memory that the caller owns and must keep alive, since the reader stores
// just the pointer. Each multi-byte read checks Remaining first, then builds its value from single
// bytes, so neither alignment nor host byte order matters. A read that does not fit goes through
// Fail, which parks the cursor at the end, so further reads fail too until a Seek moves back. The
// failure flag is never cleared, even by such a Seek.
class TByteReader {
 public:
  TByteReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  size_t Position() const { return FPos; }
  size_t Size() const { return FSize; }
  size_t Remaining() const { return FPos <= FSize ? FSize - FPos : 0; }
  bool Failed() const { return FFailed; }
  const uint8_t* Current() const { return FData + FPos; }

  void Seek(size_t pos) {
    if (pos > FSize) {
      FFailed = true;
      FPos = FSize;
    } else {
      FPos = pos;
    }
  }
  void Skip(size_t n) {
    if (n > Remaining()) {
      // FSize + 1 lies past the end, so Seek takes its failure branch. Testing n against Remaining
      // avoids an overflow in FPos + n.
      Seek(FSize + 1);
    } else {
      FPos += n;
    }
  }

  uint8_t U8() { return Remaining() >= 1 ? FData[FPos++] : Fail<uint8_t>(); }
  uint16_t U16LE() {
    if (Remaining() < 2) return Fail<uint16_t>();
    const uint16_t v = static_cast<uint16_t>(FData[FPos] | (FData[FPos + 1] << 8));
    FPos += 2;
    return v;
  }
  uint32_t U32LE() {
    if (Remaining() < 4) return Fail<uint32_t>();
    const uint32_t v = uint32_t(FData[FPos]) | (uint32_t(FData[FPos + 1]) << 8) |
                       (uint32_t(FData[FPos + 2]) << 16) | (uint32_t(FData[FPos + 3]) << 24);
    FPos += 4;
    return v;
  }
  int32_t I32LE() { return static_cast<int32_t>(U32LE()); }
  uint32_t U32BE() {
    if (Remaining() < 4) return Fail<uint32_t>();
    const uint32_t v = (uint32_t(FData[FPos]) << 24) | (uint32_t(FData[FPos + 1]) << 16) |
                       (uint32_t(FData[FPos + 2]) << 8) | uint32_t(FData[FPos + 3]);
    FPos += 4;
    return v;
  }

 private:
  template <typename T>
  T Fail() {
    FFailed = true;
    FPos = FSize;
    return T(0);
  }

  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
  bool FFailed = false;
};

}  // namespace vitrel
