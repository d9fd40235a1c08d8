/*
 * Holds lines of text with a current index, a selection flag per line and an anchor for range
 * selection. User input from the mouse, the keyboard or the native control ends in
 * TakeUserSelection, which raises Click on a real change; setting the properties from code
 * doesn't. Scrolling counts in whole lines from FTopIndex, and hit testing, painting and the
 * scroll bar all derive their geometry from it and LineHeight. ItemsChanged keeps these indexes
 * valid whenever the strings change.
 */
#include "platform/controls/ListBox.h"
#include "platform/controls/ListNavigation.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/LoadedIndexCheck.h"
#include "platform/controls/ScrollBarLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"
#include "platform/controls/ScrollBarTracking.h"

namespace vitrel {

const TEnumType ListBoxStyleType{
    "TListBoxStyle",
    {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"}};

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
  // OnClick follows the user's changes of the selection, not mouse clicks.
  SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks});
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() {
  // Detached first, so that no notice from the string list can reach a list box that is being
  // destroyed.
  FItems->OnChange = {};
}

void TListBox::Publish(TPublisher<TListBox>& p) {
  PublishLayout(p);
  p.Enum("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle, BorderStyleType,
         bsSingle);
  PublishColor(p, clWindow);
  PublishEnabled(p);
  p.Bool("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true);
  PublishFont(p);
  p.Int("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, 13)
      .Object("Items", &TListBox::Items, &TListBox::SetItems)
      .Int("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex, -1)
      .Bool("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Bool("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false)
      .Enum("Style", &TListBox::Style, &TListBox::SetStyle, ListBoxStyleType, lbStandard);
  PublishTabs(p, true);
  PublishVisible(p);
  PublishClickEvents(p);
  p.Event("OnDrawItem", &TListBox::OnDrawItem).Type("TDrawItemEvent");
  PublishKeyEvents(p);
  p.Event("OnMeasureItem", &TListBox::OnMeasureItem).Type("TMeasureItemEvent");
  PublishMouseEvents(p);
}

// Keeps FSelected as long as FItems, which the unchecked indexing elsewhere depends on. Cutting
// five lines to three turns a current index of 4 into 2, and an empty list gives -1. An anchor
// past the end is forgotten rather than moved.
void TListBox::ItemsChanged() {
  FSelected.resize(size_t(FItems->Count()), false);
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  if (FAnchor >= FItems->Count()) FAnchor = -1;
  SetTopIndex(FTopIndex);
  Invalidate();
}

// Accepts -1 for no current line. With MultiSelect on only the current line moves and the
// selection flags stay as they are.
void TListBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= FItems->Count()) {
    // A form file may give the index before the lines.
    if (ComponentState().Contains(csLoading) && Value >= 0) {
      FPendingIndex = Value;
      return;
    }
    throw EListError(Format("List index out of bounds (%d)", Value));
  }
  // A valid index replaces one that was held back earlier during loading.
  FPendingIndex = -1;
  if (FItemIndex == Value) return;
  FItemIndex = Value;
  if (!FMultiSelect) {
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (Value >= 0) FSelected[size_t(Value)] = true;
  }
  FAnchor = Value;
  MakeVisible(Value);
  Invalidate();
}

void TListBox::Loaded() {
  TWinControl::Loaded();
  // A negative value means that no index had to wait for the lines.
  if (FPendingIndex < 0) return;
  CheckLoadedIndex("ItemIndex", FPendingIndex, FItems->Count());
  SetItemIndex(FPendingIndex);
}

void TListBox::SetItemHeight(int Value) {
  if (Value < 1) Value = 1;
  if (FItemHeight == Value) return;
  FItemHeight = Value;
  Invalidate();
}

void TListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // Single selection allows one selected line at most, so only the current one stays marked.
  if (!Value) {
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (FItemIndex >= 0) FSelected[size_t(FItemIndex)] = true;
  }
  Invalidate();
}

bool TListBox::Selected(int Index) const {
  if (Index < 0 || Index >= FItems->Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FSelected[size_t(Index)];
}

void TListBox::SetSelected(int Index, bool Value) {
  if (Index < 0 || Index >= FItems->Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  // In single selection the flag and the current index go together, so the change goes through
  // SetItemIndex. Clearing a line that isn't current has nothing to do.
  if (!FMultiSelect) {
    if (Value)
      SetItemIndex(Index);
    else if (Index == FItemIndex)
      SetItemIndex(-1);
    return;
  }
  if (FSelected[size_t(Index)] == Value) return;
  FSelected[size_t(Index)] = Value;
  Invalidate();
}

int TListBox::SelCount() const {
  return int(std::count(FSelected.begin(), FSelected.end(), true));
}

void TListBox::ClearSelection() {
  std::fill(FSelected.begin(), FSelected.end(), false);
  // With MultiSelect the current line is independent of the selection and stays.
  if (!FMultiSelect) FItemIndex = -1;
  Invalidate();
}

void TListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  // Taken before FStyle changes, since OwnerDrawn is compared before and after.
  const bool ownerDrawn = OwnerDrawn();
  FStyle = Value;
  // Owner-drawn lists are painted windows, the others native ones.
  if (ownerDrawn != OwnerDrawn() && HandleAllocated() && NativeControlsAvailable()) RecreateWnd();
  Invalidate();
}

void TListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_LISTBOX);
  if (FStyle == lbOwnerDrawFixed || FStyle == lbVirtualOwnerDraw)
    Params.Style |= LBS_OWNERDRAWFIXED;
  if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
}

