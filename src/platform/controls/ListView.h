// TListView: rows with captions, images and per-column texts. The report
// view (vsReport) shows the columns with an optional header row; the other
// views show the rows as one list of captions with their images. The mouse
// and the arrow keys select as in a list box (Control toggles, Shift
// extends); a click on a header runs OnColumnClick when ColumnClick is on.
// With HideSelection the selection is not shown while the view is not
// focused.
#pragma once

#include <memory>

#include "platform/controls/ScrollBarTracking.h"
#include "platform/controls/BorderStyle.h"
#include "platform/controls/ListColumns.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/WinControl.h"

namespace vitrel {

class TCustomImageList;

enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
extern const TEnumType ViewStyleType;
enum TDragMode : uint8_t { dmManual, dmAutomatic };
extern const TEnumType DragModeType;

using TLVSelectItemEvent = TEvent<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = TEvent<void(TObject* Sender, TListColumn* Column)>;

class TListView : public TWinControl {
  VITREL_CLASS(TListView, TWinControl)

  explicit TListView(TComponent* AOwner);
  ~TListView() override;
  static void Publish(TPublisher<TListView>& p);

  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* Value) { FColumns->Assign(Value); }
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* Value) { FItems->Assign(Value); }

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Value);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool Value) { Change(FShowColumnHeaders, Value); }
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool Value) { FColumnClick = Value; }
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value) { Change(FRowSelect, Value); }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { Change(FHideSelection, Value); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) { Change(FBorderStyle, Value); }
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* Value);

  // The first selected row, or null; setting selects only that row.
  TListItem* Selected() const;
  void SetSelected(TListItem* Value);
  int SelCount() const;
  void ClearSelection();
  // The row with the focus mark (the current row).
  TListItem* ItemFocused() const;
  void SetItemFocused(TListItem* Value);
  // The index of the first selected row, or -1. Raises EListError
  // "List index out of bounds (%d)" outside -1..Count-1.
  int ItemIndex() const;
  void SetItemIndex(int Value);

  int TopIndex() const { return FTopIndex; }
  void Scroll(int Rows);
  // The row at a client point, or null.
  TListItem* GetItemAt(int32_t X, int32_t Y) const;
  // The width a column is drawn with (an AutoSize one takes the rest).
  int32_t ColumnWidth(int Index) const;
  int32_t RowHeight() const;
  int32_t HeaderHeight() const;

  TLVSelectItemEvent OnSelectItem;
  TLVColumnClickEvent OnColumnClick;

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A row's image index beyond the images the view draws with is a read error.
  void Loaded() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  // The selection, a click, a header click or a double click in the native view.
  void NativeAction(const TNativeAction& Action) override;
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  LRESULT WantKeys() override;
  void DoEnter() override;
  void DoExit() override;

 private:
  friend class TListItem;
  friend class TListItems;
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  TRect RowsRect() const;
  int VisibleRows() const;
  // The scroll bar as shown, and where (only while not every row fits).
  TScrollBarLook ScrollBar() const;
  TRect ScrollBarRect() const;
  void MakeVisible(int Index);
  void ItemSelected(TListItem* Item, bool Value);
  void UserSelect(int Index, TShiftState Shift);
  void ItemsChanged();
  void ItemRemoved(TListItem* Item);

  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  TViewStyle FViewStyle = vsIcon;
  bool FShowColumnHeaders = true;
  bool FColumnClick = true;
  bool FRowSelect = false;
  bool FMultiSelect = false;
  bool FHideSelection = true;
  bool FReadOnly = false;
  TDragMode FDragMode = dmManual;
  TBorderStyle FBorderStyle = bsSingle;
  TCustomImageList* FLargeImages = nullptr;
  TCustomImageList* FSmallImages = nullptr;
  TListItem* FFocused = nullptr;
  int FAnchor = -1;
  int FTopIndex = 0;
  TScrollBarTracking FScrollTracking;
};

}  // namespace vitrel
