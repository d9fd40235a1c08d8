/*
 * Gives controls their shared behaviour: bounds, visibility, font, parent, mouse capture and the
 * turning of messages into events. Property setters store the new value and then send a CM_
 * message through Perform, which calls the replaceable FWindowProc; by default that leads to
 * WndProc and Dispatch, where the reaction to the change takes place. Mouse messages take the same
 * path and end in the On... events. Painting and capture go through a window, which for a control
 * without its own is the parent's, so much of this does nothing while there is no parent.
 */
#include "platform/controls/Control.h"

#include <algorithm>

#include "platform/controls/PopupMenu.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Input.h"

namespace vitrel {

namespace {

// The control that asked for the mouse, which need not be the one whose window holds the system
// capture.
TControl* CaptureControl = nullptr;

TPoint MessagePos(const TMessage& Message) {
  return PointFromLParam(Message.LParam);
}

}  // namespace

TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s += ssShift;
  if (Keys & MK_CONTROL) s += ssCtrl;
  if (Keys & MK_LBUTTON) s += ssLeft;
  if (Keys & MK_RBUTTON) s += ssRight;
  if (Keys & MK_MBUTTON) s += ssMiddle;
  return s;
}

TControl* GetCaptureControl() {
  if (!CaptureControl) return nullptr;
  // The window capture may have ended elsewhere (released, window destroyed).
  auto* win = dynamic_cast<TWinControl*>(CaptureControl);
  if (!win) win = CaptureControl->Parent();
  // The system capture is the authority: if the window no longer holds it, the answer is nil,
  // although CaptureControl keeps its old value.
  if (!win || !win->HandleAllocated() || GetCapture() != win->Handle()) return nullptr;
  return CaptureControl;
}

void SetCaptureControl(TControl* Control) {
  ReleaseCapture();
  // Cleared before the early returns, so a windowless control without a parent ends with nothing
  // captured.
  CaptureControl = nullptr;
  if (!Control) return;
  auto* win = dynamic_cast<TWinControl*>(Control);
  if (!win) {
    win = Control->Parent();
    if (!win) return;
  }
  CaptureControl = Control;
  SetCapture(win->Handle());
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()), FColor(clWindow) {
  FWindowProc = [this](TMessage& m) { WndProc(m); };
  FFont->OnChange = [this](TObject* Sender) { FontChangeHandler(Sender); };
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl() {
  // CaptureControl is a plain pointer and would otherwise outlive the control.
  if (CaptureControl == this) SetCaptureControl(nullptr);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::Publish(TPublisher<TControl>& p) {
  p.Int("Left", &TControl::Left, &TControl::SetLeft)
      .Int("Top", &TControl::Top, &TControl::SetTop)
      .Int("Width", &TControl::Width, &TControl::SetWidth)
      .Int("Height", &TControl::Height, &TControl::SetHeight)
      .String("Hint", &TControl::Hint, &TControl::SetHint);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Marks the old place for repainting while the fields still hold it, with erasing even for an
  // opaque control, since the control will no longer cover it. The Invalidate below marks the new
  // place.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  WINDOWPOS pos;
  pos.x = FLeft;
  pos.y = FTop;
  pos.cx = FWidth;
  pos.cy = FHeight;
  pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // Sent directly after the fields are set, so the receiver finds the new bounds both in the
  // control and in the message. The structure lives on this stack frame and must not be kept.
  Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

void TControl::SetClientSize(int32_t AWidth, int32_t AHeight) {
  const TRect client = ClientRect();
  // Keeps the border, the difference between outer and client size: a control 200 wide with a
  // client width of 190, asked for 300, becomes 200 - 190 + 300 = 310 wide.
  SetBounds(FLeft, FTop, FWidth - client.Width() + AWidth, FHeight - client.Height() + AHeight);
}

TPoint TControl::ClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  const TPoint origin = FParent->ClientOrigin();
  // Adds up positions along the parent chain: with a parent origin of (100, 50), a control at (10,
  // 20) starts at (110, 70).
  return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& Point) const {
  const TPoint origin = ClientOrigin();
  return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) const {
  const TPoint origin = ClientOrigin();
  return {Point.X - origin.X, Point.Y - origin.Y};
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Repaint where the control was before it disappears.
  if (!Value) InvalidateControl(true, false);
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const std::string& Value) {
  if (FText == Value) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetFont(TFont* Value) {
  // The values go into the control's own font object; the caller's pointer is not stored.
  FFont->Assign(Value);
}

void TControl::FontChangeHandler(TObject*) {
  // A font change made on the control itself ends its following of the parent's font. A change
  // copied down by CMParentFontChanged must not, hence the flag.
  if (!FUpdatingFromParent) FParentFont = false;
  FontChanged();
}

void TControl::FontChanged() {
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  // Nothing is sent while the control is being read from a stream; the flag alone is stored then.
  if (FParent && Value && !ComponentState().Contains(csReading))
    Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // The end of the parent's list is the front. The control must be in that list, since erase may
  // not be given the end iterator.
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  Invalidate();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The message skips the queue and is handled before Perform returns; Result is 0 unless a
  // handler sets it.
  TMessage message{Msg, WParam, LParam, 0};
  // A copy: the method may be replaced, or the control freed, while it runs.
  const TWndMethod proc = FWindowProc;
  proc(message);
  return message.Result;
}

void TControl::SetWindowProc(TWndMethod Value) {
  // An empty method restores the control's own WndProc, so FWindowProc can always be called.
  if (Value)
    FWindowProc = std::move(Value);
  else
    FWindowProc = [this](TMessage& m) { WndProc(m); };
}

void TControl::WndProc(TMessage& Message) {
  // The button state changes before Dispatch, so handlers already see the new one. A double click
  // arrives in place of a second press and counts as one.
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
    FControlState += csLButtonDown;
  else if (Message.Msg == WM_LBUTTONUP)
    FControlState -= csLButtonDown;
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      WMMouseDown(Message, mbLeft, {});
      break;
    case WM_RBUTTONDOWN:
      WMMouseDown(Message, mbRight, {});
      break;
    case WM_MBUTTONDOWN:
      WMMouseDown(Message, mbMiddle, {});
      break;
    case WM_LBUTTONDBLCLK:
      WMMouseDown(Message, mbLeft, {ssDouble});
      break;
    case WM_RBUTTONDBLCLK:
      WMMouseDown(Message, mbRight, {ssDouble});
      break;
    case WM_MBUTTONDBLCLK:
      WMMouseDown(Message, mbMiddle, {ssDouble});
      break;
    case WM_LBUTTONUP:
      WMMouseUp(Message, mbLeft);
      break;
    case WM_RBUTTONUP:
      WMMouseUp(Message, mbRight);
      break;
    case WM_MBUTTONUP:
      WMMouseUp(Message, mbMiddle);
      break;
    case WM_MOUSEMOVE:
      if (!FControlStyle.Contains(csNoStdEvents)) {
        const TPoint p = MessagePos(Message);
        MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
      }
      break;
    case CM_HITTEST:
      // A control counts as hit everywhere unless something ahead of this case answers HTNOWHERE,
      // the one result HitTest treats as a miss.
      Message.Result = HTCLIENT;
      break;
    case CM_VISIBLECHANGED:
      // FVisible already holds the new value, so true is passed to repaint the area after hiding
      // as well. The background is left unerased only when an opaque control has just been shown.
      InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
      break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
      Invalidate();
      break;
    case CM_PARENTFONTCHANGED:
      CMParentFontChanged(Message);
      break;
    default:
      DefaultHandler(Message);
      break;
  }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::WMMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  if (Button == mbLeft) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) {
      // A double click fires DblClick at once and does not set csClicked, so the release that
      // follows brings no further Click.
      if (Shift.Contains(ssDouble))
        DblClick();
      else
        FControlState += csClicked;
    }
  }
  // csNoStdEvents holds back the mouse event alone; capture and click tracking have already been
  // done above.
  if (FControlStyle.Contains(csNoStdEvents)) return;
  const TPoint p = MessagePos(Message);
  MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::WMMouseUp(TMessage& Message, TMouseButton Button) {
  const TPoint p = MessagePos(Message);
  if (Button == mbLeft) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
      // Cleared before Click runs, so messages handled inside the OnClick handler cannot turn the
      // same press into a second click. Capture has been released by then too.
      FControlState -= csClicked;
      // A press that ends outside the control is no click.
      if (ClientRect().Contains(p)) Click();
    }
  }
  if (!FControlStyle.Contains(csNoStdEvents))
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
  // The popup comes after MouseUp, so OnMouseUp has run before the menu opens.
  if (Button == mbRight) DoContextPopup(p);
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
  // Must be reset on both ways out: left true, it would keep later changes of the control's own
  // font from clearing FParentFont.
  FUpdatingFromParent = true;
  try {
    FFont->Assign(FParent->Font());
  } catch (...) {
    FUpdatingFromParent = false;
    throw;
  }
  FUpdatingFromParent = false;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
  OnClick(this);
}

