// TPopupMenu: a menu shown at a screen point, as a control's context menu
// (its PopupMenu with AutoPopup) or by Popup. The window manager's popup menu
// shows the visible entries (the widgetset draws it natively; the headless
// desktop answers it from a script); the chosen entry's OnClick fires.
#pragma once

#include "platform/controls/Menu.h"
#include "platform/framework/Types.h"

namespace vitrel {

class TPopupMenu : public TMenu {
  VITREL_CLASS(TPopupMenu, TMenu)

  explicit TPopupMenu(TComponent* AOwner);

  static void Publish(TPublisher<TPopupMenu>& p);

  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The component the menu was last shown for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  TPoint PopupPoint() const { return FPopupPoint; }

  // Fires OnPopup, shows the visible entries with their top-left corner at
  // the screen point until the user chooses one or dismisses the menu, then
  // clicks the chosen entry.
  virtual void Popup(int32_t X, int32_t Y);

  TNotifyEvent OnPopup;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint;
};

}  // namespace vitrel