void TListBox::NativeState(TNativeControlState& State) {
  TWinControl::NativeState(State);
  State.Items.reserve(size_t(FItems->Count()));
  for (int i = 0; i < FItems->Count(); ++i) State.Items.push_back(FItems->Strings(i));
  State.ItemIndex = FItemIndex;
  State.MultiSelect = FMultiSelect;
  State.Selected = FSelected;
}

void TListBox::NativeAction(const TNativeAction& Action) {
  switch (Action.Kind) {
    case naSelectionChanged: {
      if (Action.Index < -1 || Action.Index >= FItems->Count()) return;
      std::vector<bool> selection(FSelected.size(), false);
      // A selection of another length than the list isn't used; the reported index alone is then
      // selected.
      if (FMultiSelect && Action.Selected.size() == FSelected.size())
        selection = Action.Selected;
      else if (Action.Index >= 0)
        selection[size_t(Action.Index)] = true;
      TakeUserSelection(Action.Index, std::move(selection), Action.Index);
      break;
    }
    case naDoubleClicked:
      DblClick();
      break;
    default:
      TWinControl::NativeAction(Action);
      break;
  }
}

void TListBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Invalidate();
}

TRect TListBox::ListRect() const {
  const int32_t b = BorderSize(FBorderStyle);
  TRect r = Rect(b, b, Width() - b, Height() - b);
  // The scroll bar takes its strip from the right edge. VisibleCount must not call this method in
  // turn, which is why it works out the border itself.
  if (VisibleCount() < FItems->Count()) r.Right -= kScrollBarSize;
  return r;
}

int TListBox::LineHeight(int Index) const {
  int height = FItemHeight;
  if (FStyle == lbOwnerDrawVariable) {
    // The handler receives ItemHeight as its starting value and may change it. It is asked anew on
    // each call, so it should answer the same for the same line.
    OnMeasureItem(const_cast<TListBox*>(this), Index, height);
    if (height < 1) height = 1;
  }
  return height;
}

// Counts the lines that fit completely from FTopIndex down. With 50 pixels of room and 13-pixel
// lines that is 3, as the fourth would need 52. The result is at least 1, even for an empty list
// or a line taller than the box.
int TListBox::VisibleCount() const {
  const int32_t b = BorderSize(FBorderStyle);
  int room = Height() - 2 * b;
  int count = 0;
  for (int i = FTopIndex; i < FItems->Count(); ++i) {
    room -= LineHeight(i);
    if (room < 0) break;
    ++count;
  }
  return std::max(count, 1);
}

