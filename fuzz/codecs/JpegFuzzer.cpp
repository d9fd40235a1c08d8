// Fuzz target: the JPEG decoder.
#include "codecs/DecodeFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vitrel::fuzz::DecodeWithMagic(data, size, {{0, "\xFF\xD8\xFF", 3}});
}
