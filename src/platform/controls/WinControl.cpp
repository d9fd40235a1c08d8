/*
 * Gives a control a window of its own and makes it a parent: it creates and destroys the handle,
 * keeps the child list and the tab order, lays the children out and turns window messages into
 * method calls and events. A message enters through the hook set in CreateWnd, goes to
 * FWindowProc, passes WndProc, where mouse messages may be handed to a child without a window, and
 * is sorted out in Dispatch. Windows are created parent first and destroyed children first. While
 * there is a window the bounds fields follow it; without one they stand alone, so many methods
 * have a path for a null FHandle.
 */
#include "platform/controls/WinControl.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/CustomForm.h"
#include "platform/controls/GraphicControl.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ShortCut.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Input.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // The form must not keep focusing a control that is gone.
  if (TCustomForm* form = GetParentForm(this); form && form != this)
    form->DefocusControl(this, true);
  // Children go first, while this control is still whole: they may talk to
  // other components of the same owner as they are destroyed.
  Destroying();
  while (!FControls.empty()) delete FControls.back();
  DestroyHandle();
}

// Asking for the handle creates the window, and those of the parents, if need be. Code that only
// wants to know whether there is one tests FHandle or HandleAllocated.
HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

TNativeControlPeer* TWinControl::NativeControl() const {
  return FHandle ? GetNativeControl(FHandle) : nullptr;
}

// While designing, the class name stays as the caller had it, so the special window class is used
// only at run time.
void TWinControl::CreateSubClass(TCreateParams& Params, const char16_t* ClassName) {
  if (!ComponentState().Contains(csDesigning)) Params.WinClassName = ClassName;
}

void TWinControl::NativeState(TNativeControlState& State) {
  State.Text = Text();
  State.HasPopupMenu = PopupMenu() != nullptr;
  const TFont* font = Font();
  State.Font.Name = font->Name();
  // Font heights can be negative, so the native side gets the magnitude: -13 and 13 both arrive as
  // 13.
  State.Font.PixelHeight = std::abs(font->Height());
  State.Font.Bold = font->Style().Contains(fsBold);
  State.Font.Italic = font->Style().Contains(fsItalic);
  State.Font.Underline = font->Style().Contains(fsUnderline);
  State.Font.StrikeOut = font->Style().Contains(fsStrikeOut);
}

void TWinControl::NativeAction(const TNativeAction& Action) {
  if (Action.Kind == naFocused && !Focused() && CanFocus()) SetFocus();
  if (Action.Kind == naContextPopup) DoContextPopup({Action.X, Action.Y});
}

// Builds the whole state anew and hands it over in one go. Without a native control it does
// nothing, so callers need not check first.
void TWinControl::UpdateNative() {
  TNativeControlPeer* native = NativeControl();
  if (!native) return;
  TNativeControlState state;
  NativeState(state);
  native->SetState(state);
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (Parent()) Parent()->HandleNeeded();
  // Creating the parent's window also runs UpdateShowing on its children, so this control may have
  // its window by now. CreateHandle tests FHandle again for that reason.
  CreateHandle();
}

// Without a window there is nothing to redo, as CreateParams reads the current values when one is
// made. The windows of the children go too, and CreateHandle brings back those of the visible
// ones.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  HandleNeeded();
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  // A control is in one parent's lists at a time, so it leaves the old parent before it joins this
  // one.
  if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(win);
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    // If this parent has no window yet the child waits: CreateHandle calls UpdateShowing on it
    // later.
    if (FHandle) win->UpdateShowing();
  } else {
    AControl->Invalidate();
  }
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  AControl->UpdateAnchorRules();
  // Naming the new control lets it win a tie: one inserted with alTop at Top 0 goes above an alTop
  // control already there.
  if (AControl->Align() != alNone) AlignControls(AControl);
}

