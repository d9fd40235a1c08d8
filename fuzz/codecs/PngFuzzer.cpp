// Fuzz target: the PNG decoder.
#include "codecs/DecodeFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vitrel::fuzz::DecodeWithMagic(data, size, {{0, "\x89PNG\r\n\x1a\n", 8}});
}