void TControl::DblClick() {
  OnDblClick(this);
}

void TControl::DoContextPopup(const TPoint& MousePos) {
  if (!FPopupMenu || !FPopupMenu->AutoPopup()) return;
  FPopupMenu->SetPopupComponent(this);
  // Popup is given screen coordinates, while the mouse position is relative to the control.
  const TPoint at = ClientToScreen(MousePos);
  FPopupMenu->Popup(at.X, at.Y);
}

bool TControl::MouseCapture() const {
  return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
  if (MouseCapture() == Value) return;
  SetCaptureControl(Value ? this : nullptr);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  FPopupMenu = Value;
  // Asks the menu to report its end, so that Notification can clear the pointer before it dangles.
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  const TRect r = BoundsRect();
  // The control's area belongs to the parent's window, so the rectangle is invalidated there. The
  // last argument asks for erasing, which an opaque control does not need because it covers its
  // whole area.
  InvalidateRect(FParent->Handle(), &r, IsOpaque ? FALSE : TRUE);
}

void TControl::Invalidate() {
  InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  Invalidate();
  // Invalidate only marks the area; Update passes the request up to have it painted now.
  FParent->Update();
}

bool TControl::HitTest(int32_t X, int32_t Y) {
  return Perform(CM_HITTEST, 0, MAKELPARAM(X, Y)) != HTNOWHERE;
}

void TControl::SetName(const std::string& NewName) {
  // Decided before the name changes, because the test compares the old name with the text. A
  // control named Button1 with the text Button1 takes the new name as its text; one with the text
  // Save keeps it.
  const bool follow = FControlStyle.Contains(csSetCaption) &&
                      !ComponentState().Contains(csLoading) && Name() == FText;
  TComponent::SetName(NewName);
  if (follow) SetText(NewName);
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
  // Anything but a TWinControl, nil included, is ignored, so this call cannot detach the control
  // from its parent.
  if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

}  // namespace vitrel
