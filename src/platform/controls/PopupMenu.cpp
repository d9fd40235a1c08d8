#include "platform/controls/PopupMenu.h"

#include <vector>

#include "platform/controls/Application.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Unicode.h"
#include "platform/windows/Menu.h"

namespace vitrel {

namespace {

// The window manager's menu of an entry's visible sub-entries; an entry that
// can be chosen gets the command (its position in Commands) + 1.
HMENU BuildMenu(const TMenuItem* Parent, std::vector<TMenuItem*>& Commands) {
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < Parent->Count(); ++i) {
    TMenuItem* item = Parent->Items(i);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::u16string text = Utf8ToUtf16(item->Caption());
    UINT flags = MF_STRING;
    if (!item->Enabled()) flags |= MF_GRAYED;
    if (item->Checked()) flags |= MF_CHECKED;
    if (item->Count() > 0) {
      // The submenu shares Commands, so numbers stay unique across levels. For Open, Recent with A
      // and B, then Exit, the commands are Open 1, A 2, B 3 and Exit 4; Recent itself gets none.
      HMENU sub = BuildMenu(item, Commands);
      AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
      continue;
    }
    Commands.push_back(item);
    // The size after the push is the position plus one, which keeps 0 free for a dismissed menu.
    AppendMenuW(menu, flags, Commands.size(), text.c_str());
  }
  return menu;
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Publish(TPublisher<TPopupMenu>& p) {
  p.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
      .Event("OnPopup", &TPopupMenu::OnPopup);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (FPopupComponent == Value) return;
  FPopupComponent = Value;
  // Asks to be told when the component is destroyed, so that Notification can drop the pointer.
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  FPopupPoint = {X, Y};
  // The entries show their actions' state as it is now.
  Items()->InitiateActions();
  OnPopup(this);
  std::vector<TMenuItem*> commands;
  HMENU menu = BuildMenu(Items(), commands);
  const UINT_PTR chosen = static_cast<UINT_PTR>(TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, X, Y, 0, Application->Handle(), nullptr));
  DestroyMenu(menu);
  // The entry is clicked after the menu is gone: its handler may show it again.
  if (chosen > 0 && chosen <= commands.size()) commands[chosen - 1]->Click();
}

}  // namespace vitrel
