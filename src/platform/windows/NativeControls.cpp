/*
 * Connects windows with the native widgets a backend shows for them. Reports from the backend
 * enter through NativeAction, which queues them in the window's record and posts CN_NATIVEACTION;
 * the window then takes them out with TakeNativeAction. Keys go the other way: ForwardKeyToNative
 * turns a key message into a TKeyInput and delivers it to the window's native control.
 */
#include "platform/windows/NativeControls.h"

#include "platform/windows/Keyboard.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return s;
}

TNativeControlKind ButtonKind(DWORD style) {
  // The type is a number in the low bits, not a set of flags, so it is compared as a whole.
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return nkPushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return nkCheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return nkRadioButton;
    default:  // group boxes and owner-drawn buttons
      return nkNone;
  }
}

}  // namespace

TNativeControlKind NativeControlKindOf(const std::u16string& className, DWORD style) {
  // Both sides are lowered, because some class name constants are themselves in mixed case.
  const std::u16string name = Lower(className);
  if (name == Lower(WC_BUTTON)) return ButtonKind(style);
  if (name == Lower(WC_EDIT)) return (style & ES_MULTILINE) ? nkMultiLineEdit : nkLineEdit;
  if (name == Lower(WC_COMBOBOX))
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ? nkNone : nkComboBox;
  if (name == Lower(WC_LISTBOX))
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) ? nkNone : nkListBox;
  if (name == Lower(WC_LISTVIEW)) return (style & LVS_TYPEMASK) == LVS_REPORT ? nkListView : nkNone;
  if (name == Lower(PROGRESS_CLASS)) return nkProgressBar;
  if (name == Lower(TRACKBAR_CLASS)) return nkTrackBar;
  return nkNone;
}

bool NativeControlsAvailable() {
  return (WM().Widgetset().Capabilities() & wcNativeControls) != 0;
}

TNativeControlPeer* GetNativeControl(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  return window && window->Peer ? window->Peer->NativeControl() : nullptr;
}

bool TakeNativeAction(HWND wnd, TNativeAction& action) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return false;
  // The same lock guards the push in NativeAction. When the queue is empty, action is left
  // untouched.
  std::lock_guard guard(WM().Lock);
  if (window->NativeActions.empty()) return false;
  action = std::move(window->NativeActions.front());
  window->NativeActions.pop_front();
  return true;
}

namespace wm {

void TWindowManager::NativeAction(TPeerKey key, const TNativeAction& action) {
  const HWND wnd = HandleFromValue(key);
  TWindowRef window = Find(wnd);
  // Reports for a window that is gone or being destroyed are dropped.
  if (!window || window->Destroying) return;
  {
    // The report is queued before the message is posted, so the receiver finds it. The scope ends
    // the lock before the post.
    std::lock_guard guard(Lock);
    window->NativeActions.push_back(action);
  }
  // Posted, as input is: the control hears of it from its own message loop,
  // never from inside the backend's event handling.
  PostMessageW(wnd, CN_NATIVEACTION, 0, 0);
}

bool ForwardKeyToNative(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TNativeControlPeer* native = GetNativeControl(wnd);
  // A painted window has no native control, and false tells the caller that nothing was forwarded.
  if (!native) return false;
  TKeyInput key;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      key.Kind = kiDown;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      key.Kind = kiUp;
      break;
    // WM_CHAR and WM_SYSCHAR arrive here; their wParam is a character, not a virtual key.
    default:
      key.Kind = kiChar;
      break;
  }
  if (key.Kind == kiChar)
    key.Char = static_cast<char16_t>(wParam);
  else
    key.VirtualKey = static_cast<uint16_t>(wParam);
  // Shift and Control come from the key state, whose high bit means "down"; Alt comes from the
  // message itself.
  key.Modifiers = ((GetKeyState(VK_SHIFT) & 0x8000) ? imShift : 0) |
                  ((GetKeyState(VK_CONTROL) & 0x8000) ? imControl : 0) |
                  ((lParam & KF_ALTDOWN_BIT) ? imAlt : 0);
  // The repeat bit counts for key-down messages only.
  key.Repeat = key.Kind == kiDown && (lParam & KF_REPEAT_BIT) != 0;
  key.Time = WM().Widgetset().Clock();
  native->DeliverKey(key);
  return true;
}

}  // namespace wm
}  // namespace vitrel
