/*
 * Serves a GUI thread's messages through one routine, Peek, shared by GetMessageW, PeekMessageW
 * and WaitMessage. Posted and input messages are stored in the queue, while WM_QUIT, WM_PAINT and
 * WM_TIMER are made on demand from a flag, a window's update state and the timer list, so they
 * cannot pile up. The stored lists are searched under the manager's lock; timers and quit state
 * are used here without it. A loop takes a message with GetMessageW, which waits in the widgetset
 * when there is none, and passes it to DispatchMessageW.
 */
#include "platform/windows/MessageQueue.h"

#include <algorithm>
#include <limits>

#include "platform/windows/Input.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

// A runaway poster gets a failure instead of unbounded memory use.
constexpr size_t kPostedLimit = 10000;

// Filter value -1 selects messages for no window. It names no real window, so Peek must exempt it
// from the handle check.
const HWND kThreadOnly = HandleFromValue(static_cast<uintptr_t>(-1));

bool InRange(UINT msg, UINT first, UINT last) {
  return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// Climbs the parent links only while the window is a child, so a top-level window is never counted
// as a descendant.
bool IsDescendant(HWND ancestor, HWND wnd) {
  for (TWindowRef w = WM().Find(wnd); w && w->IsChild(); w = WM().Find(w->Parent))
    if (w->Parent == ancestor) return true;
  return false;
}

bool PassesWindow(HWND filter, HWND wnd) {
  if (!filter) return true;
  if (filter == kThreadOnly) return wnd == nullptr;
  return wnd == filter || IsDescendant(filter, wnd);
}

bool TakeQueued(TQueuedMessages& queue, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  std::lock_guard guard(WM().Lock);
  if (!(first == 0 && last == 0) && !queue.AnyIn(first, last)) return false;
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!PassesWindow(filter, it->hwnd) || !InRange(it->message, first, last)) continue;
    *out = *it;
    // The message was copied out first, because erasing invalidates the iterator.
    if (remove) queue.erase(it);
    return true;
  }
  return false;
}

bool TakePaint(TMessageQueue& queue, MSG* out, HWND filter) {
  for (auto& window : WM().AllWindows()) {
    if (window->Queue != &queue || !window->HasUpdate || window->Minimized) continue;
    if (!IsWindowVisible(window->Handle) || !PassesWindow(filter, window->Handle)) continue;
    *out = MSG{window->Handle, WM_PAINT, 0, 0, 0, {}};
    return true;  // stays until the window is validated
  }
  return false;
}

bool TakeTimer(TMessageQueue& queue, MSG* out, HWND filter, bool remove) {
  const uint64_t now = GetTickCount64();
  TTimer* due = nullptr;
  for (auto& timer : queue.Timers) {
    if (timer.Due > now || !PassesWindow(filter, timer.Wnd)) continue;
    // Timers due at the same moment fire in the order they were set, which Order records.
    if (!due || timer.Due < due->Due || (timer.Due == due->Due && timer.Order < due->Order))
      due = &timer;
  }
  if (!due) return false;
  *out = MSG{due->Wnd, WM_TIMER, due->Id, reinterpret_cast<LPARAM>(due->Proc), 0, {}};
  // With a period of 100, a timer due at 1000 but taken at 1350 is next due at 1450.
  if (remove) due->Due = now + due->Elapse;  // a late timer fires once, not once per period
  return true;
}

// 1: a message, 0: none, -1: invalid window filter.
// While posted messages keep coming the queue never waits, so native events
// are pumped at least this often (backend milliseconds).
constexpr uint64_t kNativePumpIntervalMs = 10;

void PumpNativeEvents(TWindowManager& manager, TMessageQueue& queue) {
  const uint64_t now = manager.Widgetset().Clock();
  if (now - queue.LastNativePump < kNativePumpIntervalMs) return;
  // Stored before the events run, so a nested Peek within the interval does not pump again.
  queue.LastNativePump = now;
  manager.Widgetset().ProcessPendingEvents();
}

