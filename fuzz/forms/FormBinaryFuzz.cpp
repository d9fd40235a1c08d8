// Arbitrary bytes as a binary form. A form that reads must write, read back
// the same, and, when the text form can hold it, go through text and back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framework/Exceptions.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormText.h"

using namespace vitrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFormObject tree;
  try {
    tree = ReadBinaryForm(data, size);
  } catch (const EReadError&) {
    return 0;
  }
  const std::vector<uint8_t> bytes = WriteBinaryForm(tree);
  const TFormObject again = ReadBinaryForm(bytes.data(), bytes.size());
  if (!FormObjectsEqual(tree, again)) std::abort();
  if (WriteBinaryForm(again) != bytes) std::abort();

  std::string text;
  try {
    text = WriteTextForm(tree);
  } catch (const EWriteError&) {
    return 0;
  }
  // The text is the tree with the value types the text form implies; from
  // there on, text and binary agree exactly.
  const TFormObject fromText = ReadTextForm(text);
  if (WriteTextForm(fromText) != text) std::abort();
  const std::vector<uint8_t> canonical = WriteBinaryForm(fromText);
  if (!FormObjectsEqual(ReadBinaryForm(canonical.data(), canonical.size()), fromText)) std::abort();
  return 0;
}
