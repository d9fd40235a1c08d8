// Fuzz target: the TIFF decoder (both byte orders are in the seeds, so the
// signature is left to the input).
#include "codecs/DecodeFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vitrel::fuzz::DecodeWithMagic(data, size, {});
}
