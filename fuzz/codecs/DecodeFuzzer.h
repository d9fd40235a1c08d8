// The body shared by the decoder fuzz targets: the input gets the format's
// signature written over its first bytes (so mutations explore that decoder
// rather than the sniffing), is decoded at the system's own bitmap limits
// (so that a small input allocating a huge picture shows up as a memory
// finding), and the result must satisfy the decoder's promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/graphics/codecs/Codec.h"

namespace vitrel::fuzz {

struct TMagic {
  size_t Offset;
  const char* Bytes;
  size_t Size;
};

inline int DecodeWithMagic(const uint8_t* data, size_t size, std::initializer_list<TMagic> magic) {
  std::vector<uint8_t> input(data, data + size);
  for (const TMagic& m : magic)
    if (m.Offset + m.Size <= input.size()) std::memcpy(input.data() + m.Offset, m.Bytes, m.Size);
  // A copy of exactly the input's size: reads past it are caught by the sanitizer.
  TDecodedImage out;
  const Status s = DecodeImage(input.data(), input.size(), out);
  if (s == Ok) {
    if (out.Width <= 0 || out.Height <= 0) __builtin_trap();
    if (!WithinBitmapLimits(out.Width, out.Height)) __builtin_trap();
    if (out.Pixels.size() != size_t(out.Width) * size_t(out.Height) * 4) __builtin_trap();
  } else {
    if (!out.Pixels.empty() || out.Width != 0 || out.Height != 0) __builtin_trap();
    if (s != GenericError && s != ValueOverflow && s != UnknownImageFormat && s != OutOfMemory)
      __builtin_trap();
  }
  return 0;
}

}  // namespace vitrel::fuzz
