/*
 * Gives component editors a base whose verbs do nothing, and a default whose Edit picks one event
 * property and hands it to the property editor the design registry makes for it.
 */
#include "platform/design/ComponentEditor.h"

#include "platform/design/DesignRegistry.h"
#include "platform/design/StandardProperties.h"
#include "platform/framework/Component.h"

namespace vitrel {

TComponentEditor::TComponentEditor(TComponent* AComponent, IDesigner* ADesigner)
    : FComponent(AComponent), FDesigner(ADesigner) {}

std::string TComponentEditor::GetVerb(int) const {
  return {};
}

void TComponentEditor::ExecuteVerb(int) {}

void TDefaultEditor::Edit() {
  const TPropertyTable& table = PublishedProperties(Component());
  const TPropInfo* event = nullptr;
  for (const char* name : {"OnCreate", "OnChange", "OnClick"}) {
    const TPropInfo* p = table.Find(name);
    if (p && p->Kind == tkMethod) {
      event = p;
      break;
    }
  }
  // Runs over the whole table, but the !event test keeps a named choice, or else the first event
  // in table order.
  for (const TPropInfo& p : table.Properties())
    if (!event && p.Kind == tkMethod) event = &p;
  if (!event) return;
  auto editor = DesignRegistry().GetPropertyEditor({Component()}, event->Name, Designer());
  if (editor) editor->Edit();
}

}  // namespace vitrel