void TListBox::SetTopIndex(int Value) {
  const int last = std::max(0, FItems->Count() - 1);
  Value = std::clamp(Value, 0, last);
  if (FTopIndex == Value) return;
  FTopIndex = Value;
  Invalidate();
}

// Scrolls down one line at a time because lines may differ in height. It stops once the wanted
// line is on top, at the latest.
void TListBox::MakeVisible(int Index) {
  if (Index < 0) return;
  if (Index < FTopIndex) {
    SetTopIndex(Index);
    return;
  }
  while (Index >= FTopIndex + VisibleCount() && FTopIndex < Index) SetTopIndex(FTopIndex + 1);
}

// Lines above the top one give an empty rectangle. Lines below the visible part still get their
// computed position, not clipped to the list.
TRect TListBox::ItemRect(int Index) const {
  const TRect list = ListRect();
  int32_t y = list.Top;
  if (Index < FTopIndex) return Rect(0, 0, 0, 0);
  for (int i = FTopIndex; i < Index; ++i) y += LineHeight(i);
  return Rect(list.Left, y, list.Right, y + LineHeight(Index));
}

int TListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
  const TRect list = ListRect();
  if (!list.Contains(Pos)) return -1;
  int32_t y = list.Top;
  for (int i = FTopIndex; i < FItems->Count(); ++i) {
    const int h = LineHeight(i);
    // A line only partly in view at the bottom counts as hit too, since just the position was
    // checked against the list area.
    if (Pos.Y < y + h) return i;
    y += h;
  }
  // Below the last line the result is -1, or the line count when the caller also accepts a place
  // after the end.
  return Existing ? -1 : FItems->Count();
}

// Works out the selection a click or key leads to and leaves storing it to TakeUserSelection.
// Shift selects from the anchor, which stays put: with the anchor at 2, a Shift click on 5 selects
// 2 to 5, and the next one on 0 selects 0 to 2. Adding Ctrl keeps the lines already selected. An
// index of -1, as from a click on the blank area, changes nothing.
void TListBox::UserSelect(int Index, TShiftState Shift) {
  if (Index < 0 || Index >= FItems->Count()) return;
  std::vector<bool> selection = FSelected;
  int anchor = Index;
  if (FMultiSelect && FExtendedSelect && Shift.Contains(ssShift) && FAnchor >= 0) {
    anchor = FAnchor;
    if (!Shift.Contains(ssCtrl)) std::fill(selection.begin(), selection.end(), false);
    for (int i = std::min(anchor, Index); i <= std::max(anchor, Index); ++i)
      selection[size_t(i)] = true;
  } else if (FMultiSelect && (Shift.Contains(ssCtrl) || !FExtendedSelect)) {
    selection[size_t(Index)] = !selection[size_t(Index)];
  } else {
    std::fill(selection.begin(), selection.end(), false);
    selection[size_t(Index)] = true;
  }
  TakeUserSelection(Index, std::move(selection), anchor);
}

// The members are updated before Click, so a handler sees the new state. Choosing the same line
// again with the same selection raises no Click.
void TListBox::TakeUserSelection(int Index, std::vector<bool> Selection, int Anchor) {
  const int before = FItemIndex;
  const std::vector<bool> was = FSelected;
  FSelected = std::move(Selection);
  FItemIndex = Index;
  FAnchor = Anchor;
  MakeVisible(Index);
  Invalidate();
  if (before != FItemIndex || was != FSelected) Click();
}

TScrollBarLook TListBox::ScrollBar() const {
  return TScrollBarLook{true, FTopIndex, VisibleCount(), FItems->Count()};
}

