/*
 * Runs a list view that paints its rows one below the other, with columns and a header in the
 * report style. Where native controls are available the report style is a native control instead:
 * NativeState hands it rows, columns and selection, and NativeAction brings the user's actions
 * back. On the painted form, clicks on rows and keys go through UserSelect. Selected states change
 * in ItemSelected, which repaints and fires OnSelectItem, while FFocused, FAnchor and FTopIndex
 * hold the current row, the start of a Shift range and the first row shown. Painting, hit testing
 * and scrolling share RowsRect, RowHeight and ColumnWidth.
 */
#include "platform/controls/ListView.h"
#include "platform/controls/ListNavigation.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/LoadedIndexCheck.h"
#include "platform/controls/ScrollBarLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"
#include "platform/controls/ScrollBarTracking.h"

namespace vitrel {

const TEnumType ViewStyleType{"TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}};
const TEnumType DragModeType{"TDragMode", {"dmManual", "dmAutomatic"}};

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)) {
  // csCaptureMouse keeps mouse moves coming while a button is held, so dragging the scroll bar
  // goes on outside the control; csOpaque fits PaintWindow, which fills the whole client area
  // itself.
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents});
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 250, 150);
}

TListView::~TListView() = default;

void TListView::Publish(TPublisher<TListView>& p) {
  PublishLayout(p);
  p.Enum("BorderStyle", &TListView::BorderStyle, &TListView::SetBorderStyle, BorderStyleType,
         bsSingle);
  PublishColor(p, clWindow);
  p.Object("Columns", &TListView::Columns, &TListView::SetColumns)
      .Bool("ColumnClick", &TListView::ColumnClick, &TListView::SetColumnClick, true)
      .Enum("DragMode", &TListView::DragMode, &TListView::SetDragMode, DragModeType, dmManual);
  PublishEnabled(p);
  PublishFont(p);
  p.Bool("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection, true)
      .Object("Items", &TListView::Items, &TListView::SetItems)
      .Component("LargeImages", &TListView::LargeImages, &TListView::SetLargeImages)
      .Bool("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect, false);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Bool("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly, false)
      .Bool("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect, false)
      .Bool("ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders,
            true)
      .Component("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages);
  PublishTabs(p, true);
  p.Enum("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle, ViewStyleType, vsIcon);
  PublishVisible(p);
  PublishClickEvents(p);
  p.Event("OnColumnClick", &TListView::OnColumnClick).Type("TLVColumnClickEvent");
  PublishKeyEvents(p);
  PublishMouseEvents(p);
  p.Event("OnSelectItem", &TListView::OnSelectItem).Type("TLVSelectItemEvent");
}

void TListView::SetViewStyle(TViewStyle Value) {
  if (FViewStyle == Value) return;
  // The old style is kept because only a switch into or out of vsReport may need another window:
  // vsIcon to vsList just repaints.
  const bool report = FViewStyle == vsReport;
  FViewStyle = Value;
  // The report view is a native control where the backend has one, the
  // others are painted windows.
  if (report != (Value == vsReport) && HandleAllocated() && NativeControlsAvailable())
    RecreateWnd();
  Invalidate();
}

void TListView::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_LISTVIEW);
  Params.Style |= FViewStyle == vsReport      ? LVS_REPORT
                  : FViewStyle == vsList      ? LVS_LIST
                  : FViewStyle == vsSmallIcon ? LVS_SMALLICON
                                              : LVS_ICON;
}

void TListView::NativeState(TNativeControlState& State) {
  TWinControl::NativeState(State);
  for (int i = 0; i < FColumns->Count(); ++i) {
    const TListColumn* column = FColumns->Items(i);
    State.Columns.push_back({column->Caption(), column->Width(), column->AutoSize()});
  }
  // Texts[0] is the caption and Texts[j + 1] is subitem j. Selected runs parallel to Rows, so both
  // are filled in the same loop.
  for (int i = 0; i < FItems->Count(); ++i) {
    const TListItem* item = FItems->Item(i);
    TNativeRow row;
    row.Texts.push_back(item->Caption());
    for (int j = 0; j < item->SubItems()->Count(); ++j)
      row.Texts.push_back(item->SubItems()->Get(j));
    row.ImageIndex = item->ImageIndex();
    State.Rows.push_back(std::move(row));
    State.Selected.push_back(item->Selected());
  }
  if (FSmallImages)
    for (int32_t i = 0; i < FSmallImages->Count(); ++i)
      State.Images.push_back(
          {FSmallImages->Width(), FSmallImages->Height(), FSmallImages->Pixels(i)});
  State.ItemIndex = FFocused ? FFocused->Index() : -1;
  State.MultiSelect = FMultiSelect;
  State.ShowHeaders = FShowColumnHeaders;
  State.RowSelect = FRowSelect;
}

void TListView::NativeAction(const TNativeAction& Action) {
  switch (Action.Kind) {
    case naSelectionChanged: {
      if (Action.Index < -1 || Action.Index >= FItems->Count()) return;
      FFocused = Action.Index >= 0 ? FItems->Item(Action.Index) : nullptr;
      if (Action.Index >= 0) FAnchor = Action.Index;
      // A row beyond the end of Action.Selected counts as chosen only if it is the current one, so
      // an empty list means a single selection.
      const auto chosen = [&](int i) {
        return size_t(i) < Action.Selected.size() ? bool(Action.Selected[size_t(i)])
                                                  : i == Action.Index;
      };
      // What leaves the selection is told before what joins it.
      for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < FItems->Count(); ++i)
          if (chosen(i) == (pass == 1)) ItemSelected(FItems->Item(i), pass == 1);
      Invalidate();
      break;
    }
    case naColumnClicked:
      if (FColumnClick && Action.Index >= 0 && Action.Index < FColumns->Count())
        OnColumnClick(this, FColumns->Items(Action.Index));
      break;
    case naClicked:
      Click();
      break;
    case naDoubleClicked:
      DblClick();
      break;
    default:
      TWinControl::NativeAction(Action);
      break;
  }
}

void TListView::SetLargeImages(TCustomImageList* Value) {
  if (FLargeImages == Value) return;
  FLargeImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TListView::SetSmallImages(TCustomImageList* Value) {
  if (FSmallImages == Value) return;
  FSmallImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TListView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // One list may serve as both large and small images, so both pointers are tested.
  if (AComponent == FLargeImages) FLargeImages = nullptr;
  if (AComponent == FSmallImages) FSmallImages = nullptr;
}

void TListView::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  if (!Value) {
    // One row stays selected at most: the first.
    TListItem* first = Selected();
    for (int i = 0; i < FItems->Count(); ++i) {
      TListItem* item = FItems->Item(i);
      if (item != first && item->FSelected) ItemSelected(item, false);
    }
  }
  Invalidate();
}

TListItem* TListView::Selected() const {
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Item(i)->FSelected) return FItems->Item(i);
  return nullptr;
}

