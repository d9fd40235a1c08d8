/*
 * Gives controls their common behaviour: bounds and anchors, inherited font and colour, mouse
 * capture, clicks, and the link to an action. Property setters store a value and announce it with
 * Perform, which runs FWindowProc, normally WndProc and then Dispatch, where messages turn into
 * virtual methods and those into events. Layout runs between a control and its parent: SetBounds
 * measures the anchors and asks the parent to align, and the parent answers through
 * SetAlignedBounds. A control without a window borrows its parent's for capture and painting.
 */
#include "platform/controls/Control.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/Action.h"
#include "platform/controls/ActionLink.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/SizeConstraints.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Input.h"
#include "platform/windows/Keyboard.h"

namespace vitrel {

const TEnumType AlignType{
    "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
const TEnumType AnchorKindType{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};

namespace {

// Shared by all controls. It may be out of date, so it is read through GetCaptureControl, which
// compares it with the real window capture.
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

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s;
  // A negative result has the high bit set, which means the key is down. Alt is taken from the
  // message's own data instead.
  if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
  if (KeyData & KF_ALTDOWN_BIT) s += ssAlt;
  return s;
}

TControl* GetCaptureControl() {
  if (!CaptureControl) return nullptr;
  // The window capture may have ended elsewhere (released, window destroyed).
  auto* win = dynamic_cast<TWinControl*>(CaptureControl);
  // A control without a window captures through its parent's, so that is the window to compare.
  if (!win) win = CaptureControl->Parent();
  if (!win || !win->HandleAllocated() || GetCapture() != win->Handle()) return nullptr;
  return CaptureControl;
}

void SetCaptureControl(TControl* Control) {
  ReleaseCapture();
  // The old holder is forgotten even if the new control turns out to have no window to capture
  // with.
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
    : TComponent(AOwner),
      FFont(std::make_unique<TFont>()),
      FColor(clWindow),
      FConstraints(std::make_unique<TSizeConstraints>(this)) {
  FWindowProc = [this](TMessage& m) { WndProc(m); };
  // Setting the current bounds again sends them through Constrain, so a new limit takes effect at
  // once.
  FConstraints->OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
  FFont->OnChange = [this](TObject* Sender) { FontChangeHandler(Sender); };
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl() {
  FActionLink.reset();
  // Tests the pointer itself and not MouseCapture, which is false once the window capture was lost
  // elsewhere; the stale pointer has to go in that case too.
  if (CaptureControl == this) SetCaptureControl(nullptr);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::Publish(TPublisher<TControl>& p) {
  p.Int("Left", &TControl::Left, &TControl::SetLeft)
      .Int("Top", &TControl::Top, &TControl::SetTop)
      .Int("Width", &TControl::Width, &TControl::SetWidth)
      .Int("Height", &TControl::Height, &TControl::SetHeight)
      .String("Hint", &TControl::Hint, &TControl::SetHint)
      .Stored(&TControl::IsHintStored);
}

// Constrains first and compares afterwards, so a request that the limits turn back into the
// current size does nothing. Otherwise the old area is invalidated, the fields change, the new
// area is invalidated and WM_WINDOWPOSCHANGED goes out.
void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  Constrain(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Has to come before the fields change, as it uses the old rectangle. It asks for erasing even
  // for an opaque control, which no longer covers that place.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  WINDOWPOS pos;
  // The structure lives on the stack, so a receiver must not keep the pointer after Perform
  // returns.
  pos.x = FLeft;
  pos.y = FTop;
  pos.cx = FWidth;
  pos.cy = FHeight;
  pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
  Perform(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // Bounds given by the parent's layout must neither replace the measured anchors, or repeated
  // resizing would drift, nor start another alignment.
  if (!FAnchoring) {
    UpdateAnchorRules();
    RequestAlign();
  }
}

void TControl::Constrain(int32_t& AWidth, int32_t& AHeight) const {
  FConstraints->Apply(AWidth, AHeight);
}

void TControl::SetConstraints(TSizeConstraints* Value) {
  FConstraints->Assign(Value);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  UpdateAnchorRules();
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

// An override writes the wanted size into its arguments and returns true; the base has no content
// to measure.
bool TControl::CanAutoSize(int32_t&, int32_t&) {
  return false;
}

void TControl::AdjustSize() {
  // During loading the size is left alone, and Loaded calls this again.
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  int32_t w = FWidth;
  int32_t h = FHeight;
  if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

// Records where the control stands in its parent: the distances to the right and bottom edges, and
// its centre as a fraction of the parent's size. In a parent 200 wide, a control at 120 with a
// width of 60 gets 20 on the right and a centre of 0.75.
void TControl::UpdateAnchorRules() {
  // Stays false without a parent or while loading, and AnchoredBounds then returns the bounds
  // unchanged.
  FAnchorsMeasured = false;
  if (!FParent || ComponentState().Contains(csLoading)) return;
  const TRect client = FParent->ClientRect();
  const int32_t pw = client.Width();
  const int32_t ph = client.Height();
  FAnchorRight = pw - (FLeft + FWidth);
  FAnchorBottom = ph - (FTop + FHeight);
  FAnchorCenterX = pw > 0 ? (FLeft + FWidth / 2.0) / pw : 0;
  FAnchorCenterY = ph > 0 ? (FTop + FHeight / 2.0) / ph : 0;
  FAnchorsMeasured = true;
}

// Works out the bounds for a new parent size without applying them. With the control at 120, 60
// wide, and the parent growing from 200 to 300, akLeft alone keeps it, both sides widen it to 160,
// akRight alone moves it to 220, and neither puts it at 195 to keep its relative centre.
TRect TControl::AnchoredBounds(int32_t ParentWidth, int32_t ParentHeight) const {
  int32_t left = FLeft, top = FTop, width = FWidth, height = FHeight;
  if (!FAnchorsMeasured) return Bounds(left, top, width, height);
  const bool l = FAnchors.Contains(akLeft), r = FAnchors.Contains(akRight);
  const bool t = FAnchors.Contains(akTop), b = FAnchors.Contains(akBottom);
  if (l && r)
    width = std::max(0, ParentWidth - FAnchorRight - left);
  else if (r)
    left = ParentWidth - FAnchorRight - width;
  else if (!l)
    left = static_cast<int32_t>(std::lround(FAnchorCenterX * ParentWidth - width / 2.0));
  if (t && b)
    height = std::max(0, ParentHeight - FAnchorBottom - top);
  else if (b)
    top = ParentHeight - FAnchorBottom - height;
  else if (!t)
    top = static_cast<int32_t>(std::lround(FAnchorCenterY * ParentHeight - height / 2.0));
  return Bounds(left, top, width, height);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControls(this);
}

void TControl::SetAlignedBounds(const TRect& R) {
  // The earlier value is restored and not simply false, so that a nested call does not end the
  // outer one's protection. The catch is needed because a flag left set would stop the control
  // from measuring its anchors.
  const bool was = FAnchoring;
  FAnchoring = true;
  try {
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
  } catch (...) {
    FAnchoring = was;
    throw;
  }
  FAnchoring = was;
}

void TControl::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  FExplicitBounds.Define(Filer);
}

// Does what was put off while csLoading was set: the anchors, the automatic size and the values of
// the action.
void TControl::Loaded() {
  TComponent::Loaded();
  UpdateAnchorRules();
  AdjustSize();
  // The action's state, which the form file may have overridden in part.
  if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), true);
}

void TControl::SetClientSize(int32_t AWidth, int32_t AHeight) {
  const TRect client = ClientRect();
  // The difference between the outer and the client size is the frame, which is kept: 200 outside
  // with 196 inside makes a wanted 300 into 304.
  SetBounds(FLeft, FTop, FWidth - client.Width() + AWidth, FHeight - client.Height() + AHeight);
}

// Adds up the positions along the chain of parents. A control without a parent takes its own
// position as already on the screen.
TPoint TControl::ClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  const TPoint origin = FParent->ClientOrigin();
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
  // The control keeps its own TFont and copies into it, so the caller's object is not held.
  FFont->Assign(Value);
}

void TControl::FontChangeHandler(TObject*) {
  // A font changed directly ends the following of the parent; one copied by CMParentFontChanged
  // does not, as the flag is set meanwhile.
  if (!FUpdatingFromParent) FParentFont = false;
  FontChanged();
}

void TControl::FontChanged() {
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  // Switching it on fetches the parent's font at once, but not while properties are being read.
  if (FParent && Value && !ComponentState().Contains(csReading))
    Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  // Done before the comparison, so that even setting the current colour stops the control from
  // following its parent.
  if (!FUpdatingColorFromParent) FParentColor = false;
  if (FColor == Value) return;
  FColor = Value;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (FParent && Value && !ComponentState().Contains(csReading))
    Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::CMParentColorChanged(TMessage&) {
  if (!FParentColor || !FParent) return;
  // Tells SetColor that the value comes from the parent. It is cleared on an exception too, or
  // later explicit colours would leave ParentColor on.
  FUpdatingColorFromParent = true;
  try {
    SetColor(FParent->Color());
  } catch (...) {
    FUpdatingColorFromParent = false;
    throw;
  }
  FUpdatingColorFromParent = false;
}

TBasicAction* TControl::Action() const {
  return FActionLink ? FActionLink->Action() : nullptr;
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink() {
  return std::make_unique<TControlActionLink>(this);
}

// Null drops the link. The link object is created on first use and kept when another action
// replaces the first.
void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = CreateActionLink();
  if (FActionLink->Action() == Value) return;
  FActionLink->SetAction(Value);
  // Values come through the link's setters, which spare what the control set
  // itself; a change only needs showing.
  FActionLink->OnChange = [this](TObject*) { Invalidate(); };
  // While loading, the properties still to be read could be mistaken for empty ones, so Loaded
  // does this instead.
  if (!ComponentState().Contains(csLoading)) ActionChange(Value, true);
  // Asks to be told when the action is destroyed; Notification then drops the link.
  Value->FreeNotification(this);
}

void TControl::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  // An action that is not a TCustomAction has no caption or state to copy.
  if (!action) return;
  // Linking fills in what the control leaves empty; later changes come
  // through the link's setters.
  if (!CheckDefaults || FText.empty() || FText == Name()) SetText(action->Caption());
  // A control that was disabled on its own stays disabled when it is linked, and the same goes for
  // one that is hidden.
  if (!CheckDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!CheckDefaults || FHint.empty()) SetHint(action->Hint());
  if (!CheckDefaults || FVisible) SetVisible(action->Visible());
}

void TControl::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

// This and the next three report whether a value is the control's own; one that comes from the
// action need not be stored with it.
bool TControl::IsCaptionStored() const {
  return !FActionLink || !FActionLink->IsCaptionLinked();
}
bool TControl::IsEnabledStored() const {
  return !FActionLink || !FActionLink->IsEnabledLinked();
}
bool TControl::IsHintStored() const {
  return !FActionLink || !FActionLink->IsHintLinked();
}
bool TControl::IsVisibleStored() const {
  return !FActionLink || !FActionLink->IsVisibleLinked();
}

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // Leaves the old parent before joining the new one, so that the control is not in two lists at
  // once.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// The order of FControls is the stacking order, with the last in front. Erasing relies on a
// control with a parent being in that parent's list.
void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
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
  TMessage message{Msg, WParam, LParam, 0};
  // A copy: the method may be replaced, or the control freed, while it runs.
  const TWndMethod proc = FWindowProc;
  proc(message);
  return message.Result;
}

void TControl::SetWindowProc(TWndMethod Value) {
  // An empty value restores the control's own WndProc, so Perform has a method to call.
  if (Value)
    FWindowProc = std::move(Value);
  else
    FWindowProc = [this](TMessage& m) { WndProc(m); };
}

// Updates csLButtonDown before dispatching, so the handlers already see the new state.
void TControl::WndProc(TMessage& Message) {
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
      // The whole rectangle counts as hit unless an override or a replaced window procedure
      // answers otherwise.
      Message.Result = HTCLIENT;
      break;
    case CM_VISIBLECHANGED:
      // Passes true because a control that was just hidden still has to be repainted over. Its
      // background is then erased, whether it is opaque or not.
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
    case CM_PARENTCOLORCHANGED:
      CMParentColorChanged(Message);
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
      // A double click does not set csClicked, so the release that ends it is not reported as a
      // second click.
      if (Shift.Contains(ssDouble))
        DblClick();
      else
        FControlState += csClicked;
    }
  }
  // Suppresses only the mouse events; capture and clicks have been dealt with by now.
  if (FControlStyle.Contains(csNoStdEvents)) return;
  const TPoint p = MessagePos(Message);
  MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::WMMouseUp(TMessage& Message, TMouseButton Button) {
  const TPoint p = MessagePos(Message);
  if (Button == mbLeft) {
    // Capture is given back before Click, so a handler that opens a window does not do so with the
    // mouse still held.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
      // Cleared whether or not the release was inside, so that each press gives at most one click.
      // Click runs before MouseUp.
      FControlState -= csClicked;
      // A press that ends outside the control is no click.
      if (ClientRect().Contains(p)) Click();
    }
  }
  if (!FControlStyle.Contains(csNoStdEvents))
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
  if (Button == mbRight) DoContextPopup(p);
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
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
  // A handler of its own wins over the action, unless it is the action's.
  TBasicAction* action = Action();
  // A handler without a name cannot be compared with the action's, so it counts as the control's
  // own. When the names match, the call goes through the action instead.
  if (OnClick.Assigned() && (!action || OnClick.HandlerName().empty() ||
                             OnClick.HandlerName() != action->OnExecute.HandlerName())) {
    OnClick(this);
    return;
  }
  if (action && !ComponentState().Contains(csDesigning)) {
    FActionLink->Execute(this);
    return;
  }
  OnClick(this);
}

void TControl::DblClick() {
  OnDblClick(this);
}

void TControl::DoContextPopup(const TPoint& MousePos) {
  if (!FPopupMenu || !FPopupMenu->AutoPopup()) return;
  // Set before the menu opens, so its handlers can tell which control it was opened for.
  FPopupMenu->SetPopupComponent(this);
  const TPoint at = ClientToScreen(MousePos);
  FPopupMenu->Popup(at.X, at.Y);
}

bool TControl::MouseCapture() const {
  return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
  // Releasing does nothing when another control holds the capture, which therefore keeps it.
  if (MouseCapture() == Value) return;
  SetCaptureControl(Value ? this : nullptr);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  FPopupMenu = Value;
  // The menu is not owned here; its removal notice makes Notification clear the pointer.
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
  if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action())
    SetAction(nullptr);
}

// Marks the control's rectangle in the parent's window, so without a window there is nothing to
// do. An opaque control paints its whole area, and skipping the erase avoids flicker.
void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  const TRect r = BoundsRect();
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
  FParent->Update();
}

bool TControl::HitTest(int32_t X, int32_t Y) {
  // Asked by message, so that a control can shape its hit area by answering HTNOWHERE.
  return Perform(CM_HITTEST, 0, MAKELPARAM(X, Y)) != HTNOWHERE;
}

void TControl::SetName(const std::string& NewName) {
  // Decided before the name changes: a caption still equal to the old name follows the new one, a
  // caption of its own stays.
  const bool follow = FControlStyle.Contains(csSetCaption) &&
                      !ComponentState().Contains(csLoading) && Name() == FText;
  TComponent::SetName(NewName);
  if (follow) SetText(NewName);
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
  // A component that is not a TWinControl cannot hold controls and is ignored.
  if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

}  // namespace vitrel