// Controls mostly go last first (a parent frees them backwards), so the
// searches start at the end.
void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.rbegin(), FControls.rend(), AControl);
  if (it == FControls.rend()) return;
  // Capture and mouse control are dropped first, so that no later mouse message is sent to a
  // control that has left.
  if (GetCaptureControl() == AControl) SetCaptureControl(nullptr);
  if (FMouseControl == AControl) FMouseControl = nullptr;
  AControl->Invalidate();
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) win->DestroyHandle();
  // The search is repeated because the iterator found above would be stale if the calls in between
  // had changed the list. The base of a reverse iterator lies one past its element, hence the
  // std::next: for the last of three controls rbegin has base 3, and the next one has base 2, the
  // index to erase.
  FControls.erase(std::next(std::find(FControls.rbegin(), FControls.rend(), AControl)).base());
  if (auto tab = std::find(FTabList.rbegin(), FTabList.rend(), AControl); tab != FTabList.rend())
    FTabList.erase(std::next(tab).base());
  // The form forgets a control that leaves it while it is its active one.
  if (auto* win = dynamic_cast<TWinControl*>(AControl))
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(win, true);
  // The link is cut only now, so the steps above still ran with the parent in place.
  AControl->FParent = nullptr;
  if (AControl->Align() != alNone) AlignControls(nullptr);
}

// Searches from the end of the list, the reverse of the order PaintControls draws in, so of
// overlapping controls the topmost one is found. A control whose HitTest declines the point lets
// the search go on to those beneath it. Windowed children are passed over unless AllowWinControls
// is set.
TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
  const bool designing = ComponentState().Contains(csDesigning);
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    const bool shown =
        c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible));
    if (!shown || (!c->Enabled() && !AllowDisabled)) continue;
    if (!c->BoundsRect().Contains(Pos)) continue;
    if (c->HitTest(Pos.X - c->Left(), Pos.Y - c->Top())) return c;
  }
  return nullptr;
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Constraints come before the comparison, so a request that they bring back to the present size
  // counts as no change.
  Constrain(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const TSize oldClient{ClientWidth(), ClientHeight()};
  if (FHandle) {
    // The window manager answers with WM_WINDOWPOSCHANGED, which takes the new
    // bounds; reading them back covers a hook that keeps the message.
    const TRect window = BoundsToWindow(Bounds(ALeft, ATop, AWidth, AHeight));
    SetWindowPos(FHandle, nullptr, window.Left, window.Top, window.Width(), window.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateBounds();
  } else {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // With a window, WMWindowPosChanged starts the layout of the children; without one nothing
    // else would.
    if (ClientWidth() != oldClient.cx || ClientHeight() != oldClient.cy) AlignControls(nullptr);
  }
  if (!FAnchoring) {
    UpdateAnchorRules();
    RequestAlign();
  }
}

void TWinControl::DisableAlign() {
  ++FAlignLevel;
}

// Calls nest: after two DisableAlign calls the first EnableAlign only lowers the level to 1, and
// the second runs the layout, if one was asked for meanwhile. A surplus call is ignored.
void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
  AlignControls(nullptr);
}

// Runs the layout, or only notes that one is due while it is disabled, while loading, or while a
// layout is running. FAligning is needed because moving a child can ask its parent to align again,
// which would recurse.
void TWinControl::AlignControls(TControl* AControl) {
  if (FAlignLevel > 0 || ComponentState().Contains(csLoading) || FAligning) {
    FAlignPending = true;
    return;
  }
  FAlignPending = false;
  FAligning = true;
  try {
    ArrangeControls(AControl);
  } catch (...) {
    // Without this reset, one exception from a child would keep every later layout from running.
    FAligning = false;
    throw;
  }
  FAligning = false;
}

// A hook: a derived class can narrow the area that aligned children share.
void TWinControl::AdjustClientRect(TRect&) {}

// A hook for alCustom controls: the references come in with the control's present place and size
// and the area left, and what they hold on return is used. A changed area carries over to the next
// custom control.
void TWinControl::CustomAlignPosition(TControl*, int32_t&, int32_t&, int32_t&, int32_t&, TRect&) {}

