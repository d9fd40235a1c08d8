/*
 * Keeps an entry index, a text and a list of entries in step, and shows the entries in a temporary
 * TListBox placed on the form. Choices by native control, arrow keys, wheel or dropped list all
 * meet in UserPick, and typed text in UserTyped; these two run the change events, while
 * SetItemIndex sets the index from code without them. FList is the open list and doubles as the
 * dropped-down flag. FClosedList holds the last closed one until it can be freed.
 */
#include "platform/controls/ComboBox.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/CustomForm.h"
#include "platform/controls/LoadedIndexCheck.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

const TEnumType ComboBoxStyleType{
    "TComboBoxStyle",
    {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};

namespace {

constexpr int32_t kButtonWidth = 17;
constexpr WORD kF4 = VK_F1 + 3;  // the function keys are consecutive

}  // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
  SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csOpaque});
  SetColor(clWindow);
  FItems->OnChange = [this](TObject*) { ItemsChanged(); };
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() {
  // The handler captures this, and FItems is destroyed only after this body; without detaching it,
  // a change reported on the way out would reach a half-destroyed box.
  FItems->OnChange = {};
}

// Clears the pointers to a list that is destroyed by someone else, such as the form it is shown
// on, so that neither is used or deleted again.
void TComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FList) FList = nullptr;
  if (AComponent == FClosedList) FClosedList = nullptr;
}

void TComboBox::Publish(TPublisher<TComboBox>& p) {
  PublishLayout(p);
  PublishColor(p, clWindow);
  p.Int("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8);
  PublishEnabled(p);
  PublishFont(p);
  p.Int("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight, 16)
      .Object("Items", &TComboBox::Items, &TComboBox::SetItems)
      .Int("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Bool("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false)
      .Enum("Style", &TComboBox::Style, &TComboBox::SetStyle, ComboBoxStyleType, csDropDown);
  PublishTabs(p, true);
  p.String("Text", &TControl::Text, &TControl::SetText).Type("TCaption");
  PublishVisible(p);
  p.Event("OnChange", &TComboBox::OnChange);
  PublishClickEvents(p);
  p.Event("OnCloseUp", &TComboBox::OnCloseUp)
      .Event("OnDrawItem", &TComboBox::OnDrawItem)
      .Type("TDrawItemEvent")
      .Event("OnDropDown", &TComboBox::OnDropDown);
  PublishKeyEvents(p);
  p.Event("OnMeasureItem", &TComboBox::OnMeasureItem).Type("TMeasureItemEvent");
  PublishMouseEvents(p);
  p.Event("OnSelect", &TComboBox::OnSelect);
}

void TComboBox::ItemsChanged() {
  // An index past the shortened list means no entry. Text is left as it is.
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  Invalidate();
}

void TComboBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= FItems->Count()) {
    // While loading, the index can come before the entries it refers to, so it is put aside for
    // Loaded. Values below -1 are refused even then.
    if (ComponentState().Contains(csLoading) && Value >= 0) {
      FPendingIndex = Value;
      return;
    }
    throw EListError(Format("List index out of bounds (%d)", Value));
  }
  // A valid index replaces one still waiting, which Loaded would otherwise put over it.
  FPendingIndex = -1;
  if (FItemIndex == Value) return;
  FItemIndex = Value;
  // The text follows, except while a form file gives both.
  if (!ComponentState().Contains(csLoading))
    SetText(Value >= 0 ? FItems->Strings(Value) : std::string());
  Invalidate();
}

// Applies the index put aside during loading, checked against the entries now present. FItemIndex
// is written directly, so the Text from the form file stays.
void TComboBox::Loaded() {
  TWinControl::Loaded();
  if (FPendingIndex >= 0) {
    const int index = FPendingIndex;
    FPendingIndex = -1;
    CheckLoadedIndex("ItemIndex", index, FItems->Count());
    FItemIndex = index;
  }
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  // Has to be read before FStyle changes, as OwnerDrawn derives from it. Going from csDropDown to
  // csDropDownList only repaints, going to csOwnerDrawFixed recreates the window.
  const bool ownerDrawn = OwnerDrawn();
  FStyle = Value;
  // Owner-drawn boxes are painted windows, the others native ones.
  if (ownerDrawn != OwnerDrawn() && HandleAllocated() && NativeControlsAvailable()) RecreateWnd();
  Invalidate();
}

void TComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_COMBOBOX);
  if (FStyle == csOwnerDrawFixed) Params.Style |= CBS_OWNERDRAWFIXED;
  if (FStyle == csOwnerDrawVariable) Params.Style |= CBS_OWNERDRAWVARIABLE;
}

void TComboBox::NativeState(TNativeControlState& State) {
  TWinControl::NativeState(State);
  State.Items.reserve(size_t(FItems->Count()));
  for (int i = 0; i < FItems->Count(); ++i) State.Items.push_back(FItems->Strings(i));
  State.ItemIndex = FItemIndex;
  State.Editable = Editable();
}

