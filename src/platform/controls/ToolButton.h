// TToolButton: a button of a tool bar, which places it. It shows the image
// ImageIndex of the tool bar's Images (or of its action), a check button
// stays down until clicked again (Grouped ones as a group), a drop-down
// button pops its DropdownMenu up below itself from its arrow part (or the
// whole button when it has no OnClick and no action), and separators and
// dividers leave a gap.
#pragma once

#include <memory>

#include "platform/controls/ActionLink.h"
#include "platform/controls/GraphicControl.h"

namespace vitrel {

class TPopupMenu;
class TToolBar;

enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
extern const TEnumType ToolButtonStyleType;

class TToolButton : public TGraphicControl {
  VITREL_CLASS(TToolButton, TGraphicControl)

  explicit TToolButton(TComponent* AOwner);
  static void Publish(TPublisher<TToolButton>& p);

  TToolBar* ToolBar() const;
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool Value) { FGrouped = Value; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* Value);
  bool Pressed() const { return FPressed; }
  // Where a click opens the drop-down menu instead of clicking.
  TRect DropDownRect() const;

  // Pops the drop-down menu up below the button; false without one.
  bool CheckMenuDropdown();

  void Click() override;
  void SetParent(TWinControl* AParent) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
  std::unique_ptr<TControlActionLink> CreateActionLink() override;

 private:
  friend class TToolButtonActionLink;
  void RequestAlign();
  bool IsImageIndexStored() const;

  int32_t FImageIndex = -1;
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  bool FPressed = false;
  bool FMouseInControl = false;
  TPopupMenu* FDropdownMenu = nullptr;
};

}  // namespace vitrel