// Aligned children take their share of the client area one after another, and each cuts down what
// the next gets. In a 200 by 100 area an alTop control 20 high takes the full width, an alLeft one
// 50 wide then gets a height of 80, and alClient gets the 150 by 80 left over.
void TWinControl::ArrangeControls(TControl* AControl) {
  TRect area = ClientRect();
  AdjustClientRect(area);
  const bool designing = ComponentState().Contains(csDesigning);
  auto shown = [designing](const TControl* c) {
    return c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible));
  };
  // Each alignment in turn; among controls of one alignment, the one nearest
  // the side goes first. On a tie the control that changed (AControl) goes
  // first, so that a control aligned where another one is takes its place;
  // list order breaks the other ties.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alCustom}) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Align() == align && shown(c)) list.push_back(c);
    // Smaller means nearer the side, so the far sides are negated: bottoms at 100 and 80 give -100
    // and -80, and the one at 100 goes first. Client and custom controls all give 0.
    auto distance = [align](const TControl* c) {
      switch (align) {
        case alTop:
          return c->Top();
        case alBottom:
          return -(c->Top() + c->Height());
        case alLeft:
          return c->Left();
        case alRight:
          return -(c->Left() + c->Width());
        default:
          return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](const TControl* a, const TControl* b) {
      const int32_t da = distance(a), db = distance(b);
      return da < db || (da == db && a == AControl && b != AControl);
    });
    for (TControl* c : list) {
      int32_t w = c->Width(), h = c->Height();
      TRect r;
      switch (align) {
        case alTop:
          r = Bounds(area.Left, area.Top, area.Width(), h);
          break;
        case alBottom:
          r = Bounds(area.Left, area.Bottom - h, area.Width(), h);
          break;
        case alLeft:
          r = Bounds(area.Left, area.Top, w, area.Height());
          break;
        case alRight:
          r = Bounds(area.Right - w, area.Top, w, area.Height());
          break;
        case alClient:
          r = area;
          break;
        default: {
          int32_t left = c->Left(), top = c->Top();
          CustomAlignPosition(c, left, top, w, h, area);
          r = Bounds(left, top, w, h);
          break;
        }
      }
      // The area can be used up: with Left at 120 and Right at 100 a top control would be -20
      // wide. Its right edge is moved to 120, which makes it empty instead.
      r.Right = std::max(r.Left, r.Right);
      r.Bottom = std::max(r.Top, r.Bottom);
      c->SetAlignedBounds(r);
      // What the control really took (constraints) is what it uses up.
      switch (align) {
        case alTop:
          area.Top += c->Height();
          break;
        case alBottom:
          area.Bottom -= c->Height();
          break;
        case alLeft:
          area.Left += c->Width();
          break;
        case alRight:
          area.Right -= c->Width();
          break;
        default:
          break;
      }
    }
  }
  // Anchored controls are placed against the full client area, not against what the aligned ones
  // left.
  const TRect client = ClientRect();
  for (TControl* c : FControls)
    if (c->Align() == alNone && c->FAnchorsMeasured)
      c->SetAlignedBounds(c->AnchoredBounds(client.Width(), client.Height()));
}

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The position is looked up in the parent's list and not stored, so it shifts as siblings come, go
// or move. It is -1 without a parent.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (ComponentState().Contains(csLoading)) {
    // Siblings read later are not there yet: the parent sorts in Loaded.
    FReadTabOrder = Value;
    return;
  }
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The control is already out of the list, so the size itself is a valid place, the end. Of three
  // controls two remain, and a Value of 5 becomes 2.
  const int at = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + at, this);
}

void TWinControl::FixupTabList() {
  // Controls with a read order take it; the others keep their place after them.
  std::stable_sort(FTabList.begin(), FTabList.end(),
                   [](const TWinControl* a, const TWinControl* b) {
                     // Controls without a read order count as the largest number: orders 2, -1, 0
                     // are sorted to 0, 2, -1. The sort is stable, so several without one stay in
                     // their old sequence.
                     const int ka = a->FReadTabOrder < 0 ? INT32_MAX : a->FReadTabOrder;
                     const int kb = b->FReadTabOrder < 0 ? INT32_MAX : b->FReadTabOrder;
                     return ka < kb;
                   });
}

void TWinControl::Loaded() {
  TControl::Loaded();
  FixupTabList();
  for (TWinControl* c : FTabList) c->FReadTabOrder = -1;
  // AlignControls only notes requests while csLoading is set, so the layout is asked for again
  // here.
  Realign();
}

