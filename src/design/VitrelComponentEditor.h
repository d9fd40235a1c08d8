// The context menu of every Vitrel component on the designed form: two
// informational entries, the product's home page and its version.
#pragma once

#include <string>

#include "platform/design/ComponentEditor.h"

namespace vitrel {

class TVitrelComponentEditor : public TDefaultEditor {
  VITREL_CLASS(TVitrelComponentEditor, TDefaultEditor)
  using TDefaultEditor::TDefaultEditor;

  int GetVerbCount() const override;
  std::string GetVerb(int Index) const override;
  // Only marks the form as modified.
  void ExecuteVerb(int Index) override;
};

// The product's home page, as the build was configured with it.
const char* VitrelHomePage();

}  // namespace vitrel