// Brings what the user did in a native control onto the same paths as the painted box, so the
// events run alike in both.
void TComboBox::NativeAction(const TNativeAction& Action) {
  switch (Action.Kind) {
    case naItemChosen:
      UserPick(Action.Index);
      break;
    case naTextEdited:
      if (Editable()) UserTyped(Action.Text);
      break;
    default:
      TWinControl::NativeAction(Action);
      break;
  }
}

// Out-of-range indexes and the current entry are ignored, which lets the callers pass the result
// of their arithmetic unchecked: End on an empty list passes -1. Index and Text are both set
// before OnChange and then OnSelect run.
void TComboBox::UserPick(int Index) {
  if (Index < 0 || Index >= FItems->Count() || Index == FItemIndex) return;
  FItemIndex = Index;
  SetText(FItems->Strings(Index));
  Invalidate();
  OnChange(this);
  OnSelect(this);
}

// Opening builds a new list box each time; closing hides it and parks it in FClosedList. Without a
// parent form there is nowhere to show it, and the call does nothing.
void TComboBox::SetDroppedDown(bool Value) {
  if (DroppedDown() == Value) return;
  if (!Value) {
    FList->Hide();
    FList->OnClick = {};
    delete FClosedList;
    // The list is not deleted here because closing may be running inside its own OnClick, through
    // ListPicked. It goes at the next opening or closing, or with its owner.
    FClosedList = FList;
    // Cleared before OnCloseUp, so that DroppedDown is already false for the handler.
    FList = nullptr;
    Invalidate();
    OnCloseUp(this);
    return;
  }
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  // FClosedList is not reset here; the removal notice sent to Notification does that.
  delete FClosedList;
  // Runs before the rows are counted and the entries copied, so a handler can still fill Items for
  // this opening.
  OnDropDown(this);
  // At least one row even when empty: 3 entries give 3 rows and 20 entries the 8 of the default
  // DropDownCount.
  const int rows = std::max(1, std::min(FDropDownCount, FItems->Count()));
  auto* list = new TListBox(this);
  list->FreeNotification(this);
  list->SetTabStop(false);
  list->SetItemHeight(FItemHeight);
  list->Items()->Assign(FItems.get());
  list->SetFont(Font());
  if (OwnerDrawn()) {
    list->SetStyle(FStyle == csOwnerDrawFixed ? lbOwnerDrawFixed : lbOwnerDrawVariable);
    // The list's drawing events are passed on with the box as the sender, since handlers are
    // assigned to the box and know nothing of the inner list.
    list->OnDrawItem = [this](TWinControl*, int Index, TRect R, TOwnerDrawState State) {
      OnDrawItem(this, Index, R, State);
    };
    list->OnMeasureItem = [this](TWinControl*, int Index, int& Height) {
      OnMeasureItem(this, Index, Height);
    };
  }
  // Below the box, in the form's client coordinates.
  const TPoint at = form->ScreenToClient(ClientToScreen(TPoint{0, Height()}));
  // Going through the screen makes nested parents work: a box at (10, 20) on a borderless panel at
  // (100, 50), 21 high, gets its list at (110, 91).
  list->SetBounds(at.X, at.Y, Width(), rows * FItemHeight + 4);
  list->SetParent(form);
  list->BringToFront();
  if (FItemIndex >= 0) list->SetItemIndex(FItemIndex);
  // Attached last, after the current entry has been selected, so that nothing during the setup can
  // be taken for a pick.
  list->OnClick = [this](TObject*) { ListPicked(); };
  FList = list;
  Invalidate();
}

void TComboBox::ListPicked() {
  // Read before closing, which sets FList to null. As the list closes first, OnCloseUp runs before
  // OnChange and OnSelect.
  const int index = FList ? FList->ItemIndex() : -1;
  SetDroppedDown(false);
  UserPick(index);
}

void TComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The button drops the list; so does the whole box of a pick-only style.
  if (X >= Width() - kButtonWidth || !Editable()) SetDroppedDown(!DroppedDown());
}

LRESULT TComboBox::WantKeys() {
  LRESULT keys = DLGC_WANTARROWS;
  if (Editable()) keys |= DLGC_WANTCHARS;
  // While the list is open, Return and Escape must reach KeyDown instead of being used by the
  // form's dialog keys.
  if (DroppedDown()) keys |= DLGC_WANTALLKEYS;
  return keys;
}

