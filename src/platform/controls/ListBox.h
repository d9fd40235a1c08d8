// TListBox: a list of lines, each with an object, one or (MultiSelect) many
// of them selected. The mouse selects the line under it (Control toggles,
// Shift extends from the anchor), the arrows, Home, End and the page keys
// move the current line, the wheel scrolls. Owner-drawn styles draw the lines
// through OnDrawItem; lbOwnerDrawVariable asks OnMeasureItem for each line's
// height. Items.BeginUpdate / EndUpdate repaint once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/controls/ScrollBarTracking.h"
#include "platform/controls/BorderStyle.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/Strings.h"

namespace vitrel {

enum TListBoxStyle : uint8_t {
  lbStandard,
  lbOwnerDrawFixed,
  lbOwnerDrawVariable,
  lbVirtual,
  lbVirtualOwnerDraw,
};
extern const TEnumType ListBoxStyleType;

enum TOwnerDrawStateItem : uint8_t {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit,
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent =
    TEvent<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TEvent<void(TWinControl* Control, int Index, int& Height)>;

class TListBox : public TWinControl {
  VITREL_CLASS(TListBox, TWinControl)

  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  static void Publish(TPublisher<TListBox>& p);

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // -1 for none. Raises EListError "List index out of bounds (%d)" for
  // another value outside the lines.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool Value) { FExtendedSelect = Value; }
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  int SelCount() const;
  void ClearSelection();
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool Value) { FItems->SetSorted(Value); }
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // The first line shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int Value);
  int Count() const { return FItems->Count(); }
  // The line at a client point, or -1.
  int ItemAtPos(const TPoint& Pos, bool Existing) const;
  TRect ItemRect(int Index) const;
  // The canvas OnDrawItem draws on, while it runs.
  TCanvas* Canvas() const { return FCanvas; }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void Dispatch(TMessage& Message) override;
  void Loaded() override;

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  LRESULT WantKeys() override;
  void DoEnter() override;
  void DoExit() override;
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  void NativeAction(const TNativeAction& Action) override;
  // Draws line Index in Rect (OnDrawItem for the owner-drawn styles).
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);

 private:
  void ItemsChanged();
  TRect ListRect() const;
  int LineHeight(int Index) const;
  int VisibleCount() const;
  // The scroll bar as shown, and where (only while not every line fits).
  TScrollBarLook ScrollBar() const;
  TRect ScrollBarRect() const;
  void MakeVisible(int Index);
  // Moves the current line as the user does, selecting as Shift says.
  void UserSelect(int Index, TShiftState Shift);
  // The current line and the selection the user made; OnClick when it changed.
  void TakeUserSelection(int Index, std::vector<bool> Selection, int Anchor);
  bool OwnerDrawn() const { return FStyle != lbStandard && FStyle != lbVirtual; }

  std::unique_ptr<TStringList> FItems;
  std::vector<bool> FSelected;
  int FItemIndex = -1;
  int FPendingIndex = -1;  // read before the lines it points at
  int FAnchor = -1;
  int FItemHeight = 13;
  int FTopIndex = 0;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  TListBoxStyle FStyle = lbStandard;
  TBorderStyle FBorderStyle = bsSingle;
  TCanvas* FCanvas = nullptr;
  TScrollBarTracking FScrollTracking;
};

}  // namespace vitrel