// The form and each control on the way up to it must be visible and enabled. The window handle
// plays no part, so this also works before there is one.
bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (!form || !form->Visible() || !form->Enabled()) return false;
  for (const TControl* c = this; c && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const {
  return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this) {
    form->FocusControl(this);
    return;
  }
  // Here form is either null or this control itself, so only a control without a form can throw.
  if (!CanFocus() && form != this)
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // The qualified name reaches the platform function and not this method. Handle creates the
  // window if there is none.
  vitrel::SetFocus(Handle());
}

// Lists each control before its own children: a panel with two edits followed by a button gives
// panel, edit, edit, button.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* c : FTabList) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  auto at = std::find(list.begin(), list.end(), CurControl);
  // An unknown or null CurControl starts just outside the range: going forward from n - 1 the
  // first step lands on 0, and going back from 0 it lands on n - 1.
  int start = at == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(at - list.begin());
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, so n is added: one step back from 0
    // with n = 4 gives (-1 + 4) % 4 = 3.
    const int i = ((start + (GoForward ? step : -step)) % n + n) % n;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c == CurControl) continue;
    if (CheckTabStop && !c->TabStop()) continue;
    if (CheckParent && c->Parent() != this) continue;
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
    next->SetFocus();
}

// Tab stops are preferred; if none can take the focus, any control that can will do.
void TWinControl::SelectFirst() {
  TWinControl* first = FindNextControl(nullptr, true, true, false);
  if (!first) first = FindNextControl(nullptr, true, false, false);
  if (first) first->SetFocus();
}

// Key is a reference: a handler that sets it to 0 swallows the key, and DoKeyDown then reports it
// as handled.
void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key) {
  OnKeyPress(this, Key);
}

// The answer to WM_GETDLGCODE. With 0, Tab, the arrows, Enter and Escape are offered to the form;
// a derived class returns DLGC_ bits for the keys it wants itself.
LRESULT TWinControl::WantKeys() {
  return 0;
}

void TWinControl::DoEnter() {
  OnEnter(this);
}

void TWinControl::DoExit() {
  OnExit(this);
}

// Returns true when the key was swallowed. With KeyPreview the form sees it first and may change
// it as well as clear it; the control then gets the changed key.
bool TWinControl::DoKeyDown(TMessage& Message) {
  WORD key = static_cast<WORD>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    static_cast<TWinControl*>(form)->KeyDown(key, shift);
    if (key == 0) return true;
  }
  // A native control edits and navigates by itself: only the events run.
  if (NativeControl())
    TWinControl::KeyDown(key, shift);
  else
    KeyDown(key, shift);
  // A changed key goes back into the message, so WMKey and the default handling work with the new
  // one.
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  WORD key = static_cast<WORD>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    static_cast<TWinControl*>(form)->KeyUp(key, shift);
    if (key == 0) return true;
  }
  // A native control edits and navigates by itself: only the events run.
  if (NativeControl())
    TWinControl::KeyUp(key, shift);
  else
    KeyUp(key, shift);
  Message.WParam = key;
  return key == 0;
}

// Works as DoKeyDown does, for one UTF-16 unit at a time: a character outside the basic plane
// arrives as two calls.
bool TWinControl::DoKeyPress(TMessage& Message) {
  char16_t ch = static_cast<char16_t>(Message.WParam);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    static_cast<TWinControl*>(form)->KeyPress(ch);
    if (ch == 0) return true;
  }
  // A native control edits and navigates by itself: only the events run.
  if (NativeControl())
    TWinControl::KeyPress(ch);
  else
    KeyPress(ch);
  Message.WParam = ch;
  return ch == 0;
}

// True means that a menu or the form claimed the key; WMKey then stops before any KeyDown runs.
bool TWinControl::IsMenuKey(const TMessage& Message) {
  if (ComponentState().Contains(csDesigning)) return false;
  const WORD key = static_cast<WORD>(Message.WParam);
  // A modifier pressed alone is no shortcut; it counts through the shift state of the key that
  // follows.
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
  const uint16_t shortCut = ShortCut(key, KeyDataToShiftState(Message.LParam));
  if (shortCut == scNone) return false;
  // The pop-up menus of this control and its parents, then the form.
  for (TWinControl* c = this; c; c = c->Parent())
    if (TPopupMenu* menu = c->PopupMenu(); menu && menu->IsShortCut(shortCut)) return true;
  TCustomForm* form = GetParentForm(this);
  return form && form->IsShortCut(shortCut);
}

