// The host's window procedure: the dispatch of the owner form's messages,
// mouse routing to the layer controls, the current control and dragging.
#include "controls/CustomLayerControl.h"
#include "effects/EffectList.h"
#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "platform/windows/Input.h"

namespace vitrel {

void TCustomVitrel::PassOn(TMessage& Message) {
  if (FOldWindowProc) FOldWindowProc(Message);
}

void TCustomVitrel::VitrelWndProc(TMessage& Message) {
  // Before Loaded, at design time and after WM_DESTROY the form behaves as if there were no host.
  if (!FLoaded) {
    PassOn(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_DESTROY:
      // Cleared before the form handles the message, so change requests made during its teardown
      // are dropped instead of posted.
      FLoaded = false;
      PassOn(Message);
      return;
    case WM_MOVE:
      WindowMoved(Message);
      return;
    // The system redraws a window fed by UpdateLayeredWindow from the last pushed picture, so
    // background and frame painting are swallowed.
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      return;
    case WM_WINDOWPOSCHANGED:
      ChangePosCount();
      // The default handling of this message is what sends WM_MOVE and WM_SIZE, so it has to reach
      // the form.
      PassOn(Message);
      return;
    case WM_MOUSEMOVE:
      MouseMove(Message);
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      MouseButton(Message, false);
      return;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      MouseButton(Message, true);
      return;
    case WM_LAYERUPDATE:
      if (FUpdateCount != 0) {
        // Reset before composing, so a request made by a client while it paints counts up from 0
        // and posts a message of its own.
        SetUpdateCount(0);
        Update();
      }
      return;
    case WM_LAYERPOSUPDATE:
      if (FUpdatePosCount != 0) {
        SetUpdatePosCount(0);
        PosUpdate();
      }
      return;
    case WM_EFFECTSTEP:
      if (FEffectList && !FEffectList->Terminated()) FEffectList->PrepareEffect();
      return;
    case WM_EFFECTBEGIN:
    case WM_EFFECTEND:
      DeliverEffectMessage(Message);
      return;
    default:
      PassOn(Message);
  }
}

void TCustomVitrel::DeliverEffectMessage(const TMessage& Message) {
  // The control travelled through the queue: it may be gone since. Only a
  // control that is still a client is known to exist.
  auto* control = reinterpret_cast<TCustomLayerControl*>(Message.WParam);
  if (!IsClient(control)) return;
  control->Perform(Message.Msg, 0, 0);
}

void TCustomVitrel::MouseMove(const TMessage& Message) {
  if (FLayerState != lsNormal) {
    SetCurrentControl(nullptr);
    return;
  }
  const TPoint p{LOWORD(static_cast<uintptr_t>(Message.LParam)),
                 HIWORD(static_cast<uintptr_t>(Message.LParam))};
  SetCurrentControl(HitTest(p));
  if (!FIsDragging) return;
  POINT cursor;
  GetCursorPos(&cursor);
  // Windows also sends WM_MOUSEMOVE when the pointer has not moved, for example after the window
  // moved beneath it. Screen coordinates are compared because client coordinates shift with the
  // window.
  if (cursor.X == FOldX && cursor.Y == FOldY) return;
  // With the form at 100 and the cursor gone from 500 to 512, the new left is 112. The move itself
  // waits for PosUpdate, which uses these fields only under fsDefault.
  FNormalLeft = FOwner->Left() + cursor.X - FOldX;
  FNormalTop = FOwner->Top() + cursor.Y - FOldY;
  FOldX = cursor.X;
  FOldY = cursor.Y;
  ChangePosCount();
}

void TCustomVitrel::MouseButton(TMessage& Message, bool DoubleClick) {
  switch (FLayerState) {
    case lsMinimize:
      if (DoubleClick)
        DblClick();
      else
        Click();
      return;
    case lsTray:
      return;
    case lsNormal:
      break;
  }
  const int32_t x = GET_X_LPARAM(Message.LParam);
  const int32_t y = GET_Y_LPARAM(Message.LParam);
  TCustomLayerControl* control = HitTest(Point(x, y));
  if (control && control->Enabled()) {
    // The control gets coordinates relative to itself: a click at x 130 on a control whose Left is
    // 100 arrives as 30.
    control->Perform(Message.Msg, Message.WParam,
                     MAKELPARAM(x - control->Left(), y - control->Top()));
    // The control's handler may have freed it.
    if (!IsClient(control)) control = nullptr;
  }
  if (DoubleClick) return;
  if (Message.Msg == WM_LBUTTONDOWN) {
    FIsDragging = false;
    if (control && control->DraggAble()) StartDragg(x, y);
  }
  // A left release ends the drag whichever control is under the mouse, even none.
  if (Message.Msg == WM_LBUTTONUP) EndDragg();
}

TCustomLayerControl* TCustomVitrel::HitTest(const TPoint& Value) {
  // Runs from the top of the stack down, so the first hit is the visible one. Testing before
  // decrementing keeps the unsigned index from wrapping and handles an empty list.
  for (size_t i = FClients.size(); i-- > 0;) {
    TVitrelLink* link = FClients[i];
    if (!link) continue;
    if (link->HitTest(Value)) return link->Link();
  }
  return nullptr;
}

void TCustomVitrel::SetCurrentControl(TCustomLayerControl* Value) {
  // The hit timer calls this over and over; an unchanged control causes no notification. On a
  // change the old control is told first, and the event fires last, when CurrentControl already
  // answers with the new one.
  if (Value == FCurrentControl) return;
  if (FCurrentControl) FCurrentControl->SetMouseOverControl(false);
  FCurrentControl = Value;
  if (Value) Value->SetMouseOverControl(true);
  if (OnChangeCurrentControl) OnChangeCurrentControl(this);
}

void TCustomVitrel::Click() {
  if (OnClick) OnClick(this);
}

void TCustomVitrel::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TCustomVitrel::StartDragg(int32_t X, int32_t Y) {
  FIsDragging = true;
  // Kept in screen coordinates to be comparable with GetCursorPos in MouseMove.
  const TPoint screen = FOwner->ClientToScreen(Point(X, Y));
  FOldX = screen.X;
  FOldY = screen.Y;
}

void TCustomVitrel::EndDragg() {
  FIsDragging = false;
}

void TCustomVitrel::HandleIconMessage(TMessage& Message) {
  if (Message.Msg == WM_HITTIMER) {
    // Also while minimized or in the tray: the timer is how a control learns
    // that the mouse left through a part of the window nothing arrives from.
    POINT cursor;
    GetCursorPos(&cursor);
    SetCurrentControl(HitTest(FOwner->ScreenToClient(cursor)));
    return;
  }
  if (HandleTrayMessage(Message)) return;
  Message.Result = DefWindowProcW(FWnd, Message.Msg, Message.WParam, Message.LParam);
}

}  // namespace vitrel
