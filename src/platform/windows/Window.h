// Windows: creation and destruction, window procedures, styles, bounds,
// visibility, stacking, painting and the default message handling.
//
// All functions run on the thread that created the window (its GUI thread),
// except PostMessageW. There is no non-client area: a window's client area is
// its whole rectangle, and decorations a desktop draws lie outside it.
#pragma once

#include <functional>

#include "platform/windows/Messages.h"

namespace vitrel {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// A window procedure method: receives every message of its window instead of
// the WNDPROC (as a form's replaceable window procedure does).
using TWndMethod = std::function<void(TMessage&)>;

// Styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// GetWindowLongW / SetWindowLongW indices.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWL_ID = -12;

// Special window handles.
inline const HWND HWND_TOP = HandleFromValue(0);
inline const HWND HWND_BOTTOM = HandleFromValue(1);
inline const HWND HWND_TOPMOST = HandleFromValue(static_cast<uintptr_t>(-1));
inline const HWND HWND_NOTOPMOST = HandleFromValue(static_cast<uintptr_t>(-2));
inline const HWND HWND_MESSAGE = HandleFromValue(static_cast<uintptr_t>(-3));
inline const HWND HWND_BROADCAST = HandleFromValue(0xFFFF);

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// What WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry in LParam.
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;  // SWP_NOMOVE / SWP_NOSIZE when that part did not change
};

// What WM_NCCREATE and WM_CREATE carry in LParam.
struct CREATESTRUCTW {
  void* lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCWSTR lpszName = nullptr;
  LPCWSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;  // the window's back buffer: 32-bit, the window's size
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// Creates a window. The class name is kept but has no behaviour; every window
// receives double clicks. x or cx may be CW_USEDEFAULT. Sends WM_NCCREATE,
// WM_CREATE (a result of -1 destroys the window again), WM_SIZE and WM_MOVE,
// and shows the window when the style has WS_VISIBLE. Null on failure.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, void* menu, void* instance,
                     void* param);
// Hides the window, sends WM_DESTROY then WM_NCDESTROY (children after their
// parent), drops its queued messages, timers, capture and tray icons. The
// handle is invalid from then on.
BOOL DestroyWindow(HWND wnd);
BOOL IsWindow(HWND wnd);

// Replaces the destination of the window's messages; an empty method restores
// the WNDPROC.
void SetWindowMethod(HWND wnd, TWndMethod method);
LRESULT CallWindowProcW(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers at once to the window procedure (a direct call); 0 for an invalid window.
LRESULT SendMessageW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

LONG_PTR GetWindowLongPtrW(HWND wnd, int index);
LONG_PTR SetWindowLongPtrW(HWND wnd, int index, LONG_PTR value);
LONG GetWindowLongW(HWND wnd, int index);
LONG SetWindowLongW(HWND wnd, int index, LONG value);

BOOL SetWindowTextW(HWND wnd, LPCWSTR text);
int GetWindowTextW(HWND wnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND wnd);

HWND GetParent(HWND wnd);
BOOL EnableWindow(HWND wnd, BOOL enable);  // returns whether it was disabled before
BOOL IsWindowEnabled(HWND wnd);

// Returns whether the window was visible before.
BOOL ShowWindow(HWND wnd, int command);
BOOL IsWindowVisible(HWND wnd);
BOOL IsIconic(HWND wnd);
BOOL IsZoomed(HWND wnd);

// Any change of position, size, stacking or visibility sends
// WM_WINDOWPOSCHANGED at once; a call that changes nothing sends nothing.
BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND wnd);
BOOL GetWindowRect(HWND wnd, RECT* rect);
BOOL GetClientRect(HWND wnd, RECT* rect);
BOOL ScreenToClient(HWND wnd, POINT* point);
BOOL ClientToScreen(HWND wnd, POINT* point);
// The topmost visible window at a screen point, honouring per-pixel alpha.
HWND WindowFromPoint(POINT point);
// Top-level windows, topmost first.
HWND GetTopWindow(HWND parent);
HWND GetNextWindow(HWND wnd, UINT direction);
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;

// Activation and focus. Showing a window (SW_SHOW, SW_SHOWNORMAL, SW_RESTORE,
// SW_SHOWMAXIMIZED), SetWindowPos without SWP_NOACTIVATE and a mouse press
// activate its top-level window and raise it; hiding, minimizing or destroying the active
// window activates the next visible one below it. Utility windows and windows
// with WS_EX_NOACTIVATE are never activated. An activated window takes the
// focus in DefWindowProcW.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;
HWND GetActiveWindow();
HWND SetActiveWindow(HWND wnd);  // returns the window active before
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND wnd);  // activates and raises
HWND GetFocus();
HWND SetFocus(HWND wnd);  // WM_KILLFOCUS to the old, WM_SETFOCUS to the new; returns the old

// Painting of ordinary (not layered) windows. A window shown or resized is
// invalidated whole; WM_PAINT comes from the queue while it has an update
// area. EndPaint shows the back buffer.
BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND wnd, const RECT* rect);
BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND wnd);
HDC BeginPaint(HWND wnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND wnd, const PAINTSTRUCT* paint);
// Drawing outside WM_PAINT: the same back buffer, shown by ReleaseDC. There is
// no screen device context (GetDC(nullptr) gives null).
HDC GetDC(HWND wnd);
int ReleaseDC(HWND wnd, HDC dc);

// A hidden top-level window whose messages go to the method; it receives
// broadcasts but is never shown.
HWND AllocateHWnd(TWndMethod method);
void DeallocateHWnd(HWND wnd);

// Numbers >= 0xC000 shared by everyone who registers the same name (case-insensitive).
UINT RegisterWindowMessageW(LPCWSTR name);

DWORD GetLastError();
void SetLastError(DWORD error);
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

}  // namespace vitrel