// Clears before it selects, so setting the row that is already selected reports it as unselected
// and then as selected. Null clears the selection and leaves focus and anchor as they are.
void TListView::SetSelected(TListItem* Value) {
  ClearSelection();
  if (!Value) return;
  ItemSelected(Value, true);
  FFocused = Value;
  FAnchor = Value->Index();
}

int TListView::SelCount() const {
  int n = 0;
  for (int i = 0; i < FItems->Count(); ++i) n += FItems->Item(i)->FSelected ? 1 : 0;
  return n;
}

void TListView::ClearSelection() {
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Item(i)->FSelected) ItemSelected(FItems->Item(i), false);
}

TListItem* TListView::ItemFocused() const {
  return FFocused;
}

void TListView::SetItemFocused(TListItem* Value) {
  if (FFocused == Value) return;
  FFocused = Value;
  Invalidate();
}

int TListView::ItemIndex() const {
  TListItem* item = Selected();
  return item ? item->Index() : -1;
}

void TListView::SetItemIndex(int Value) {
  if (Value < -1 || Value >= FItems->Count())
    throw EListError(Format("List index out of bounds (%d)", Value));
  SetSelected(Value < 0 ? nullptr : FItems->Item(Value));
}

// The step through which selection changes pass. The early return keeps OnSelectItem to real
// changes, and in single selection the other row is cleared and reported before Item is. With row
// 1 selected, choosing row 4 gives the events (1, false) and (4, true).
void TListView::ItemSelected(TListItem* Item, bool Value) {
  if (Item->FSelected == Value) return;
  if (Value && !FMultiSelect) {
    for (int i = 0; i < FItems->Count(); ++i) {
      TListItem* other = FItems->Item(i);
      if (other != Item && other->FSelected) {
        other->FSelected = false;
        OnSelectItem(this, other, false);
      }
    }
  }
  Item->FSelected = Value;
  Invalidate();
  OnSelectItem(this, Item, Value);
}

