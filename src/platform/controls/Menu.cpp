/*
 * Holds a menu's root entry and turns a shortcut into a click on the entry that has it.
 */
#include "platform/controls/Menu.h"

namespace vitrel {

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  // The entries go before the menu they belong to.
  delete FItems;
}

bool TMenu::IsShortCut(uint16_t ShortCut) {
  TMenuItem* item = FItems->FindShortCut(ShortCut);
  if (!item) return false;
  // Updating comes before the checks, since the action may change Enabled or Visible.
  item->InitiateActions();
  if (!item->Enabled() || !item->Visible()) return false;
  item->Click();
  return true;
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  FItems->GetChildren(Proc, Root);
}

}  // namespace vitrel
