// Arbitrary bytes as a text form. A form that parses must write as text and
// as binary, and both must read back to the same tree (through binary, its
// 8-bit strings as the binary reader takes them).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/AsReadFromBinary.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormText.h"

using namespace vitrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TFormObject tree;
  try {
    tree = ReadTextForm(input);
  } catch (const EParserError&) {
    return 0;
  }
  const std::string text = WriteTextForm(tree);
  const TFormObject again = ReadTextForm(text);
  if (!FormObjectsEqual(tree, again)) std::abort();
  if (WriteTextForm(again) != text) std::abort();

  const std::vector<uint8_t> bytes = WriteBinaryForm(tree);
  const TFormObject fromBinary = ReadBinaryForm(bytes.data(), bytes.size());
  const TFormObject expected = fuzz::AsReadFromBinary(tree);
  if (!FormObjectsEqual(expected, fromBinary)) std::abort();
  if (WriteTextForm(fromBinary) != WriteTextForm(expected)) std::abort();
  return 0;
}
