#include "platform/controls/CustomForm.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/controls/ActionList.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/FormResources.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/Screen.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Stream.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/windows/Input.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Monitor.h"

namespace vitrel {

const TEnumType FormBorderStyleType{
    "TFormBorderStyle",
    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const TEnumType WindowStateType{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
const TEnumType PositionType{
    "TPosition",
    {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
     "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter", "poWorkAreaCenter"}};

namespace {

// The style bits a border style decides; the others stay as they are.
constexpr DWORD kBorderMask = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                              WS_MAXIMIZEBOX | WS_DLGFRAME | WS_BORDER;

// Whether Control is Ancestor or lies inside it.
bool IsWithin(const TControl* Control, const TControl* Ancestor) {
  for (const TControl* c = Control; c; c = c->Parent())
    if (c == Ancestor) return true;
  return false;
}

// Sends Msg to every control inside Parent, depth first, until one answers
// with a result other than 0; returns that result.
LRESULT Broadcast(TWinControl* Parent, UINT Msg, WPARAM WParam, LPARAM LParam) {
  const std::vector<TControl*> controls = Parent->ControlList();
  for (TControl* c : controls) {
    if (const LRESULT r = c->Perform(Msg, WParam, LParam)) return r;
    if (auto* win = dynamic_cast<TWinControl*>(c))
      if (const LRESULT r = Broadcast(win, Msg, WParam, LParam)) return r;
  }
  return 0;
}

// The actions of the controls inside Parent not updated yet.
void InitiateActions(TWinControl* Parent, std::set<TBasicAction*>& Done) {
  for (TControl* c : std::vector<TControl*>(Parent->ControlList())) {
    if (TBasicAction* action = c->Action(); action && Done.insert(action).second)
      c->InitiateAction();
    if (auto* win = dynamic_cast<TWinControl*>(c)) InitiateActions(win, Done);
  }
}

// The actions of menu entries not updated yet.
void InitiateMenuActions(TMenuItem* Item, std::set<TBasicAction*>& Done) {
  if (TBasicAction* action = Item->Action(); action && Done.insert(action).second) action->Update();
  for (int i = 0; i < Item->Count(); ++i) InitiateMenuActions(Item->Items(i), Done);
}

}  // namespace

TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* top = Control;
  while (top && top->Parent()) top = top->Parent();
  return top ? dynamic_cast<TCustomForm*>(const_cast<TControl*>(top)) : nullptr;
}

// FVisible is set directly, so nothing is shown yet. Registering with Screen is what lets
// ShowModal find this form and disable it.
TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
  FVisible = false;
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  SetColor(clBtnFace);
  SetParentFont(false);
  Screen->AddForm(this);
}

// Does not fire this form's own OnDestroy: descendant parts are already gone here, so virtual
// calls would no longer reach them.
TCustomForm::~TCustomForm() {
  // Owned forms hear of their end while they are still whole.
  for (TComponent* c : ComponentList())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) form->BeforeDestruction();
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  Screen->RemoveForm(this);
}

void TCustomForm::Initialize() {
  // Makes UpdateShowing return at once, so a Visible read from a form file shows no half-read
  // form.
  FCreating = true;
  // The form files of the classes from TForm's first descendant down to
  // this one: an inherited form is read over its ancestor's.
  std::vector<const TClassInfo*> classes;
  // Collects the most derived class first; the loop below runs backwards. With TForm, then A, then
  // B derived from A, the list is B, A and the files are read A, B.
  for (const TClassInfo* c = ClassType();
       c && c != TForm::ClassInfo() && c != TCustomForm::ClassInfo(); c = c->Parent())
    classes.push_back(c);
  for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
    const std::vector<uint8_t>* data = FindFormResource((*it)->Name());
    if (!data) continue;
    TMemoryStream stream(*data);
    ReadComponent(stream, this);
  }
  // Must be cleared before AfterConstruction, whose UpdateShowing would otherwise do nothing.
  FCreating = false;
  AfterConstruction();
}

void TCustomForm::AfterConstruction() {
  DoCreate();
  if (FVisible) UpdateShowing();
}

void TCustomForm::BeforeDestruction() {
  if (FDestroyFired) return;
  // Set before the handler runs, so a nested call cannot fire OnDestroy again.
  FDestroyFired = true;
  DoDestroy();
}

void TCustomForm::Free() {
  BeforeDestruction();
  delete this;
}

void TCustomForm::DoCreate() {
  OnCreate(this);
}
void TCustomForm::DoDestroy() {
  OnDestroy(this);
}
void TCustomForm::DoShow() {
  OnShow(this);
}
void TCustomForm::DoHide() {
  OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
  OnClose(this, Action);
}