int Peek(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  TWindowManager& manager = WM();
  TMessageQueue& queue = manager.ThisQueue();
  if (remove) PumpNativeEvents(manager, queue);
  if (filter && filter != kThreadOnly && !manager.FindOnThisThread(filter)) return -1;
  MSG msg;
  bool found = TakeQueued(queue.Posted, &msg, filter, first, last, remove);
  // Queued keys must be assigned to the current focus window before the search below, which
  // filters by window.
  if (!found) manager.RetargetKeys(queue);
  if (!found && TakeQueued(queue.Input, &msg, filter, first, last, remove)) {
    found = true;
    // The key state advances only when a message is really taken; a mere look must leave it alone.
    if (remove) manager.TakeInputState(msg);
  }
  if (!found && queue.QuitPosted && PassesWindow(filter, nullptr)) {
    // WM_QUIT ignores the range filter.
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.QuitCode), 0, 0, {}};
    if (remove) queue.QuitPosted = false;
    found = true;
  }
  if (!found && InRange(WM_PAINT, first, last)) found = TakePaint(queue, &msg, filter);
  if (!found && InRange(WM_TIMER, first, last)) found = TakeTimer(queue, &msg, filter, remove);
  if (!found) return 0;
  // These three were never queued, so they get their time and cursor position now.
  if (msg.message == WM_PAINT || msg.message == WM_TIMER || msg.message == WM_QUIT) {
    msg.time = GetTickCount();
    GetCursorPos(&msg.pt);
  }
  if (remove) {
    queue.LastTime = msg.time;
    queue.LastPos = msg.pt;
  }
  if (out) *out = msg;
  return 1;
}

int64_t TimeToNextTimer(TMessageQueue& queue) {
  if (queue.Timers.empty()) return kWaitForever;
  const uint64_t now = GetTickCount64();
  uint64_t next = std::numeric_limits<uint64_t>::max();
  for (auto& timer : queue.Timers) next = std::min(next, timer.Due);
  // The comparison keeps the unsigned subtraction from wrapping for an overdue timer: due 500 at
  // time 480 gives 20, at 510 gives 0.
  return next <= now ? 0 : static_cast<int64_t>(next - now);
}

TTimer* FindTimer(TMessageQueue& queue, HWND wnd, UINT_PTR id) {
  for (auto& timer : queue.Timers)
    if (timer.Wnd == wnd && timer.Id == id) return &timer;
  return nullptr;
}

}  // namespace

namespace wm {

// Uses the window's own queue, not the caller's. It must run while the handle can still be found,
// or the timers stay.
void KillTimersOf(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  if (!window) return;
  std::erase_if(window->Queue->Timers, [wnd](const TTimer& t) { return t.Wnd == wnd; });
}

}  // namespace wm

BOOL PostMessageW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindowManager& manager = WM();
  MSG message{wnd, msg, wParam, lParam, GetTickCount(), {}};
  GetCursorPos(&message.pt);
  if (wnd == HWND_BROADCAST) {
    for (auto& window : manager.AllWindows()) {
      if (window->IsChild()) continue;
      message.hwnd = window->Handle;
      manager.Post(*window->Queue, message, false);
    }
    return TRUE;
  }
  TMessageQueue* queue = nullptr;
  if (!wnd) {
    queue = &manager.ThisQueue();
  } else if (TWindowRef window = manager.Find(wnd)) {
    queue = window->Queue;
  } else {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard guard(manager.Lock);
    if (queue->Posted.size() >= kPostedLimit) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return FALSE;
    }
  }
  manager.Post(*queue, message, false);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  TMessageQueue& queue = WM().ThisQueue();
  // Only a flag, so messages already stored are taken first, and a second call before WM_QUIT is
  // taken replaces the exit code.
  queue.QuitPosted = true;
  queue.QuitCode = exitCode;
}

