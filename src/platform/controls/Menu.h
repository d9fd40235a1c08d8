// TMenu: the base of menus; its Items is the invisible root entry whose
// sub-entries are the menu's entries.
#pragma once

#include "platform/controls/MenuItem.h"

namespace vitrel {

class TMenu : public TComponent {
  VITREL_CLASS(TMenu, TComponent)

  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  TMenuItem* Items() const { return FItems; }

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

 private:
  TMenuItem* FItems;
};

}  // namespace vitrel