TRect TListBox::ScrollBarRect() const {
  if (VisibleCount() >= FItems->Count()) return Rect(0, 0, 0, 0);
  const TRect list = ListRect();
  return Rect(list.Right, list.Top, list.Right + kScrollBarSize, list.Bottom);
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    int top = FTopIndex;
    // The scroll bar gets the press first; only a press it doesn't take selects a line.
    if (FScrollTracking.Press(ScrollBar(), ScrollBarRect(), TPoint{X, Y}, 1, top))
      SetTopIndex(top);
    else
      UserSelect(ItemAtPos(TPoint{X, Y}, true), Shift);
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TListBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  int top = FTopIndex;
  if (FScrollTracking.Move(ScrollBar(), ScrollBarRect(), TPoint{X, Y}, top)) SetTopIndex(top);
  TWinControl::MouseMove(Shift, X, Y);
}

void TListBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) FScrollTracking.Release();
  TWinControl::MouseUp(Button, Shift, X, Y);
}

LRESULT TListBox::WantKeys() {
  return DLGC_WANTARROWS;
}

void TListBox::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // A key of 0 was used up by the inherited handling.
  if (Key == 0 || FItems->Count() == 0) return;
  const int current = FItemIndex < 0 ? -1 : FItemIndex;
  if (Key == VK_SPACE) {
    if (FMultiSelect && current >= 0) {
      // Passing ssCtrl makes UserSelect toggle the current line and leave the others alone.
      UserSelect(current, TShiftState{ssCtrl});
      Key = 0;
    }
    return;
  }
  const int target = ListKeyTarget(Key, current, FItems->Count(), VisibleCount());
  if (target < 0) return;
  Key = 0;
  // Control moves the current line without selecting in extended mode.
  if (FMultiSelect && Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) {
    // Neither the selection nor the anchor changes and no Click follows, so a line can be reached
    // this way and then toggled with the space bar.
    FItemIndex = target;
    MakeVisible(target);
    Invalidate();
    return;
  }
  // Ctrl is taken out so that a key with both Shift and Ctrl selects a fresh range instead of
  // adding to the old one.
  UserSelect(target, Shift - TShiftState{ssCtrl});
}

void TListBox::DoEnter() {
  TWinControl::DoEnter();
  // The focus rectangle and odFocused depend on the focus, so the lines have to be drawn again.
  Invalidate();
}

void TListBox::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

void TListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    // SetTopIndex clamps the sum, so turning the wheel past either end does no harm.
    SetTopIndex(FTopIndex + WheelLines(Message));
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // An owner-drawn style without a handler falls through to the standard drawing.
  if (FStyle != lbStandard && FStyle != lbVirtual && OnDrawItem.Assigned()) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  const bool selected = State.Contains(odSelected);
  TControlLook::Fill(FCanvas, Rect, selected ? clHighlight : Color());
  FCanvas->SetFont(Font());
  TControlLook::Text(FCanvas, vitrel::Rect(Rect.Left + 2, Rect.Top, Rect.Right, Rect.Bottom),
                     FItems->Strings(Index), taLeftJustify, Enabled(),
                     selected ? clHighlightText : Font()->Color());
}

void TListBox::PaintWindow(TCanvas* Canvas) {
  // DrawItem paints through this pointer, which is set only for the duration of the painting.
  FCanvas = Canvas;
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  DrawBorder(Canvas, all, FBorderStyle);
  const TRect list = ListRect();
  int32_t y = list.Top;
  for (int i = FTopIndex; i < FItems->Count() && y < list.Bottom; ++i) {
    // The last line is cut at the list's lower edge, so that it doesn't run over the border.
    const TRect r = Rect(list.Left, y, list.Right, std::min(y + LineHeight(i), list.Bottom));
    TOwnerDrawState state;
    if (FSelected[size_t(i)]) state += odSelected;
    if (!Enabled()) state += odDisabled;
    const bool focused = Focused() && i == FItemIndex;
    if (focused) state += odFocused;
    DrawItem(i, r, state);
    // Drawn after DrawItem, so it lies on top of what an owner-draw handler painted.
    if (focused) TControlLook::FocusRect(Canvas, r);
    y += LineHeight(i);
  }
  if (VisibleCount() < FItems->Count()) ScrollBar().Draw(Canvas, ScrollBarRect());
  FCanvas = nullptr;
}

}  // namespace vitrel
