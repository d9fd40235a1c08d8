/*
 * Turns raw mouse input into queued messages, and offers the cursor, capture and leave-tracking
 * calls. MouseInput records buttons and modifiers, picks the capture window or else the child
 * under the point, posts a WM_MOUSELEAVE that is due, and queues one message if the target is
 * enabled. Capture and LeaveTracked in the window manager link the halves: SetCapture and
 * TrackMouseEvent set them, and the next input acts on them.
 */
#include "platform/windows/Input.h"

#include <cstdlib>

#include "platform/windows/Keyboard.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

struct TButtonMessages {
  WPARAM Flag;
  UINT Down, Up, DoubleClick;
};

TButtonMessages MessagesOf(TMouseButton button) {
  switch (button) {
    case mbRight:
      return {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    case mbMiddle:
      return {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
    default:
      return {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  }
}

// The second press of a double click: same window and button, soon enough and
// close enough to the first.
bool CompletesDoubleClick(const TClickState& last, HWND wnd, UINT down, const TMouseInput& input) {
  // The down message stands for the button too, so a left press followed by a right one never
  // pairs. A time before the first press is refused before the subtraction below.
  if (last.Message != down || last.Wnd != wnd || input.Time < last.Time) return false;
  TWidgetset& widgetset = WM().Widgetset();
  if (input.Time - last.Time > widgetset.DoubleClickTime()) return false;
  const TSize box = widgetset.DoubleClickSize();
  // Half the box counts to each side of the first press: a width of 4 allows 2 pixels left or
  // right, and so does 5, as the division rounds down.
  return std::abs(input.Screen.X - last.Screen.X) <= box.cx / 2 &&
         std::abs(input.Screen.Y - last.Screen.Y) <= box.cy / 2;
}

}  // namespace

void TWindowManager::MouseInput(const TMouseInput& input) {
  const TButtonMessages button = MessagesOf(input.Button);
  // Done before a target is sought, so a release over no window or a disabled one still clears its
  // flag and the button does not stay down.
  if (input.Kind == miPress && input.Button != mbNone) Buttons |= button.Flag;
  if (input.Kind == miRelease && input.Button != mbNone) Buttons &= ~button.Flag;
  KeysDown[VK_SHIFT] = (input.Modifiers & imShift) != 0;
  KeysDown[VK_CONTROL] = (input.Modifiers & imControl) != 0;
  KeysDown[VK_MENU] = (input.Modifiers & imAlt) != 0;

  HWND target = Capture;
  if (!target || !IsWindow(target)) {
    target = ChildAt(HandleFromValue(input.Target), input.Screen);
  }
  TWindowRef window = target ? Find(target) : nullptr;
  // The mouse now belongs to another window or to none. The request is used up by this one message
  // and must be made again for another.
  if (LeaveTracked && LeaveTracked != (window ? target : nullptr)) {
    PostMessageW(LeaveTracked, WM_MOUSELEAVE, 0, 0);
    LeaveTracked = nullptr;
  }
  if (!window || !IsWindowEnabled(target)) {
    // A press that reaches no enabled window breaks the sequence, so the presses before and after
    // it do not make a double click.
    if (input.Kind == miPress) LastClick = {};
    return;
  }
  const WPARAM keys = Buttons | ((input.Modifiers & imShift) ? MK_SHIFT : 0) |
                      ((input.Modifiers & imControl) ? MK_CONTROL : 0);
  const TRect bounds = ScreenBounds(*window);
  // With bounds starting at 100, 50, a screen point of 130, 90 becomes 30, 40. Under capture the
  // point may lie outside the window, and the values can then be negative.
  const LPARAM client = MAKELPARAM(input.Screen.X - bounds.Left, input.Screen.Y - bounds.Top);
  MSG msg{target,       WM_MOUSEMOVE,   keys, client, static_cast<DWORD>(input.Time),
          input.Screen, input.Modifiers};
  switch (input.Kind) {
    case miMove:
      break;
    case miPress:
      if (input.Button == mbNone) return;
      ActivateWindow(target, WA_CLICKACTIVE);
      // Activation delivers messages, and a handler may have destroyed the target.
      if (!IsWindow(target)) return;
      if (CompletesDoubleClick(LastClick, target, button.Down, input)) {
        msg.message = button.DoubleClick;
        LastClick = {};  // a third press starts a new sequence
      } else {
        msg.message = button.Down;
        LastClick = {target, button.Down, input.Time, input.Screen};
      }
      break;
    case miRelease:
      if (input.Button == mbNone) return;
      msg.message = button.Up;
      break;
    case miWheel:
      msg.message = WM_MOUSEWHEEL;
      msg.wParam = MAKEWPARAM(static_cast<int32_t>(keys), input.WheelDelta);
      msg.lParam = MAKELPARAM(input.Screen.X, input.Screen.Y);
      break;
  }
  Post(*window->Queue, msg, true);
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = WM().Widgetset().CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  WM().Widgetset().SetCursorPos({x, y});
  return TRUE;
}

HWND SetCapture(HWND wnd) {
  TWindowManager& manager = WM();
  if (!manager.FindOnThisThread(wnd)) return nullptr;
  const HWND previous = manager.Capture;
  // Set before the message goes out, so the window losing the capture already sees the new holder
  // through GetCapture.
  manager.Capture = wnd;
  if (previous && previous != wnd)
    SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd));
  return previous;
}

BOOL ReleaseCapture() {
  TWindowManager& manager = WM();
  const HWND previous = manager.Capture;
  manager.Capture = nullptr;
  if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  const HWND capture = WM().Capture;
  return IsWindow(capture) ? capture : nullptr;
}

UINT GetDoubleClickTime() {
  return WM().Widgetset().DoubleClickTime();
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT) ||
      (track->dwFlags & ~(TME_LEAVE | TME_CANCEL))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TWindowManager& manager = WM();
  if (!manager.FindOnThisThread(track->hwndTrack)) return FALSE;
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (track->dwFlags & TME_CANCEL) {
    // A request by another window stays in force.
    if (manager.LeaveTracked == track->hwndTrack) manager.LeaveTracked = nullptr;
    return TRUE;
  }
  POINT cursor;
  GetCursorPos(&cursor);
  // The mouse is already elsewhere, so no later change of target would report the leave.
  if (WindowFromPoint(cursor) != track->hwndTrack) {
    PostMessageW(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  // There is one slot, so this replaces a request by another window.
  manager.LeaveTracked = track->hwndTrack;
  return TRUE;
}

}  // namespace vitrel