// The order decides who wins a key press: menu shortcuts, then KeyDown with its events, then the
// form's dialog keys, then the default handling.
void TWinControl::WMKey(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (IsMenuKey(Message)) return;
      if (DoKeyDown(Message)) return;
      const WORD key = static_cast<WORD>(Message.WParam);
      LRESULT mask = 0;
      switch (key) {
        case VK_TAB:
          mask = DLGC_WANTTAB;
          break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
          mask = DLGC_WANTARROWS;
          break;
        case VK_RETURN:
        case VK_ESCAPE:
          mask = DLGC_WANTALLKEYS;
          break;
      }
      // The form gets a dialog key only if the control does not claim it. One that answers
      // DLGC_WANTARROWS keeps the arrows and still gives up Tab, while DLGC_WANTALLKEYS keeps them
      // all. Other keys have mask 0 and skip this.
      if (mask && !(Perform(WM_GETDLGCODE, 0, 0) & (mask | DLGC_WANTALLKEYS)))
        if (TCustomForm* form = GetParentForm(this))
          if (form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0) return;
      DefaultHandler(Message);
      return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(Message)) DefaultHandler(Message);
      return;
    default:  // WM_CHAR, WM_SYSCHAR
      if (!DoKeyPress(Message)) DefaultHandler(Message);
      return;
  }
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT r;
  if (!GetWindowRect(FHandle, &r)) return;
  if (Parent() && Parent()->HandleAllocated()) {
    POINT origin{r.Left, r.Top};
    vitrel::ScreenToClient(Parent()->FHandle, &origin);
    // Turns screen coordinates into the parent's: a window at 130, 90 in a parent whose client
    // area starts at 100, 50 is shifted by -100, -50 and ends at 30, 40.
    OffsetRect(r, origin.X - r.Left, origin.Y - r.Top);
  }
  r = WindowToBounds(r);
  // The fields are written directly, since SetBounds would move the window again.
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = r.Width();
  FHeight = r.Height();
}

TPoint TWinControl::ClientOrigin() const {
  if (!FHandle) return TControl::ClientOrigin();
  POINT p{0, 0};
  vitrel::ClientToScreen(FHandle, &p);
  return p;
}

void TWinControl::Invalidate() {
  // A native control shows the state, not a picture.
  if (NativeControl()) {
    UpdateNative();
    return;
  }
  if (FHandle) InvalidateRect(FHandle, nullptr, ControlStyle().Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = Text();
  Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  const TRect window = BoundsToWindow(BoundsRect());
  Params.X = window.Left;
  Params.Y = window.Top;
  Params.Width = window.Width();
  Params.Height = window.Height();
  // Reads the parent's FHandle and not Handle(), so nothing is created here; a null is caught in
  // CreateWnd.
  Params.WndParent = Parent() ? Parent()->FHandle : nullptr;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A child window cannot exist without a parent window. Testing it here gives an error that names
  // the control.
  if ((params.Style & WS_CHILD) && !params.WndParent)
    throw EInvalidOperation(Format("Control '%s' has no parent window", Name().c_str()));
  const std::u16string caption = Utf8ToUtf16(params.Caption);
  HWND wnd = CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), caption.c_str(),
                             params.Style, params.X, params.Y, params.Width, params.Height,
                             params.WndParent, nullptr, nullptr, nullptr);
  if (!wnd) {
    FHandle = nullptr;
    throw EOutOfResources("Error creating window");
  }
  FHandle = wnd;
  // Every message of the window goes through WindowProc, so a hook installed
  // on the control sees it.
  SetWindowMethod(wnd, [this](TMessage& m) {
    // The procedure is copied before the call, so a hook that replaces FWindowProc while it runs
    // does not pull away the one being executed.
    const TWndMethod proc = FWindowProc;
    proc(m);
  });
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  HWND wnd = FHandle;
  DestroyWindow(wnd);
  // Cleared only after DestroyWindow, whose messages still need the handle.
  FHandle = nullptr;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  UpdateBounds();
  UpdateNative();
  for (TControl* c : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->UpdateShowing();
  // The control is shown last, when the windows of its visible children are already there.
  UpdateShowing();
}

