// Arbitrary bytes opened in the form designer (fixture classes). A form that
// opens must save to exactly its own bytes; after a change the saved bytes
// must read back as the designed form, and undoing the change must give the
// original bytes again. Anything else, or any error but a refusal to open, is
// a finding.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/platform/framework/FixtureForm.h"
#include "platform/design/DesignRegistry.h"
#include "platform/design/FormDesigner.h"
#include "platform/framework/Filer.h"

namespace {

using namespace vitrel;

TFormObject Written(TComponent* root) {
  TWriter writer;
  return writer.WriteRootComponent(root);
}

// Every property whose text the designer can change, tried until one takes.
bool ChangeSomething(TFormDesigner& designer) {
  std::vector<TComponent*> all{designer.GetRoot()};
  for (TComponent* c : designer.GetRoot()->ComponentList()) all.push_back(c);
  for (TComponent* c : all)
    for (const char* name : {"Tag", "Left", "Caption"}) {
      auto editor = DesignRegistry().GetPropertyEditor({c}, name, &designer);
      if (!editor) continue;
      const std::string before = editor->GetValue();
      try {
        editor->SetValue(name[0] == 'C' ? before + "x" : before == "7" ? "8" : "7");
      } catch (const Exception&) {
        continue;
      }
      if (designer.CanUndo()) return true;
    }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (fixture::RegisterFixtureClasses(), true);
  (void)registered;
  TFormDesignerOpen open =
      TFormDesigner::FromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.dfm");
  if (!open) return 0;
  TFormDesigner& designer = *open.Designer;
  const std::vector<uint8_t> input(data, data + size);
  if (designer.SavedBytes() != input) std::abort();
  if (!ChangeSomething(designer)) return 0;
  const std::vector<uint8_t> saved = designer.SavedBytes();
  TFormDesignerOpen again = TFormDesigner::FromText(std::string(saved.begin(), saved.end()));
  if (!again) std::abort();
  TFormObject live = Written(designer.GetRoot());
  TFormObject reread = Written(again.Designer->GetRoot());
  if (!FormObjectsEqual(live, reread)) std::abort();
  designer.Undo();
  if (designer.SavedBytes() != input) std::abort();
  return 0;
}
