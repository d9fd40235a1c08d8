// Reads arbitrary bytes as a binary and as a text form into the fixture form
// classes. A form that reads must write back and read again to the same bytes;
// anything but a clean read error is a finding.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "../../tests/platform/framework/FixtureForm.h"
#include "forms/AsReadFromBinary.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/FormText.h"

namespace {

using namespace vitrel;

std::vector<uint8_t> Write(TComponent* root) {
  TMemoryStream out;
  WriteComponent(out, root, sofBinary);
  return out.Bytes();
}

void ReadTree(const TFormObject& form) {
  TComponent owner(nullptr);
  TReader reader;
  TComponent* root = nullptr;
  try {
    root = reader.ReadRootComponent(form, nullptr, &owner);
  } catch (const EReadError&) {
    if (owner.ComponentCount() != 0) std::abort();  // a failed read left something behind
    return;
  }
  // Reading what was written gives the same bytes again.
  const std::vector<uint8_t> first = Write(root);
  TMemoryStream in(first);
  std::unique_ptr<TComponent> again(ReadRootComponent(in));
  if (Write(again.get()) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (fixture::RegisterFixtureClasses(), true);
  (void)registered;
  try {
    ReadTree(ReadBinaryForm(data, size));
  } catch (const EReadError&) {
  }
  try {
    // Written and read back as binary, 8-bit strings turn into their Latin-1
    // reading; the tree starts as that, so that the round trip can be exact.
    ReadTree(fuzz::AsReadFromBinary(
        ReadTextForm(std::string_view(reinterpret_cast<const char*>(data), size))));
  } catch (const EReadError&) {
  } catch (const EWriteError&) {
    // Text can hold values the binary writer refuses (an over-long name).
  }
  fixture::LoadedLog().clear();
  return 0;
}
