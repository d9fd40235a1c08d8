// Arbitrary bytes registered as the form resource of an application's form
// class, which is then made as an application makes it (the form's
// constructor reads the resource over itself): a resource that reads gives a
// form that shows, composes and goes; one that does not raises a framework
// exception and leaves no window behind.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "controls/LayerClasses.h"
#include "platform/controls/Form.h"
#include "platform/controls/FormResources.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Exceptions.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace {

using namespace vitrel;

class TFuzzForm : public TForm {
  VITREL_CLASS(TFuzzForm, TForm)
  using TForm::TForm;
};

// What loading queued, but never more than a long fade needs.
void Settle() {
  MSG msg;
  for (int n = 0; n < 4000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SelectWidgetset("headless");
    RegisterClasses<TForm, TFuzzForm>();
    RegisterLayerClasses();
    return true;
  }();
  (void)ready;
  RegisterFormResource("TFuzzForm", std::vector<uint8_t>(data, data + size));
  TFuzzForm* form = nullptr;
  try {
    form = new TFuzzForm(nullptr);
  } catch (const Exception&) {
    Settle();
    return 0;
  }
  form->Show();
  Settle();
  delete form;
  Settle();
  return 0;
}