BOOL PeekMessageW(MSG* msg, HWND wnd, UINT first, UINT last, UINT remove) {
  return Peek(msg, wnd, first, last, (remove & PM_REMOVE) != 0) == 1 ? TRUE : FALSE;
}

BOOL GetMessageW(MSG* msg, HWND wnd, UINT first, UINT last) {
  TMessageQueue& queue = WM().ThisQueue();
  for (;;) {
    const int found = Peek(msg, wnd, first, last, true);
    // -1 counts as true, so a caller's loop has to test for a result above 0.
    if (found < 0) return -1;
    if (found > 0) return msg && msg->message == WM_QUIT ? 0 : 1;
    WM().Widgetset().WaitForEvents(TimeToNextTimer(queue));
  }
}

BOOL WaitMessage() {
  TMessageQueue& queue = WM().ThisQueue();
  // Looks without removing, so nothing is lost, and waits at most once: it can return with no
  // message there.
  if (Peek(nullptr, nullptr, 0, 0, false) == 0)
    WM().Widgetset().WaitForEvents(TimeToNextTimer(queue));
  return TRUE;
}

BOOL TranslateMessage(const MSG*) {
  return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  TWindowManager& manager = WM();
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a callback of a timer that still exists is called: an LParam posted
    // by anyone else is not a function to jump to.
    TTimer* timer = FindTimer(manager.ThisQueue(), msg->hwnd, msg->wParam);
    if (!timer || reinterpret_cast<LPARAM>(timer->Proc) != msg->lParam) return 0;
    // Copied because the callback may kill its own timer, which would leave the pointer dangling.
    TIMERPROC proc = timer->Proc;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  TWindowRef window = manager.FindOnThisThread(msg->hwnd);
  if (!window) return 0;
  return Deliver(window, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  TWindowManager& manager = WM();
  if (wnd && !manager.FindOnThisThread(wnd)) return 0;
  TMessageQueue& queue = manager.ThisQueue();
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, 0x7FFFFFFF);
  TTimer* timer = (wnd || id) ? FindTimer(queue, wnd, id) : nullptr;
  if (!timer) {
    if (!wnd) {
      // Skips 0, which means failure, and identifiers still in use once the counter has wrapped.
      do id = queue.NextThreadTimer++;
      while (id == 0 || FindTimer(queue, nullptr, id));
    }
    queue.Timers.push_back(TTimer{wnd, id, 0, nullptr, 0, 0});
    timer = &queue.Timers.back();
  }
  timer->Elapse = elapse;
  timer->Proc = proc;
  timer->Due = GetTickCount64() + elapse;
  timer->Order = ++queue.TimerOrder;
  // A window timer with id 0 reports 1, since 0 would mean failure, but it is still stored and
  // killed under 0.
  return id ? id : 1;
}

BOOL KillTimer(HWND wnd, UINT_PTR id) {
  TMessageQueue& queue = WM().ThisQueue();
  const size_t removed = std::erase_if(
      queue.Timers, [wnd, id](const TTimer& t) { return t.Wnd == wnd && t.Id == id; });
  return removed ? TRUE : FALSE;
}

DWORD GetTickCount() {
  // Keeps the low 32 bits, so it wraps after about 49.7 days; compare times by unsigned
  // subtraction.
  return static_cast<DWORD>(GetTickCount64());
}
uint64_t GetTickCount64() {
  return WM().Widgetset().Clock();
}
DWORD GetMessageTime() {
  return WM().ThisQueue().LastTime;
}

DWORD GetMessagePos() {
  const POINT& p = WM().ThisQueue().LastPos;
  // Negative coordinates keep their 16-bit pattern: (-5, 20) gives 0x0014FFFB, and GET_X_LPARAM
  // reads -5 back.
  return MAKELONG(static_cast<WORD>(p.X), static_cast<WORD>(p.Y));
}

}  // namespace vitrel