DWORD TCustomForm::BorderStyleBits(DWORD& ExStyle) const {
  // ExStyle is both input and output. Clearing the bit first lets a change from bsToolWindow to
  // bsSingle drop the small caption.
  ExStyle &= ~WS_EX_TOOLWINDOW;
  switch (FBorderStyle) {
    case bsNone:
      return WS_POPUP;
    case bsSingle:
      return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    case bsDialog:
      return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case bsToolWindow:
      ExStyle |= WS_EX_TOOLWINDOW;
      return WS_CAPTION | WS_SYSMENU;
    case bsSizeToolWin:
      ExStyle |= WS_EX_TOOLWINDOW;
      return WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    case bsSizeable:
    default:
      return WS_OVERLAPPEDWINDOW;
  }
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Replaces the style chosen by the base class, so the disabled bit has to be added again below.
  Params.Style = BorderStyleBits(Params.ExStyle) | WS_CLIPCHILDREN;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  Params.WndParent = Application->Handle();
  Params.WinClassName = Utf8ToUtf16(ClassName());
}

void TCustomForm::CreateHandle() {
  TWinControl::CreateHandle();
  // A window created anew while the form counts as shown is shown again, without a second OnShow.
  // On the first showing FShowing is still false here, so UpdateShowing does not re-enter itself.
  if (FHandle && FShowing) UpdateShowing();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  const int32_t clientWidth = ClientWidth(), clientHeight = ClientHeight();
  const TRect outer = BoundsRect();
  FBorderStyle = Value;
  if (FHandle) ApplyBorderStyle();
  // A form file stores the client size the form was designed at; a border
  // changed while it is read (a component taking the form over) keeps it.
  // Otherwise the outer bounds stay, as the classic form's do.
  if (ComponentState().Contains(csLoading) || FCreating) {
    SetClientSize(clientWidth, clientHeight);
  } else if (FHandle) {
    const TRect window = BoundsToWindow(outer);
    SetWindowPos(FHandle, nullptr, window.Left, window.Top, window.Width(), window.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateBounds();
  }
  AlignControls(nullptr);
}

TRect TCustomForm::FrameExtents() const {
  const int32_t padded = GetSystemMetrics(SM_CXPADDEDBORDER);
  const int32_t fixed = GetSystemMetrics(SM_CXFIXEDFRAME) + padded;
  const int32_t sizing = GetSystemMetrics(SM_CXSIZEFRAME) + padded;
  const int32_t caption = GetSystemMetrics(SM_CYCAPTION);
  const int32_t small = GetSystemMetrics(SM_CYSMCAPTION);
  switch (FBorderStyle) {
    case bsNone:
      return {};
    case bsSingle:
    case bsDialog:
      return {fixed, fixed + caption, fixed, fixed};
    case bsToolWindow:
      return {fixed, fixed + small, fixed, fixed};
    case bsSizeToolWin:
      return {sizing, sizing + small, sizing, sizing};
    case bsSizeable:
    default:
      return {sizing, sizing + caption, sizing, sizing};
  }
}

TRect TCustomForm::ClientRect() const {
  const TRect f = FrameExtents();
  return Rect(0, 0, std::max(0, FWidth - f.Left - f.Right),
              std::max(0, FHeight - f.Top - f.Bottom));
}

void TCustomForm::SetClientSize(int32_t AWidth, int32_t AHeight) {
  const TRect f = FrameExtents();
  // A client size near the integer limit (from a form file) keeps to it
  // instead of overflowing with the frame.
  const auto outer = [](int32_t client, int32_t frame) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{client} + frame, INT32_MIN, INT32_MAX));
  };
  SetBounds(FLeft, FTop, outer(AWidth, f.Left + f.Right), outer(AHeight, f.Top + f.Bottom));
}

TRect TCustomForm::BoundsToWindow(const TRect& B) const {
  const TRect f = FrameExtents();
  return Rect(B.Left + f.Left, B.Top + f.Top, std::max(B.Left + f.Left, B.Right - f.Right),
              std::max(B.Top + f.Top, B.Bottom - f.Bottom));
}

TRect TCustomForm::WindowToBounds(const TRect& W) const {
  const TRect f = FrameExtents();
  return Rect(W.Left - f.Left, W.Top - f.Top, W.Right + f.Right, W.Bottom + f.Bottom);
}

void TCustomForm::ApplyBorderStyle() {
  DWORD ex = static_cast<DWORD>(GetWindowLongW(FHandle, GWL_EXSTYLE));
  // BorderStyleBits also changes ex, so this must come before ex is written back. Bits outside the
  // mask, such as WS_VISIBLE, survive.
  const DWORD style =
      (static_cast<DWORD>(GetWindowLongW(FHandle, GWL_STYLE)) & ~kBorderMask) | BorderStyleBits(ex);
  SetWindowLongW(FHandle, GWL_STYLE, static_cast<LONG>(style));
  SetWindowLongW(FHandle, GWL_EXSTYLE, static_cast<LONG>(ex));
  // Windows applies changed frame styles only after SWP_FRAMECHANGED; the zero position and size
  // are ignored.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  FWindowState = Value;
  // Without a shown window the value is just kept; UpdateShowing uses it later.
  if (!FHandle || !FShowing) return;
  ShowWindow(FHandle, Value == wsMinimized   ? SW_MINIMIZE
                      : Value == wsMaximized ? SW_MAXIMIZE
                                             : SW_RESTORE);
}

