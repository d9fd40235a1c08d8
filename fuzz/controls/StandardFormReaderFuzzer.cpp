// Reads arbitrary bytes as an ordinary form, binary or text, with every
// standard control kind registered (pictures, glyphs, list view rows, lines,
// image lists), shows it on the headless desktop and writes it back. A form
// that reads must write back and read again to the same bytes; anything but a
// framework exception is a finding.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "forms/AsReadFromBinary.h"
#include "platform/controls/Form.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/FormText.h"
#include "platform/framework/Stream.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace {

using namespace vitrel;

// Handles what is queued, but never more than a long fade needs, and drops
// the rest: a finding is a crash, not a slow skin.
void Settle() {
  MSG msg;
  for (int n = 0; n < 4000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

std::vector<uint8_t> Write(TComponent* root) {
  TMemoryStream out;
  WriteComponent(out, root, sofBinary);
  return out.Bytes();
}

std::unique_ptr<TComponent> Read(const std::vector<uint8_t>& bytes) {
  TMemoryStream in(bytes);
  std::unique_ptr<TComponent> root(ReadRootComponent(in));
  Settle();
  return root;
}

void ReadShowWrite(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<TComponent> root;
  try {
    root = Read(bytes);
    if (auto* form = dynamic_cast<TForm*>(root.get())) {
      form->Show();
      Settle();
    }
  } catch (const Exception&) {
    Settle();
    return;  // refused cleanly
  }
  const std::vector<uint8_t> first = Write(root.get());
  root.reset();
  Settle();
  std::unique_ptr<TComponent> again = Read(first);
  if (Write(again.get()) != first) std::abort();
  again.reset();
  Settle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SelectWidgetset("headless");
    headless::Desktop::Current().SetScreens({{Rect(0, 0, 800, 600), Rect(0, 0, 800, 570), true}});
    RegisterStandardControls();
    return true;
  }();
  (void)ready;
  // Either format: the reader tells them apart. A text form's 8-bit strings
  // come back from the binary form as their Latin-1 reading, so the round
  // trip starts from that.
  std::vector<uint8_t> bytes(data, data + size);
  try {
    const std::string text = WriteTextForm(fuzz::AsReadFromBinary(
        ReadTextForm(std::string_view(reinterpret_cast<const char*>(data), size))));
    bytes.assign(text.begin(), text.end());
  } catch (const Exception&) {
  }
  ReadShowWrite(bytes);
  return 0;
}