// Takes down the windows but not the objects, so CreateHandle can build them again from the
// fields. csDestroyingHandle is set meanwhile, so that code called on the way can tell.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  SetControlState(ControlState() + TControlState{csDestroyingHandle});
  for (TControl* c : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->DestroyHandle();
  DestroyWnd();
  SetControlState(ControlState() - TControlState{csDestroyingHandle});
}

// A control whose parent has no window counts as not showing, so this never forces the parent's
// window into being. A hidden control gets no window, or keeps the one it has, hidden.
void TWinControl::UpdateShowing() {
  const bool showing = Visible() && (!Parent() || Parent()->HandleAllocated());
  if (showing) HandleNeeded();
  if (!FHandle) return;
  ShowWindow(FHandle, showing ? SW_SHOW : SW_HIDE);
}

void TWinControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_MOUSEMOVE) {
    TrackMouse(Message);
  } else if (Message.Msg == WM_MOUSELEAVE) {
    SetMouseControl(nullptr);
  }
  // A message that a child without a window takes ends here, so a press on such a child does not
  // give this control the focus.
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MBUTTONDBLCLK && IsControlMouseMsg(Message))
    return;
  // A press on a control that takes the focus gives it the focus first.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FTabStop &&
      !ComponentState().Contains(csDesigning) && !Focused() && CanFocus())
    SetFocus();
  TControl::WndProc(Message);
}

void TWinControl::TrackMouse(const TMessage& Message) {
  if (!FHandle) return;
  if (!FMouseControl) {
    // WM_MOUSELEAVE tells when the mouse goes off the window again.
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = FHandle;
    TrackMouseEvent(&track);
  }
  TControl* target = nullptr;
  // A child that holds the capture stays the mouse control even while the pointer is outside it.
  // Over no child, this control itself is the one.
  TControl* capture = GetCaptureControl();
  if (capture && capture->Parent() == this)
    target = capture;
  else
    target = ControlAtPos(PointFromLParam(Message.LParam), false);
  SetMouseControl(target ? target : this);
}