void TCustomForm::Show() {
  SetVisible(true);
  if (FHandle && FVisible)
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::UpdateShowing() {
  if (FCreating || ComponentState().Contains(csLoading)) return;
  if (FVisible) {
    HandleNeeded();
    // Placed once only, so a form that is hidden and shown again stays where the user moved it.
    if (!FPositioned) {
      FPositioned = true;
      ApplyPosition();
    }
    if (!FShowing) {
      // Set before DoShow, so a nested call from OnShow does not fire the event again.
      FShowing = true;
      DoShow();
      if (!FVisible) return;  // OnShow hid the form again
    }
    ShowWindow(FHandle, FWindowState == wsMinimized   ? SW_SHOWMINIMIZED
                        : FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                                                      : SW_SHOWNORMAL);
  } else if (FHandle) {
    if (FShowing) {
      FShowing = false;
      DoHide();
    }
    ShowWindow(FHandle, SW_HIDE);
  }
}

void TCustomForm::ApplyPosition() {
  TRect area = Rect(0, 0, Screen->Width(), Screen->Height());
  switch (FPosition) {
    case poDefault:
    case poDefaultPosOnly: {
      // The desktop's default places: down and right from the work area's
      // corner, one caption further for each form placed so, eight steps round.
      static int placed = 0;
      const TRect work = Screen->WorkAreaRect();
      const int32_t step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXSIZEFRAME);
      const int32_t offset = (placed++ % 8) * step;
      SetBounds(work.Left + offset, work.Top + offset, Width(), Height());
      return;
    }
    case poScreenCenter:
      break;
    case poDesktopCenter:
      area = Screen->DesktopRect();
      break;
    case poMainFormCenter:
      if (TCustomForm* main = Application->MainForm(); main && main != this)
        area = main->BoundsRect();
      break;
    case poOwnerFormCenter:
      if (auto* owner = dynamic_cast<TCustomForm*>(Owner())) area = owner->BoundsRect();
      break;
    case poWorkAreaCenter:
      area = Screen->WorkAreaRect();
      break;
    default:
      return;  // where the form was designed
  }
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
            Width(), Height());
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // Only ends the loop in ShowModal; the close events are asked there, through CloseModal.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  // For the main form, every action except caNone terminates the application, even caMinimize.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    default:
      Release();
      break;
  }
}

// A refusal by either event leaves caNone, which resets the result to mrNone and keeps the modal
// loop running.
void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone)
    FModalResult = mrNone;
  else if (action == caFree)
    Release();
}

TModalResult TCustomForm::ShowModal() {
  if (FVisible || !Enabled() || FModal)
    throw EInvalidOperation("Cannot make a visible window modal");
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  // The other forms take no input while this one runs.
  std::vector<HWND> disabled;
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    // Windows already disabled are left out, so a nested modal form does not wake those its outer
    // one disabled.
    if (f == this || !f->HandleAllocated() || !IsWindowEnabled(f->FHandle)) continue;
    EnableWindow(f->FHandle, FALSE);
    disabled.push_back(f->FHandle);
  }
  // However the loop ends, the form stops being modal and the others wake.
  struct TModalScope {
    TCustomForm& Form;
    const std::vector<HWND>& Disabled;
    ~TModalScope() {
      Form.FModal = false;
      // A form may have been destroyed during the loop, hence the IsWindow test.
      for (HWND wnd : Disabled)
        if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
    }
  };
  FModal = true;
  const TModalScope scope{*this, disabled};
  Show();
  FModalResult = mrNone;
  // A result of mrOk first passes CloseModal; if refused, it is mrNone again and the loop goes on.
  // Termination gives mrCancel without asking.
  do {
    Application->HandleMessage();
    if (Application->Terminated())
      FModalResult = mrCancel;
    else if (FModalResult != mrNone)
      CloseModal();
  } while (FModalResult == mrNone);
  Hide();
  return FModalResult;
}

void TCustomForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  // The loop may be about to wait for the next message: give it one, which
  // also wakes a backend that is waiting in its own event loop.
  if (FModal && Value != mrNone && FHandle) PostMessageW(FHandle, WM_NULL, 0, 0);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  if (Control && (!IsWithin(Control, this) || Control == this))
    throw EInvalidOperation("Invalid parent for the active control");
  if (ComponentState().Contains(csLoading) || FCreating) {
    FActiveControl = Control;
    return;
  }
  if (Control && FVisible && !Control->CanFocus())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (FHandle && GetActiveWindow() == FHandle) {
    if (Control)
      vitrel::SetFocus(Control->Handle());
    else
      vitrel::SetFocus(FHandle);
  }
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (!Control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  vitrel::SetFocus(Control->Handle());
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (FFocusedControl && IsWithin(FFocusedControl, Control)) {
    FFocusedControl = nullptr;
    if (Removing && FHandle && GetFocus() && IsWithin(FindFocusedControl(), Control))
      vitrel::SetFocus(FHandle);
  }
  if (FActiveControl && IsWithin(FActiveControl, Control)) FActiveControl = nullptr;
}

TWinControl* TCustomForm::FindFocusedControl() const {
  return FFocusedControl && FFocusedControl->HandleAllocated() && FFocusedControl->Focused()
             ? FFocusedControl
             : nullptr;
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (Control == FFocusedControl) return;
  TWinControl* old = FFocusedControl;
  FFocusedControl = Control;
  FActiveControl = Control;
  if (old) old->Perform(CM_EXIT, 0, 0);
  // The exit handler may have moved the focus on already.
  if (FFocusedControl == Control && Control) Control->Perform(CM_ENTER, 0, 0);
  Broadcast(this, CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(FFocusedControl));
}

void TCustomForm::WMActivate(TMessage& Message) {
  if (LOWORD(Message.WParam) == WA_INACTIVE || IsIconic(FHandle)) {
    DefaultHandler(Message);
    return;
  }
  // The control that had the focus gets it back; else the first tab stop.
  if (FActiveControl && FActiveControl->CanFocus()) {
    vitrel::SetFocus(FActiveControl->Handle());
    return;
  }
  FActiveControl = nullptr;
  SelectFirst();
  if (!FActiveControl) DefaultHandler(Message);
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  const WORD key = static_cast<WORD>(Message.WParam);
  if (key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
    SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
    Message.Result = 1;
    return;
  }
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
    // Arrows step among the siblings of the active control (the buttons of
    // a row), tab stops or not; controls that want arrows keep them.
    if (FActiveControl && FActiveControl->Parent()) {
      FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN,
                                           false);
      Message.Result = 1;
    }
    return;
  }
  if (key == VK_RETURN || key == VK_ESCAPE)
    Message.Result = Broadcast(this, CM_DIALOGKEY, Message.WParam, Message.LParam);
}

bool TCustomForm::IsShortCut(uint16_t ShortCut) {
  if (ShortCut == 0 || ComponentState().Contains(csDesigning)) return false;
  for (TComponent* c : std::vector<TComponent*>(ComponentList()))
    if (auto* list = dynamic_cast<TCustomActionList*>(c))
      if (list->IsShortCut(ShortCut)) return true;
  return false;
}

void TCustomForm::UpdateActions() {
  if (ComponentState().Contains(csDesigning) || !FShowing) return;
  std::set<TBasicAction*> done;
  for (TComponent* c : std::vector<TComponent*>(ComponentList()))
    if (auto* list = dynamic_cast<TCustomActionList*>(c)) {
      list->UpdateActions();
      done.insert(list->ActionsList().begin(), list->ActionsList().end());
    }
  InitiateActions(this, done);
  for (TComponent* c : std::vector<TComponent*>(ComponentList()))
    if (auto* menu = dynamic_cast<TMenu*>(c)) InitiateMenuActions(menu->Items(), done);
}

void TCustomForm::Release() {
  PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::PaintWindow(TCanvas* ACanvas) {
  // The device context is borrowed for this call only, so the canvas lets go of it on both the
  // normal and the exception path.
  FCanvas->SetHandle(ACanvas->Handle());
  FCanvas->Brush()->SetColor(Color());
  FCanvas->Brush()->SetStyle(bsSolid);
  FCanvas->FillRect(ClientRect());
  try {
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
}

void TCustomForm::Paint() {
  OnPaint(this);
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      Close();
      break;
    case CM_RELEASE:
      Free();
      return;  // gone
    case WM_ACTIVATE:
      WMActivate(Message);
      break;
    case CM_DIALOGKEY:
      CMDialogKey(Message);
      break;
    case WM_SIZE:
      if (FShowing) {
        if (Message.WParam == SIZE_MINIMIZED)
          FWindowState = wsMinimized;
        else if (Message.WParam == SIZE_MAXIMIZED)
          FWindowState = wsMaximized;
        else if (Message.WParam == SIZE_RESTORED && !IsIconic(FHandle) && !IsZoomed(FHandle))
          FWindowState = wsNormal;
      }
      TWinControl::Dispatch(Message);
      break;
    default:
      TWinControl::Dispatch(Message);
      break;
  }
}

}  // namespace vitrel