// The inherited call comes first so that an OnKeyDown handler can swallow the key by zeroing it.
// Keys used here are zeroed in turn, to mark them as handled.
void TComboBox::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  const int last = FItems->Count() - 1;
  if (Key == kF4 || (Key == VK_DOWN && Shift.Contains(ssAlt))) {
    SetDroppedDown(!DroppedDown());
    Key = 0;
    return;
  }
  if (DroppedDown()) {
    switch (Key) {
      case VK_UP:
      case VK_DOWN: {
        const int current = FList->ItemIndex();
        // Moves only the selection in the open list; the box takes it over when Return calls
        // ListPicked. In an empty list Down gives -1, which the test below skips.
        const int next = Key == VK_UP ? std::max(0, current - 1) : std::min(last, current + 1);
        if (next >= 0) FList->SetItemIndex(next);
        Key = 0;
        return;
      }
      case VK_RETURN:
        ListPicked();
        Key = 0;
        return;
      case VK_ESCAPE:
        SetDroppedDown(false);
        Key = 0;
        return;
      default:
        return;
    }
  }
  switch (Key) {
    case VK_UP:
      // With no entry chosen (-1), Up and Down both lead to entry 0.
      UserPick(std::max(0, FItemIndex - 1));
      break;
    case VK_DOWN:
      UserPick(std::min(last, FItemIndex + 1));
      break;
    case VK_HOME:
      UserPick(0);
      break;
    case VK_END:
      UserPick(last);
      break;
    default:
      return;
  }
  Key = 0;
}

// Edits at the end of the text only: a character is appended, Backspace takes the last one off.
void TComboBox::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0 || !Editable()) return;
  std::string text = Text();
  if (Key == u'\b') {
    // Removes the last character (a whole UTF-8 sequence).
    while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // Drops the lead byte after the loop has removed the continuation bytes: for "é" (C3 A9) the
    // loop takes A9 and this line C3.
    if (!text.empty()) text.pop_back();
  } else if (Key >= 0x20 && Key != 0x7F && (Key < 0xD800 || Key >= 0xE000)) {
    // Surrogate halves were excluded above because one alone has no valid UTF-8 form.
    text += Utf16ToUtf8(std::u16string(1, Key));
  } else {
    return;
  }
  Key = 0;
  UserTyped(text);
}

void TComboBox::UserTyped(const std::string& Value) {
  // A typed text that equals an entry selects it, otherwise the index becomes -1. OnSelect is left
  // out, as nothing was picked from the list.
  FItemIndex = FItems->IndexOf(Value);
  SetText(Value);
  OnChange(this);
}

void TComboBox::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TComboBox::DoExit() {
  // Leaving the box closes the list without picking, so the old entry stays.
  SetDroppedDown(false);
  TWinControl::DoExit();
  Invalidate();
}

void TComboBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL && !DroppedDown()) {
    // The cast restores the sign: a high word of 0xFF88 is -120, one step down, but would read as
    // 65416 unsigned. One message moves one entry, whatever the size of the delta.
    const auto delta = static_cast<int16_t>(HIWORD(Message.WParam));
    if (delta > 0)
      UserPick(std::max(0, FItemIndex - 1));
    else if (delta < 0)
      UserPick(std::min(FItems->Count() - 1, FItemIndex + 1));
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TComboBox::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Enabled() ? Color() : clBtnFace);
  const TRect inner = DrawBorder(Canvas, all, bsSingle);
  const TRect button = Rect(inner.Right - kButtonWidth + 2, inner.Top, inner.Right, inner.Bottom);
  TControlLook::Button(Canvas, button, TButtonLook{DroppedDown(), false, false, Enabled()});
  // The arrow.
  const int32_t cx = (button.Left + button.Right) / 2;
  const int32_t cy = (button.Top + button.Bottom) / 2;
  // Four rows, 7, 5, 3 and 1 pixels wide, form a triangle pointing down.
  for (int32_t i = 0; i < 4; ++i)
    TControlLook::Fill(Canvas, Rect(cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i),
                       Enabled() ? clBtnText : clGrayText);
  const TRect face = Rect(inner.Left + 1, inner.Top + 1, button.Left - 1, inner.Bottom - 1);
  const bool focusedPick = Focused() && !Editable();
  if (OwnerDrawn() && FItemIndex >= 0 && OnDrawItem.Assigned()) {
    TOwnerDrawState state{odComboBoxEdit};
    if (focusedPick) state += {odSelected, odFocused};
    OnDrawItem(this, FItemIndex, face, state);
    // The handler draws the whole face. Without a handler or a chosen entry the text is drawn
    // below as in the other styles.
    return;
  }
  if (focusedPick) TControlLook::Fill(Canvas, face, clHighlight);
  Canvas->SetFont(Font());
  TControlLook::Text(Canvas, Rect(face.Left + 1, face.Top, face.Right, face.Bottom), Text(),
                     taLeftJustify, Enabled(), focusedPick ? clHighlightText : Font()->Color());
  if (Focused() && Editable()) {
    // The caret stands after the last character, the only place where KeyPress edits.
    const int32_t x = face.Left + 1 + Canvas->TextWidth(Text());
    TControlLook::Fill(Canvas, Rect(x, face.Top + 1, x + 1, face.Bottom - 1), clWindowText);
  }
}

}  // namespace vitrel
