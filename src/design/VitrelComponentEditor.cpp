/*
 * Supplies a two-entry context menu whose texts come from the build setting and a literal.
 */
#include "design/VitrelComponentEditor.h"

#include "platform/design/Designer.h"

#ifndef VITREL_HOMEPAGE_URL
#error "VITREL_HOMEPAGE_URL comes from the project's HOMEPAGE_URL"
#endif

namespace vitrel {

const char* VitrelHomePage() {
  return VITREL_HOMEPAGE_URL;
}

int TVitrelComponentEditor::GetVerbCount() const {
  return 2;
}

std::string TVitrelComponentEditor::GetVerb(int Index) const {
  switch (Index) {
    case 0:
      return VitrelHomePage();
    case 1:
      return "Version 3.1";
    default:
      return {};
  }
}

void TVitrelComponentEditor::ExecuteVerb(int Index) {
  TDefaultEditor::ExecuteVerb(Index);
  // Runs for either entry, whatever Index is; without a designer there is no form to mark.
  if (Designer()) Designer()->Modified();
}

}  // namespace vitrel
