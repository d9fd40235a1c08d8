// TPopupMenu: a menu shown at a screen point, as a control's context menu
// (its PopupMenu with AutoPopup) or by Popup. The entries are shown in a
// top-level menu window of the window manager that takes the mouse until an
// entry is chosen (its OnClick fires) or the user clicks elsewhere.
#pragma once

#include <memory>

#include "platform/controls/Menu.h"
#include "platform/framework/Types.h"
#include "platform/windows/Handles.h"

namespace vitrel {

class TPopupMenuWindow;

class TPopupMenu : public TMenu {
  VITREL_CLASS(TPopupMenu, TMenu)

  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  static void Publish(TPublisher<TPopupMenu>& p);

  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The component the menu was last shown for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  TPoint PopupPoint() const { return FPopupPoint; }

  // Fires OnPopup, then shows the visible entries with their top-left corner
  // at the screen point (moved into the work area when it would leave it).
  virtual void Popup(int32_t X, int32_t Y);
  // Closes the menu window without choosing.
  void ClosePopup();

  // The menu window while the menu is shown, else null, and the screen
  // rectangle of the shown entry for Items()->Items(Index) (empty when it is
  // not shown).
  HWND PopupWindow() const;
  TRect ItemRect(int Index) const;

  TNotifyEvent OnPopup;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TPopupMenuWindow;
  void Choose(TMenuItem* Item);

  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint;
  std::unique_ptr<TPopupMenuWindow> FWindow;
};

}  // namespace vitrel
