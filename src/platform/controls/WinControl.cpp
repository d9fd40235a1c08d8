/*
 * Gives a control a window and makes it the parent of others. Windows are created on demand,
 * parents before children, and torn down in the opposite order. Window messages run through the
 * control's window procedure to WndProc, which passes mouse input to children, and on to Dispatch,
 * which handles painting, bounds and state changes. FControls is the shared order for both
 * painting and hit testing. The bounds fields feed window creation and afterwards follow what the
 * window manager reports.
 */
#include "platform/controls/WinControl.h"

#include <algorithm>

#include "platform/controls/GraphicControl.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Input.h"

namespace vitrel {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Children go first, while this control is still whole: they may talk to
  // other components of the same owner as they are destroyed.
  Destroying();
  while (!FControls.empty()) delete FControls.back();
  DestroyHandle();
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // A child window needs its parent's window first. Creating that one may already create this one
  // through UpdateShowing; CreateHandle then returns at once.
  if (Parent()) Parent()->HandleNeeded();
  CreateHandle();
}

void TWinControl::RecreateWnd() {
  // Without a window there is nothing to renew: the next creation reads the current settings
  // anyway.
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
  // A control has one parent at a time, so it leaves the old one before it joins this one.
  if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    // If this control has no window yet, CreateHandle brings up the child later.
    if (FHandle) win->UpdateShowing();
  } else {
    AControl->Invalidate();
  }
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  // Capture and mouse tracking are let go first, so that neither keeps pointing at a control that
  // has left.
  if (GetCaptureControl() == AControl) SetCaptureControl(nullptr);
  if (FMouseControl == AControl) FMouseControl = nullptr;
  // Done while FParent is still set, because a control without a window shows on its parent's
  // surface.
  AControl->Invalidate();
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) win->DestroyHandle();
  // Searched again because the calls above can run handlers that change the list and make the
  // first iterator invalid.
  FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
  AControl->FParent = nullptr;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
  const bool designing = ComponentState().Contains(csDesigning);
  // Runs from the last child to the first: later ones are painted over earlier ones, so the
  // topmost match wins.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!AllowWinControls && dynamic_cast<TWinControl*>(c)) continue;
    const bool shown =
        c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible));
    if (!shown || (!c->Enabled() && !AllowDisabled)) continue;
    if (!c->BoundsRect().Contains(Pos)) continue;
    // HitTest gets the child's own coordinates: position (30, 40) over a child at (10, 15) becomes
    // (20, 25). A child that declines lets the search go on to those below it.
    if (c->HitTest(Pos.X - c->Left(), Pos.Y - c->Top())) return c;
  }
  return nullptr;
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  if (FHandle) {
    // The window manager answers with WM_WINDOWPOSCHANGED, which takes the new
    // bounds; reading them back covers a hook that keeps the message.
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateBounds();
  } else {
    // Without a window the fields are the only record; CreateParams hands them over when the
    // window is made.
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
  }
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT r;
  if (!GetWindowRect(FHandle, &r)) return;
  if (Parent() && Parent()->HandleAllocated()) {
    // GetWindowRect answers in screen coordinates, while a child's bounds are relative to its
    // parent's client area. A window at (130, 250) in a parent whose client area starts at (100,
    // 200) gets Left 30 and Top 50; its size is unchanged.
    POINT origin{r.Left, r.Top};
    vitrel::ScreenToClient(Parent()->FHandle, &origin);
    OffsetRect(r, origin.X - r.Left, origin.Y - r.Top);
  }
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
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Reads the field directly, so this does not create the parent's window; HandleNeeded has seen
  // to that beforehand.
  Params.WndParent = Parent() ? Parent()->FHandle : nullptr;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Parameters without WS_CHILD may go without a parent window, as a top-level window does.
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
    // A copy, so the procedure being run stays alive even if a handler replaces the control's hook
    // meanwhile.
    const TWndMethod proc = FWindowProc;
    proc(m);
  });
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  HWND wnd = FHandle;
  DestroyWindow(wnd);
  // WM_NCDESTROY normally clears the handle during DestroyWindow; this covers a hook that keeps
  // that message. Until then the handle stays set, since DefaultHandler needs it for the closing
  // messages.
  FHandle = nullptr;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  // Takes over the bounds the window really got, which may differ from those asked for.
  UpdateBounds();
  // Children come after this window exists, as UpdateShowing tests the parent's handle. This
  // window is shown last, with its visible children already in place.
  for (TControl* c : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->UpdateShowing();
  UpdateShowing();
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // The state marks the whole teardown, including the children's, and is taken back once the
  // window is gone.
  SetControlState(ControlState() + TControlState{csDestroyingHandle});
  // Children close their windows through their own DestroyHandle before the parent's window would
  // take them along.
  for (TControl* c : FControls)
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->DestroyHandle();
  DestroyWnd();
  SetControlState(ControlState() - TControlState{csDestroyingHandle});
}

void TWinControl::UpdateShowing() {
  // A visible child of a parent without a window does not count as showing yet; the parent's
  // CreateHandle calls this again.
  const bool showing = Visible() && (!Parent() || Parent()->HandleAllocated());
  // Creating the window calls UpdateShowing once more from inside; that call finds the handle set
  // and goes no deeper.
  if (showing) HandleNeeded();
  if (!FHandle) return;
  ShowWindow(FHandle, showing ? SW_SHOW : SW_HIDE);
}

void TWinControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_MOUSEMOVE) {
    // Tracking comes before the message is passed on, so a child gets its enter message ahead of
    // the first move.
    TrackMouse(Message);
  } else if (Message.Msg == WM_MOUSELEAVE) {
    SetMouseControl(nullptr);
  }
  // Wheel messages and WM_MOUSELEAVE have numbers above this range and stay with this control.
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MBUTTONDBLCLK && IsControlMouseMsg(Message))
    return;
  TControl::WndProc(Message);
}

void TWinControl::TrackMouse(const TMessage& Message) {
  if (!FHandle) return;
  // No mouse control means the mouse has just come in. One request lasts until WM_MOUSELEAVE,
  // which clears the field so that the next move asks again.
  if (!FMouseControl) {
    // WM_MOUSELEAVE tells when the mouse goes off the window again.
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = FHandle;
    TrackMouseEvent(&track);
  }
  TControl* target = nullptr;
  TControl* capture = GetCaptureControl();
  // A child holding the capture keeps the mouse even when the pointer is outside its bounds.
  if (capture && capture->Parent() == this)
    target = capture;
  else
    target = ControlAtPos(PointFromLParam(Message.LParam), false);
  SetMouseControl(target ? target : this);
}

void TWinControl::SetMouseControl(TControl* Control) {
  if (Control == FMouseControl) return;
  TControl* old = FMouseControl;
  // Stored before anyone is told, so a handler that causes another mouse move sees the new state
  // and no control is left twice.
  FMouseControl = Control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  // The leave handler may have moved the mouse control on already.
  if (Control && Control == FMouseControl)
    Control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* control = nullptr;
  // While this window has the capture, position does not matter: the message goes to the capturing
  // child, or stays here if there is none.
  if (FHandle && GetCapture() == FHandle) {
    TControl* capture = GetCaptureControl();
    if (capture && capture->Parent() == this) control = capture;
  } else {
    control = ControlAtPos(PointFromLParam(Message.LParam), false);
  }
  if (!control) return false;
  const TPoint p = PointFromLParam(Message.LParam);
  // The point is moved into the child's coordinates: (50, 60) for a child at (40, 45) is passed on
  // as (10, 15).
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
      // The default handling needs the handle, so it runs before the handle is cleared.
      DefaultHandler(Message);
      FHandle = nullptr;
      FMouseControl = nullptr;
      break;
    case CM_VISIBLECHANGED:
      UpdateShowing();
      break;
    case CM_ENABLEDCHANGED:
      if (FHandle) EnableWindow(FHandle, Enabled() ? TRUE : FALSE);
      break;
    case CM_TEXTCHANGED:
      if (FHandle) SetWindowTextW(FHandle, Utf8ToUtf16(Text()).c_str());
      Invalidate();
      break;
    case CM_FONTCHANGED:
      Invalidate();
      NotifyControls(CM_PARENTFONTCHANGED);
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
  // The bounds are read first because the default handling sends WM_SIZE and WM_MOVE, whose
  // handlers should see the new values.
  UpdateBounds();
  DefaultHandler(Message);
}

void TWinControl::NotifyControls(UINT Msg) {
  // A child may leave the list while it is told.
  const std::vector<TControl*> controls = FControls;
  // The search compares pointers only, so a child destroyed in the meantime is never touched.
  for (TControl* c : controls)
    if (std::find(FControls.begin(), FControls.end(), c) != FControls.end()) c->Perform(Msg, 0, 0);
}

void TWinControl::WMPaint(TMessage& Message) {
  TCanvas canvas;
  if (Message.WParam) {
    // Painting into a given device context, as PaintTo does.
    canvas.SetHandle(reinterpret_cast<HDC>(Message.WParam));
    // The control's own surface comes first, since graphic controls copy what lies below them
    // before they paint.
    PaintWindow(&canvas);
    PaintControls(&canvas, ClientRect());
    canvas.SetHandle(nullptr);
    return;
  }
  if (!FHandle) return;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  if (dc) {
    canvas.SetHandle(dc);
    // The whole client area: graphic controls cannot be clipped to a part.
    PaintWindow(&canvas);
    PaintControls(&canvas, ClientRect());
    // The canvas lets go of the device context before EndPaint ends its use.
    canvas.SetHandle(nullptr);
  }
  EndPaint(FHandle, &ps);
}

void TWinControl::PaintWindow(TCanvas*) {}

void TWinControl::PaintControls(TCanvas* Canvas, const TRect& Area) {
  const bool designing = ComponentState().Contains(csDesigning);
  // A copy, because painting runs handlers that may change the child list.
  const std::vector<TControl*> controls = FControls;
  for (TControl* c : controls) {
    auto* graphic = dynamic_cast<TGraphicControl*>(c);
    // Children with windows are left out: they get a WM_PAINT of their own.
    if (!graphic) continue;
    const bool shown =
        c->Visible() || (designing && !c->ControlStyle().Contains(csNoDesignVisible));
    TRect overlap;
    if (!shown || !IntersectRect(overlap, c->BoundsRect(), Area)) continue;
    graphic->PaintOn(Canvas);
  }
}

}  // namespace vitrel
