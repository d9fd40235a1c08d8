// Fuzz target: the WebP decoder.
#include "codecs/DecodeFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vitrel::fuzz::DecodeWithMagic(data, size, {{0, "RIFF", 4}, {8, "WEBP", 4}});
}