void TListView::ItemsChanged() {
  // Keeps both indexes within the rows left: after a cut to 3 rows an anchor of 7 becomes 2, and
  // with no rows it becomes -1, which UserSelect takes as no anchor.
  FAnchor = std::min(FAnchor, FItems->Count() - 1);
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - 1));
  Invalidate();
}

void TListView::ItemRemoved(TListItem* Item) {
  // Runs before the row is destroyed, so that FFocused is not left pointing at it.
  if (FFocused == Item) FFocused = nullptr;
}

void TListView::Loaded() {
  TWinControl::Loaded();
  // Only after loading are the rows, the view style and the image lists all set, so the indexes
  // are checked here; vsIcon uses the large images.
  const TCustomImageList* images = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
  for (int i = 0; i < FItems->Count(); ++i)
    CheckLoadedImageIndex("Items.Data", images, FItems->Item(i)->ImageIndex());
}

int32_t TListView::RowHeight() const {
  int32_t h = 17;
  const TCustomImageList* images = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
  // Images of 32 pixels give rows of 33; without images, or with ones up to 16 high, a row stays
  // at 17.
  if (images) h = std::max(h, images->Height() + 1);
  return h;
}

int32_t TListView::HeaderHeight() const {
  return FViewStyle == vsReport && FShowColumnHeaders ? 19 : 0;
}

TRect TListView::RowsRect() const {
  const int32_t b = BorderSize(FBorderStyle);
  TRect r = Rect(b, b + HeaderHeight(), Width() - b, Height() - b);
  // Works out the room itself instead of calling VisibleRows, which calls this method and would
  // recurse without end. In 146 pixels 8 rows of 17 fit, so a ninth row takes kScrollBarSize off
  // the right.
  const int32_t room = r.Height() / std::max(1, RowHeight());
  if (room < FItems->Count()) r.Right -= kScrollBarSize;
  return r;
}

int TListView::VisibleRows() const {
  // Counts whole rows only, and at least 1, so a very low control can still page and scroll.
  return std::max(1, RowsRect().Height() / RowHeight());
}

TScrollBarLook TListView::ScrollBar() const {
  return TScrollBarLook{true, FTopIndex, VisibleRows(), FItems->Count()};
}

TRect TListView::ScrollBarRect() const {
  if (VisibleRows() >= FItems->Count()) return Rect(0, 0, 0, 0);
  const TRect rows = RowsRect();
  return Rect(rows.Right, rows.Top, rows.Right + kScrollBarSize, rows.Bottom);
}

void TListView::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  int top = FTopIndex;
  if (FScrollTracking.Move(ScrollBar(), ScrollBarRect(), TPoint{X, Y}, top))
    Scroll(top - FTopIndex);
  TWinControl::MouseMove(Shift, X, Y);
}

void TListView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) FScrollTracking.Release();
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TListView::Scroll(int Rows) {
  const int last = std::max(0, FItems->Count() - VisibleRows());
  // With 20 rows and 8 visible, the highest first row is 12: scrolling by 5 from 10 stops there.
  const int top = std::clamp(FTopIndex + Rows, 0, last);
  if (top == FTopIndex) return;
  FTopIndex = top;
  Invalidate();
}

// Scrolls no further than needed: with rows 0 to 7 shown, index 10 scrolls by 10 - 8 + 1 = 3,
// which makes it the last visible row.
void TListView::MakeVisible(int Index) {
  if (Index < 0) return;
  if (Index < FTopIndex)
    Scroll(Index - FTopIndex);
  else if (Index >= FTopIndex + VisibleRows())
    Scroll(Index - (FTopIndex + VisibleRows()) + 1);
}

