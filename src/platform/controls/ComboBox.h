// TComboBox: a text with a list to pick it from. csDropDownList and the
// owner-drawn styles only pick; csDropDown and csSimple also take typed text.
// The arrows move through the list without opening it; a click on the
// button, F4 or Alt+Down drop the list down over the form below the box,
// where a click picks an entry and Escape closes it. The owner-drawn styles
// draw the entries (and the box's face, with odComboBoxEdit) through
// OnDrawItem; csOwnerDrawVariable asks OnMeasureItem for each entry's height.
#pragma once

#include <memory>

#include "platform/controls/ListBox.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/Strings.h"

namespace vitrel {

enum TComboBoxStyle : uint8_t {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable,
};
extern const TEnumType ComboBoxStyleType;

class TComboBox : public TWinControl {
  VITREL_CLASS(TComboBox, TWinControl)

  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  static void Publish(TPublisher<TComboBox>& p);

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // -1 for none; raises EListError "List index out of bounds (%d)" for
  // another value outside the entries. Picking an entry sets Text.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value < 1 ? 1 : Value; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value) { FItemHeight = Value < 1 ? 1 : Value; }
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool Value) { FItems->SetSorted(Value); }
  bool DroppedDown() const { return FList != nullptr; }
  void SetDroppedDown(bool Value);
  // The list shown while dropped down (null otherwise).
  TListBox* DropDownList() const { return FList; }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  void NativeAction(const TNativeAction& Action) override;
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  LRESULT WantKeys() override;
  void DoEnter() override;
  void DoExit() override;

 private:
  bool Editable() const { return FStyle == csDropDown || FStyle == csSimple; }
  bool OwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  // Picks an entry as the user does: Text, OnChange, OnSelect.
  void UserPick(int Index);
  // Takes a text the user typed: the entry it names (or none), OnChange.
  void UserTyped(const std::string& Value);
  void ItemsChanged();
  void ListPicked();

  std::unique_ptr<TStringList> FItems;
  TListBox* FList = nullptr;
  // A closed list, freed once its own click handler has returned. Both
  // lists are owned by the box, so that whichever goes first tells it.
  TListBox* FClosedList = nullptr;
  int FItemIndex = -1;
  int FPendingIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  int FItemHeight = 16;
};

}  // namespace vitrel
