/*
 * Turns raw key input into queued messages and keeps two key tables. KeyInput updates KeysDown as
 * input arrives and posts to the focus window or, failing that, the active one. TakeInputState
 * updates SyncKeys from the messages passed to it, and GetKeyState reads that table, so its answer
 * for keys follows the messages taken and not keys typed ahead. RetargetKeys readdresses keys
 * still waiting in a queue.
 */
#include "platform/windows/Keyboard.h"

#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

void FollowModifiers(std::bitset<256>& keys, uint32_t modifiers) {
  keys[VK_SHIFT] = (modifiers & imShift) != 0;
  keys[VK_CONTROL] = (modifiers & imControl) != 0;
  keys[VK_MENU] = (modifiers & imAlt) != 0;
}

// Alt without Control makes system keys; Alt+Control is AltGr on many layouts.
bool IsSystemKey(const TKeyInput& input) {
  // Alt+F gives WM_SYSKEYDOWN, Ctrl+Alt+Q gives WM_KEYDOWN, and F10 gives WM_SYSKEYDOWN even
  // without Alt.
  const bool alt = (input.Modifiers & imAlt) && !(input.Modifiers & imControl);
  return alt || (input.Kind != kiChar && input.VirtualKey == VK_F10);
}

}  // namespace

void TWindowManager::TakeInputState(const MSG& msg) {
  // KeyInput and MouseInput store the modifiers of the moment of input in lPrivate.
  FollowModifiers(SyncKeys, msg.lPrivate);
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if (down || up) SyncKeys[msg.wParam & 0xFF] = down;
}

HWND TWindowManager::KeyTarget() {
  if (IsWindow(Focus)) return Focus;
  if (IsWindow(Active)) return Active;
  return nullptr;
}

void TWindowManager::RetargetKeys(TMessageQueue& queue) {
  // Keys typed ahead go where the focus is when they are taken, as the
  // handling of the ones before may have moved it (Tab, then a letter).
  const HWND target = KeyTarget();
  if (!target) return;
  TWindowRef window = Find(target);
  // Only a target served by this queue can take its keys; otherwise they keep their old address.
  if (!window || window->Queue != &queue) return;
  std::lock_guard guard(Lock);
  for (MSG& m : queue.Input)
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) m.hwnd = target;
}

void TWindowManager::KeyInput(const TKeyInput& input) {
  FollowModifiers(KeysDown, input.Modifiers);
  // Read before the table changes: a second kiDown with no kiUp between them then counts as a
  // repeat, even if the input does not say so.
  const bool wasDown = input.Kind != kiChar && KeysDown[input.VirtualKey & 0xFF];
  if (input.Kind == kiDown) KeysDown[input.VirtualKey & 0xFF] = true;
  if (input.Kind == kiUp) KeysDown[input.VirtualKey & 0xFF] = false;

  const HWND target = KeyTarget();
  TWindowRef window = target ? Find(target) : nullptr;
  if (!window || !IsWindowEnabled(target)) return;

  const bool system = IsSystemKey(input);
  LPARAM data = 1;
  if (input.Modifiers & imAlt) data |= KF_ALTDOWN_BIT;
  MSG msg{target, 0, 0, 0, static_cast<DWORD>(input.Time), {}, input.Modifiers};
  GetCursorPos(&msg.pt);
  switch (input.Kind) {
    case kiDown:
      msg.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
      msg.wParam = input.VirtualKey;
      if (input.Repeat || wasDown) data |= KF_REPEAT_BIT;
      break;
    case kiUp:
      msg.message = system ? WM_SYSKEYUP : WM_KEYUP;
      msg.wParam = input.VirtualKey;
      // A key being released was down before, so both bits are set.
      data |= KF_REPEAT_BIT | KF_UP_BIT;
      break;
    case kiChar:
      msg.message = system ? WM_SYSCHAR : WM_CHAR;
      msg.wParam = input.Char;
      break;
  }
  msg.lParam = data;
  Post(*window->Queue, msg, true);
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  TWindowManager& manager = WM();
  bool down = manager.SyncKeys[static_cast<size_t>(virtualKey)];
  // TakeInputState does not record mouse buttons, so these come from the live Buttons flags.
  if (virtualKey == VK_LBUTTON) down = (manager.Buttons & MK_LBUTTON) != 0;
  if (virtualKey == VK_RBUTTON) down = (manager.Buttons & MK_RBUTTON) != 0;
  if (virtualKey == VK_MBUTTON) down = (manager.Buttons & MK_MBUTTON) != 0;
  // The top bit makes the SHORT negative, so a caller can test for a result below 0.
  return down ? static_cast<SHORT>(0x8000) : 0;
}

}  // namespace vitrel
