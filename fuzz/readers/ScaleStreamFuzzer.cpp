// Arbitrary bytes as the stored form of a TScale: eight bytes read exactly
// (any float, NaN and infinities included) and saved back bit for bit;
// fewer raise the framework's read error.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "imaging/ValueClasses.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vitrel;
  TMemoryStream in(std::vector<uint8_t>(data, data + size));
  TScale scale;
  try {
    scale.LoadFromStream(in);
  } catch (const EReadError&) {
    if (size >= 8) std::abort();
    return 0;
  }
  if (size < 8 || in.Position() != 8) std::abort();
  TMemoryStream out;
  scale.SaveToStream(out);
  if (out.Bytes().size() != 8 || std::memcmp(out.Bytes().data(), data, 8) != 0) std::abort();
  return 0;
}
