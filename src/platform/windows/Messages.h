// Window messages: the message record, the message numbers, key flags and the
// helpers that pack and unpack message parameters.
#pragma once

#include <cstdint>

#include "platform/windows/Handles.h"

namespace vitrel {

// A message as a window procedure method sees it.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// A queued message as GetMessageW and PeekMessageW return it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;      // GetTickCount when it was queued
  POINT pt;            // the cursor, in screen coordinates, when it was queued
  DWORD lPrivate = 0;  // input messages: imShift | imControl | imAlt held when queued
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_USERCHANGED = 0x0054;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
// Together with WM_MOUSELAST this gives an inclusive range filter for mouse messages. It covers
// 0x0200 to 0x020A and so leaves out WM_CAPTURECHANGED and WM_MOUSELEAVE.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// Each button has three numbers in a row, for down, up and double click, so the same event of the
// next button is 3 higher: left down is 0x0201, right 0x0204, middle 0x0207.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_USER = 0x0400;
// The CM_ block, 0xB000 to 0xB014, lies above this value, so messages numbered from WM_APP must
// keep clear of it: WM_APP + 0x3000 would be CM_ACTIVATE.
constexpr UINT WM_APP = 0x8000;

// The component framework's control messages.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_ENTER = CM_BASE + 21;  // a control became the form's active control
constexpr UINT CM_EXIT = CM_BASE + 22;   // it stopped being it
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 23;
constexpr UINT CM_CHILDKEY = CM_BASE + 24;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 25;
constexpr UINT CM_ACTIONUPDATE = CM_BASE + 26;
constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 27;
constexpr UINT CM_FOCUSDEFAULTCHANGED = CM_BASE + 28;  // WParam: the button that is default now

// Key messages as a control sees them before its own handling (the form has
// had its preview); the classic names of the notification copies.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;

// WM_GETDLGCODE answers: the keys a control handles itself instead of the dialog.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND commands.
constexpr WPARAM SC_MINIMIZE = 0xF020;
// The SC_ values have their low four bits clear. Windows uses those bits of WParam itself, so code
// written for it masks with 0xFFF0 before comparing.
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// Key and button state flags in the WParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
// The flags are single bits that combine: the left button with Ctrl is 0x0009, so test with & and
// not with ==.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// One notch of the wheel. Finer wheels can send smaller deltas, which have to be added up until
// they reach 120.
constexpr int WHEEL_DELTA = 120;

constexpr WORD LOWORD(uintptr_t value) {
  return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value) {
  return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(WORD low, WORD high) {
  // high is widened before the shift. Left as a WORD it would be promoted to a signed int, and
  // 0x8000 or more would run into the sign bit.
  return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
// Each value is kept to 16 bits, so negative coordinates survive the trip.
constexpr LPARAM MAKELPARAM(int32_t low, int32_t high) {
  // Going through int32_t carries the sign into a wider LPARAM: (10, -5) packs to 0xFFFB000A, and
  // any bits above that are filled with ones.
  return static_cast<LPARAM>(
      static_cast<int32_t>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high))));
}
constexpr WPARAM MAKEWPARAM(int32_t low, int32_t high) {
  // No sign is carried upwards here. MAKEWPARAM(MK_CONTROL, -120) is 0xFF880008, from which the
  // wheel delta reads as -120 and the key state as MK_CONTROL.
  return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
// Signed 16-bit halves: screen and client coordinates can be negative.
constexpr int32_t GET_X_LPARAM(LPARAM value) {
  // The cast to int16_t brings the sign back: 0xFFFB reads as -5, where plain LOWORD would give
  // 65531.
  return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(value)));
}
constexpr int32_t GET_Y_LPARAM(LPARAM value) {
  return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(value)));
}
constexpr int32_t GET_WHEEL_DELTA_WPARAM(WPARAM value) {
  return static_cast<int16_t>(HIWORD(value));
}
// Stays unsigned, unlike the delta in the other half, because it holds flags.
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM value) {
  return LOWORD(value);
}

inline TPoint PointFromLParam(LPARAM value) {
  return {GET_X_LPARAM(value), GET_Y_LPARAM(value)};
}

}  // namespace vitrel