int32_t TListView::ColumnWidth(int Index) const {
  const TListColumn* column = FColumns->Items(Index);
  if (!column->AutoSize()) return column->Width();
  // In 240 pixels with other columns of 50 and 60 an AutoSize column gets 130; if the others need
  // more than there is, it gets 0. Another AutoSize column counts with its stored Width.
  int32_t others = 0;
  for (int i = 0; i < FColumns->Count(); ++i)
    if (i != Index) others += FColumns->Items(i)->Width();
  return std::max<int32_t>(0, RowsRect().Width() - others);
}

TListItem* TListView::GetItemAt(int32_t X, int32_t Y) const {
  const TRect rows = RowsRect();
  if (!rows.Contains(TPoint{X, Y})) return nullptr;
  // RowsRect leaves out header, border and scroll bar, so Y counts from the first shown row: 40
  // pixels down at 17 per row is the third one, row 7 if FTopIndex is 5.
  const int index = FTopIndex + (Y - rows.Top) / RowHeight();
  if (index >= FItems->Count()) return nullptr;
  // Without whole-row selection only the first column takes the click.
  if (FViewStyle == vsReport && !FRowSelect && FColumns->Count() > 0 &&
      X >= rows.Left + ColumnWidth(0))
    return nullptr;
  return FItems->Item(index);
}

void TListView::UserSelect(int Index, TShiftState Shift) {
  if (Index < 0 || Index >= FItems->Count()) return;
  TListItem* item = FItems->Item(Index);
  if (FMultiSelect && Shift.Contains(ssShift) && FAnchor >= 0) {
    // Copied because ItemSelected fires OnSelectItem, and a handler that sets the selection moves
    // FAnchor during the loop.
    const int anchor = FAnchor;
    for (int i = 0; i < FItems->Count(); ++i) {
      // From anchor 5 to index 2 the range is 2 to 5. Rows outside it are cleared unless Control
      // is held too, and the anchor stays, so the next Shift selection starts from it again.
      const bool inRange = i >= std::min(anchor, Index) && i <= std::max(anchor, Index);
      if (inRange || !Shift.Contains(ssCtrl)) ItemSelected(FItems->Item(i), inRange);
    }
  } else if (FMultiSelect && Shift.Contains(ssCtrl)) {
    ItemSelected(item, !item->FSelected);
    FAnchor = Index;
  } else {
    for (int i = 0; i < FItems->Count(); ++i)
      if (i != Index && FItems->Item(i)->FSelected) ItemSelected(FItems->Item(i), false);
    ItemSelected(item, true);
    FAnchor = Index;
  }
  FFocused = item;
  MakeVisible(Index);
  Invalidate();
}

void TListView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    const int32_t b = BorderSize(FBorderStyle);
    const TRect rows = RowsRect();
    if (HeaderHeight() > 0 && Y >= b && Y < b + HeaderHeight()) {
      // Walks the columns with the same start and widths as PaintWindow, so the cell that is hit
      // is the one drawn there.
      int32_t x = rows.Left;
      for (int i = 0; i < FColumns->Count(); ++i) {
        const int32_t w = ColumnWidth(i);
        if (X >= x && X < x + w && FColumnClick) OnColumnClick(this, FColumns->Items(i));
        x += w;
      }
    } else if (int top = FTopIndex;
               FScrollTracking.Press(ScrollBar(), ScrollBarRect(), TPoint{X, Y}, 1, top)) {
      Scroll(top - FTopIndex);
    } else if (TListItem* item = GetItemAt(X, Y)) {
      UserSelect(item->Index(), Shift);
    } else if (!Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) {
      // A click on no row clears the selection, as the classic view does.
      ClearSelection();
    }
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

LRESULT TListView::WantKeys() {
  // Tells dialog navigation to leave the arrow keys to this control instead of moving the focus
  // with them.
  return DLGC_WANTARROWS;
}

void TListView::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // The base call comes first, and a Key that it has set to 0 counts as used up.
  if (Key == 0 || FItems->Count() == 0) return;
  const int current = FFocused ? FFocused->Index() : -1;
  if (Key == VK_SPACE) {
    // ssCtrl picks the toggle branch of UserSelect, so Space switches the current row without
    // touching the others.
    if (FMultiSelect && current >= 0) UserSelect(current, TShiftState{ssCtrl});
    Key = 0;
    return;
  }
  const int target = ListKeyTarget(Key, current, FItems->Count(), VisibleRows());
  if (target < 0) return;
  Key = 0;
  // Control alone moves the current row and keeps the selection, so Space can then add rows that
  // are not adjacent.
  if (FMultiSelect && Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) {
    FFocused = FItems->Item(target);
    MakeVisible(target);
    Invalidate();
    return;
  }
  // Control is taken out, so Control+Shift with a key selects just the range, where a
  // Control+Shift click adds the range to the selection.
  UserSelect(target, Shift - TShiftState{ssCtrl});
}

