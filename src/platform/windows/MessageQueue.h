// The message queue of a GUI thread. Each thread that creates windows has one.
//
// GetMessageW and PeekMessageW take, in this order: posted messages (oldest
// first), input messages (oldest first), WM_QUIT once PostQuitMessage was
// called, WM_PAINT for a window with an update area, and WM_TIMER for a due
// timer (earliest due first). A message must pass the window filter (null: any
// window of the thread and messages for no window; a window: that window and
// its children) and the range filter (first..last inclusive; 0, 0: all).
//
// Time is the widgetset's clock. Under the headless desktop that is a virtual
// clock: a message loop with nothing to do waits in the widgetset, and there
// time moves only when a test advances it (or the desktop is told to jump
// ahead while idle), so nothing here depends on wall-clock time.
#pragma once

#include "platform/windows/Messages.h"

namespace vitrel {

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

constexpr UINT USER_TIMER_MINIMUM = 10;  // shorter periods are raised to this

// Queues a message for a window (HWND_BROADCAST: every top-level window; null:
// the calling thread). Fails (FALSE, ERROR_INVALID_WINDOW_HANDLE) for a window
// that does not exist. Safe to call from any thread.
BOOL PostMessageW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Waits until a message passes the filters. Returns 0 for WM_QUIT, -1 for an
// invalid window filter, else non-zero.
BOOL GetMessageW(MSG* msg, HWND wnd, UINT first, UINT last);
// Returns at once: TRUE and the message when one passes the filters.
BOOL PeekMessageW(MSG* msg, HWND wnd, UINT first, UINT last, UINT remove);
// Waits until the queue holds something new.
BOOL WaitMessage();
// Nothing to translate without a keyboard; kept for the classic loop.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd, or the timer's TIMERPROC for a
// WM_TIMER whose LParam is that timer's callback. A message for a window
// destroyed since it was queued is not delivered.
LRESULT DispatchMessageW(const MSG* msg);

// A timer of a window (identified by wnd and id; setting it again re-arms it)
// or of the thread (wnd null; a new identifier unless id names one of the
// thread's timers). Returns the identifier, 0 on failure.
UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND wnd, UINT_PTR id);

// Milliseconds of the widgetset's clock.
DWORD GetTickCount();
uint64_t GetTickCount64();
DWORD GetMessageTime();
DWORD GetMessagePos();  // MAKELONG(x, y) of the last message taken from the queue

}  // namespace vitrel
