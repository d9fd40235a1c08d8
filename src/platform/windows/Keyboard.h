// The keyboard: virtual-key codes, the key state and the key messages.
//
// Key input arrives through the widgetset sink and is queued as an input
// message for the window that has the focus (the active window when none
// has; nothing when neither is there or the window is disabled). Keys typed
// ahead go to the window that has the focus when they are taken from the
// queue, since handling the ones before may have moved it:
//   key down  WM_KEYDOWN, or WM_SYSKEYDOWN while Alt is held without Control
//             and for F10;
//   key up    WM_KEYUP, or WM_SYSKEYUP in the same cases;
//   character WM_CHAR (WM_SYSCHAR with Alt), one UTF-16 unit in WParam.
// Key messages carry the virtual-key code in WParam and the classic key data
// in LParam: repeat count 1 in bits 0..15, bit 29 while Alt is held, bit 30
// when the key was already down (auto-repeat, and every key up), bit 31 for
// key up. Backends report characters themselves, so TranslateMessage makes
// none; keys that would type a control character (Enter, Escape, Tab,
// Backspace) come as key downs and ups only.
#pragma once

#include "platform/windows/Messages.h"

namespace vitrel {

constexpr WORD VK_LBUTTON = 0x01;
constexpr WORD VK_RBUTTON = 0x02;
constexpr WORD VK_MBUTTON = 0x04;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_CLEAR = 0x0C;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;  // Alt
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their own codes.
constexpr WORD VK_LWIN = 0x5B;
constexpr WORD VK_APPS = 0x5D;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_MULTIPLY = 0x6A;  // the keypad's *, + and -
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F12 = 0x7B;

// Bits of the key data in LParam.
constexpr LPARAM KF_ALTDOWN_BIT = 1 << 29;
constexpr LPARAM KF_REPEAT_BIT = 1 << 30;
constexpr LPARAM KF_UP_BIT = static_cast<LPARAM>(1u << 31);

// The state of a key as the input messages taken from the queue so far left
// it (so a handler sees the keys held when its message was queued): the high
// bit while it is down. Shift, Control and Alt follow the modifiers of every
// key and mouse message; mouse buttons are as they are now.
SHORT GetKeyState(int virtualKey);

}  // namespace vitrel