void TListView::DoEnter() {
  TWinControl::DoEnter();
  // Focus affects both the focus rectangle and, with FHideSelection, the highlight.
  Invalidate();
}

void TListView::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

void TListView::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    Scroll(WheelLines(Message));
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TListView::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  DrawBorder(Canvas, all, FBorderStyle);
  const TRect rows = RowsRect();
  Canvas->SetFont(Font());
  const bool report = FViewStyle == vsReport;
  if (HeaderHeight() > 0) {
    int32_t x = rows.Left;
    const int32_t top = rows.Top - HeaderHeight();
    for (int i = 0; i < FColumns->Count(); ++i) {
      const int32_t w = ColumnWidth(i);
      const TRect cell = Rect(x, top, x + w, rows.Top);
      TControlLook::Fill(Canvas, cell, clBtnFace);
      const TRect inside = TControlLook::Edge(Canvas, cell, esRaised);
      TControlLook::Text(Canvas, Rect(inside.Left + 4, inside.Top, inside.Right - 2, inside.Bottom),
                         FColumns->Items(i)->Caption(), FColumns->Items(i)->Alignment(), Enabled(),
                         clBtnText);
      x += w;
    }
    if (x < rows.Right)
      TControlLook::Fill(Canvas, Rect(x, top, all.Right - 2, rows.Top), clBtnFace);
  }
  const bool showSelection = Focused() || !FHideSelection;
  const TCustomImageList* images = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
  const int32_t h = RowHeight();
  for (int i = FTopIndex; i < FItems->Count(); ++i) {
    const int32_t y = rows.Top + (i - FTopIndex) * h;
    // The last row may be cut off at the bottom; only rows that would start below the area are
    // left out.
    if (y >= rows.Bottom) break;
    TListItem* item = FItems->Item(i);
    const bool selected = item->FSelected && showSelection;
    int32_t firstWidth = rows.Width();
    if (report && FColumns->Count() > 0) firstWidth = ColumnWidth(0);
    TRect selection = Rect(rows.Left, y, rows.Left + firstWidth, y + h);
    if (report && FRowSelect) selection.Right = rows.Right;
    if (selected) TControlLook::Fill(Canvas, selection, clHighlight);
    int32_t textLeft = rows.Left + 2;
    // An index outside the image list draws nothing and indents nothing, so a row with the default
    // -1 has its text at the left edge.
    if (images && item->FImageIndex >= 0 && item->FImageIndex < images->Count()) {
      images->Draw(Canvas, textLeft, y + (h - images->Height()) / 2, item->FImageIndex, Enabled());
      textLeft += images->Width() + 2;
    }
    const TColor text = selected ? clHighlightText : Font()->Color();
    TControlLook::Text(Canvas, Rect(textLeft, y, rows.Left + firstWidth - 2, y + h), item->FCaption,
                       taLeftJustify, Enabled(), text);
    if (report) {
      int32_t x = rows.Left + firstWidth;
      for (int c = 1; c < FColumns->Count(); ++c) {
        const int32_t w = ColumnWidth(c);
        // Column 0 shows the caption, so column c shows subitem c - 1; a row with fewer subitems
        // gets empty cells.
        const std::string sub =
            c - 1 < item->FSubItems->Count() ? item->FSubItems->Get(c - 1) : std::string();
        TControlLook::Text(Canvas, Rect(x + 4, y, x + w - 2, y + h), sub,
                           FColumns->Items(c)->Alignment(), Enabled(),
                           selected && FRowSelect ? clHighlightText : Font()->Color());
        x += w;
      }
    }
    // The focused row need not be selected, as after a move with Control, so its rectangle does
    // not depend on the highlight.
    if (Focused() && item == FFocused) TControlLook::FocusRect(Canvas, selection);
  }
  if (VisibleRows() < FItems->Count()) ScrollBar().Draw(Canvas, ScrollBarRect());
}

}  // namespace vitrel
