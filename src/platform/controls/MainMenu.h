// TMainMenu: the menu bar of a form (the form's Menu). Its entries are read,
// written and follow their actions like any menu's; the bar itself is not
// drawn yet: a form shows its client area only.
#pragma once

#include "platform/controls/Menu.h"

namespace vitrel {

class TCustomImageList;

class TMainMenu : public TMenu {
  VITREL_CLASS(TMainMenu, TMenu)

  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  static void Publish(TPublisher<TMainMenu>& p);

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool AutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool Value) { FAutoMerge = Value; }

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomImageList* FImages = nullptr;
  bool FAutoMerge = false;
};

}  // namespace vitrel