void TWinControl::SetMouseControl(TControl* Control) {
  if (Control == FMouseControl) return;
  TControl* old = FMouseControl;
  // Set before the leave message goes out, so a nested call from its handler starts from the new
  // state.
  FMouseControl = Control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  // The leave handler may have moved the mouse control on already.
  if (Control && Control == FMouseControl)
    Control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* control = nullptr;
  // While this window has the capture, only a capturing child of its own can get the message;
  // otherwise the position decides. Disabled children are not found, so their messages stay with
  // this control.
  if (FHandle && GetCapture() == FHandle) {
    TControl* capture = GetCaptureControl();
    if (capture && capture->Parent() == this) control = capture;
  } else {
    control = ControlAtPos(PointFromLParam(Message.LParam), false);
  }
  if (!control) return false;
  const TPoint p = PointFromLParam(Message.LParam);
  // The child expects its own coordinates: a press at 50, 30 on a child at 40, 10 arrives as 10,
  // 20.
  Message.Result = control->Perform(Message.Msg, Message.WParam,
                                    MAKELPARAM(p.X - control->Left(), p.Y - control->Top()));
  return true;
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      WMPaint(Message);
      break;
    case WM_ERASEBKGND:
      // The back buffer is painted whole in WM_PAINT.
      Message.Result = 1;
      break;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(Message);
      break;
    case WM_NCDESTROY:
      DefaultHandler(Message);
      // Cleared after the default handling, which needs the handle.
      FHandle = nullptr;
      FMouseControl = nullptr;
      break;
    case CM_VISIBLECHANGED:
      UpdateShowing();
      break;
    case CM_ENABLEDCHANGED:
      if (FHandle) EnableWindow(FHandle, Enabled() ? TRUE : FALSE);
      Invalidate();  // the look of most kinds shows it
      break;
    case CM_TEXTCHANGED:
      if (FHandle) SetWindowTextW(FHandle, Utf8ToUtf16(Text()).c_str());
      Invalidate();
      break;
    case CM_FONTCHANGED:
      Invalidate();
      NotifyControls(CM_PARENTFONTCHANGED);
      break;
    case CM_COLORCHANGED:
      Invalidate();
      NotifyControls(CM_PARENTCOLORCHANGED);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      WMKey(Message);
      break;
    case WM_GETDLGCODE:
      Message.Result = WantKeys();
      break;
    case WM_SETFOCUS:
      if (TCustomForm* form = GetParentForm(this); form && form != this)
        form->SetFocusedControl(this);
      Invalidate();
      DefaultHandler(Message);
      break;
    case WM_KILLFOCUS:
      Invalidate();
      DefaultHandler(Message);
      break;
    case CN_NATIVEACTION: {
      // One message may stand for several actions, so they are taken until none is left. FHandle
      // is tested each round because an action can destroy the window.
      TNativeAction action;
      while (FHandle && TakeNativeAction(FHandle, action)) NativeAction(action);
      // The native control shows the model's state again, whatever the
      // model made of the user's change.
      UpdateNative();
      break;
    }
    case CM_ENTER:
      DoEnter();
      break;
    case CM_EXIT:
      DoExit();
      break;
    default:
      TControl::Dispatch(Message);
      break;
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (FHandle)
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
  // Taken before UpdateBounds overwrites the fields, so that a mere move does not lay the children
  // out again.
  const TSize oldClient{ClientWidth(), ClientHeight()};
  UpdateBounds();
  DefaultHandler(Message);
  if (ClientWidth() != oldClient.cx || ClientHeight() != oldClient.cy) AlignControls(nullptr);
}

void TWinControl::NotifyControls(UINT Msg) {
  // A child may leave the list while it is told.
  const std::vector<TControl*> controls = FControls;
  // Looking the pointer up in the present list first means that a child deleted by an earlier call
  // is not touched.
  for (TControl* c : controls)
    if (std::find(FControls.begin(), FControls.end(), c) != FControls.end()) c->Perform(Msg, 0, 0);
}

void TWinControl::WMPaint(TMessage& Message) {
  TCanvas canvas;
  if (Message.WParam) {
    // Painting into a given device context, as PaintTo does.
    canvas.SetHandle(reinterpret_cast<HDC>(Message.WParam));
    PaintWindow(&canvas);
    PaintControls(&canvas, ClientRect());
    canvas.SetHandle(nullptr);
    return;
  }
  if (!FHandle) return;
  if (NativeControl()) {
    // The native control draws itself; without this the system would go on sending WM_PAINT.
    ValidateRect(FHandle, nullptr);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  if (dc) {
    canvas.SetHandle(dc);
    // The whole client area: graphic controls cannot be clipped to a part.
    PaintWindow(&canvas);
    // Children are painted after the control's own picture, so they lie on top of it.
    PaintControls(&canvas, ClientRect());
    canvas.SetHandle(nullptr);
  }
  EndPaint(FHandle, &ps);
}

void TWinControl::DefineProperties(TFiler* Filer) {
  TControl::DefineProperties(Filer);
  FDesignSize.Define(Filer);
}

void TWinControl::PaintWindow(TCanvas*) {}

// Draws only the children without a window, as windowed ones get their own WM_PAINT. They are
// drawn in list order, so later ones cover earlier ones, and from a copy, so the loop stays valid
// if painting changes the list.
void TWinControl::PaintControls(TCanvas* Canvas, const TRect& Area) {
  const bool designing = ComponentState().Contains(csDesigning);
  const std::vector<TControl*> controls = FControls;
  for (TControl* c : controls) {
    auto* graphic = dynamic_cast<TGraphicControl*>(c);
    if (!graphic) continue;
    const bool shown =
        c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible));
    TRect overlap;
    if (!shown || !IntersectRect(overlap, c->BoundsRect(), Area)) continue;
    graphic->PaintOn(Canvas);
  }
}

}  // namespace vitrel
