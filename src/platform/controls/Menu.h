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
  // The entry with this shortcut, brought up to date with its action, is
  // chosen when it is then enabled and visible: true. False when there is
  // none or it may not be chosen.
  bool IsShortCut(uint16_t ShortCut);

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

 private:
  TMenuItem* FItems;
};

}  // namespace vitrel
