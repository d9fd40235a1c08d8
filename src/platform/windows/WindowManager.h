// The window manager's state shared by the API files: window records, the
// per-thread queues with their timers, and the sink the widgetset reports to.
// Not part of the public API.
#pragma once

#include <bitset>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/IconHandle.h"
#include "platform/widgetset/Widgetset.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Messages.h"
#include "platform/windows/ShellIcon.h"
#include "platform/windows/Window.h"

namespace vitrel::wm {

struct TMessageQueue;

struct TWindowRecord {
  HWND Handle = nullptr;
  TMessageQueue* Queue = nullptr;  // of the creating thread; fixed for the window's life
  DWORD Style = 0;
  DWORD ExStyle = 0;
  LONG_PTR UserData = 0;
  LONG_PTR Id = 0;
  WNDPROC Proc = nullptr;
  TWndMethod Method;
  HWND Parent = nullptr;  // the parent of a child, the owner of a top-level window
  std::u16string ClassName;
  std::u16string Title;
  TRect Bounds;  // screen coordinates; the parent's client coordinates for a child
  bool Visible = false;
  bool Minimized = false;
  bool Maximized = false;
  TRect RestoreBounds;
  bool Utility = false;
  bool Destroying = false;
  std::unique_ptr<TWindowPeer> Peer;
  // What the user did to the window's native control, oldest first.
  std::deque<TNativeAction> NativeActions;

  // The last picture pushed to a layered window (premultiplied, no padding),
  // shared with the peer; the spare is the one before it, written next once
  // the peer has let it go.
  bool HasPicture = false;
  std::shared_ptr<std::vector<uint8_t>> Picture;
  std::shared_ptr<std::vector<uint8_t>> SparePicture;
  TSize PictureSize;
  // Where the spare differs from the picture, so that a push of a changed
  // rectangle can bring the spare up to date by copying only that much.
  TRect SpareStale;
  bool SpareStaleAll = true;
  uint8_t ConstantAlpha = 255;

  // Painting of ordinary windows.
  bool HasUpdate = false;
  bool EraseUpdate = false;
  TRect Update;
  HDC BackDC = nullptr;
  HBITMAP BackBitmap = nullptr;
  HGDIOBJ StockBitmap = nullptr;

  bool IsChild() const { return (Style & WS_CHILD) != 0; }
  bool IsLayered() const { return (ExStyle & WS_EX_LAYERED) != 0; }
};
using TWindowRef = std::shared_ptr<TWindowRecord>;

struct TTimer {
  HWND Wnd = nullptr;
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  TIMERPROC Proc = nullptr;
  uint64_t Due = 0;
  uint64_t Order = 0;  // setting order breaks ties between timers due at once
};

// Queued messages in arrival order, with a count per message number, so that
// a peek for a range none of them is in costs nothing however long the
// queue (a form of many components queues a message for each).
class TQueuedMessages {
 public:
  using iterator = std::deque<MSG>::iterator;
  void push_back(const MSG& m) {
    FList.push_back(m);
    ++FCounts[m.message];
  }
  iterator erase(iterator it) {
    const auto count = FCounts.find(it->message);
    if (--count->second == 0) FCounts.erase(count);
    return FList.erase(it);
  }
  template <class P>
  void EraseIf(P Gone) {
    for (auto it = FList.begin(); it != FList.end();) it = Gone(*it) ? erase(it) : std::next(it);
  }
  // Whether a message numbered first .. last is queued.
  bool AnyIn(UINT first, UINT last) const {
    const auto it = FCounts.lower_bound(first);
    return it != FCounts.end() && it->first <= last;
  }
  iterator begin() { return FList.begin(); }
  iterator end() { return FList.end(); }
  size_t size() const { return FList.size(); }
  bool empty() const { return FList.empty(); }

 private:
  std::deque<MSG> FList;
  std::map<UINT, size_t> FCounts;  // no zero counts
};

struct TMessageQueue {
  std::thread::id Thread;
  TQueuedMessages Posted;
  TQueuedMessages Input;
  bool QuitPosted = false;
  int QuitCode = 0;
  std::vector<TTimer> Timers;
  UINT_PTR NextThreadTimer = 1;
  uint64_t TimerOrder = 0;
  DWORD LastTime = 0;
  POINT LastPos;
  uint64_t LastNativePump = 0;  // backend clock of the last ProcessPendingEvents
};

struct TTrayRecord {
  NOTIFYICONDATAW Data;
  TTrayIconData Shown;
};

// Double-click tracking of the last press.
struct TClickState {
  HWND Wnd = nullptr;
  UINT Message = 0;  // the button-down message of the last press; 0: none
  uint64_t Time = 0;
  POINT Screen;
};

class TWindowManager final : public TWidgetsetSink {
 public:
  static TWindowManager& Instance();

  TWidgetset& Widgetset();
  bool Started() const { return FWidgetset != nullptr; }
  void Start(TWidgetset& widgetset);

  // The calling thread's queue, made on first use.
  TMessageQueue& ThisQueue();

  TWindowRef Find(HWND wnd);
  TWindowRef FindOnThisThread(HWND wnd);  // sets ERROR_INVALID_WINDOW_HANDLE when absent
  HWND NewHandle();
  void Insert(const TWindowRef& window);
  void Remove(HWND wnd);
  std::vector<TWindowRef> AllWindows();
  std::vector<TWindowRef> ChildrenOf(HWND wnd);

  // Posting; the caller has checked the window. Wakes the owning thread.
  void Post(TMessageQueue& queue, const MSG& msg, bool input);
  void DropMessagesOf(HWND wnd);

  // Stacking of top-level windows (not utility windows), topmost first.
  std::vector<HWND> Stacking;
  void PushStacking();

  std::map<std::pair<uintptr_t, UINT>, TTrayRecord> Tray;
  TIconPixels ApplicationIcon;  // for tray records without an icon; empty: none
  HWND Capture = nullptr;
  HWND Active = nullptr;        // the active top-level window
  HWND Focus = nullptr;         // the window that has the focus
  HWND LeaveTracked = nullptr;  // the window waiting for WM_MOUSELEAVE
  TClickState LastClick;
  uint32_t Buttons = 0;       // MK_ button flags held now
  std::bitset<256> KeysDown;  // virtual keys held now, as the key input reported
  std::bitset<256> SyncKeys;  // the same, as the input messages taken so far left it
  // An input message leaves the queue: the key state follows it.
  void TakeInputState(const MSG& msg);
  // Where keys go now: the focus, else the active window; null for neither.
  HWND KeyTarget();
  // Points the queued key messages at the window that has the focus now.
  void RetargetKeys(TMessageQueue& queue);

  std::recursive_mutex Lock;  // the window table and the queues' contents

  // TWidgetsetSink.
  void PeerMoved(TPeerKey key, const TRect& bounds) override;
  void PeerCloseRequested(TPeerKey key) override;
  void MouseInput(const TMouseInput& input) override;
  void KeyInput(const TKeyInput& input) override;
  void NativeAction(TPeerKey key, const TNativeAction& action) override;
  void TrayMouse(const TTrayKey& key, uint32_t mouseMessage) override;
  void TrayRestarted() override;
  void ScreensChanged() override;

 private:
  TWidgetset* FWidgetset = nullptr;
  std::map<uintptr_t, TWindowRef> FWindows;
  std::map<std::thread::id, std::unique_ptr<TMessageQueue>> FQueues;
  uintptr_t FNextHandle = 0x10010;
};

inline TWindowManager& WM() {
  return TWindowManager::Instance();
}

// Screen rectangle of a window (children: through their parents).
TRect ScreenBounds(const TWindowRecord& window);
// Moves, sizes, restacks, shows or hides as SetWindowPos does and sends
// WM_WINDOWPOSCHANGED when anything changed. insertAfter is only read without
// SWP_NOZORDER.
bool ApplyWindowPos(const TWindowRef& window, HWND insertAfter, TRect bounds, UINT flags);
// The deepest visible child of a top-level window at a screen point, or top itself.
HWND ChildAt(HWND top, POINT screen);
// Makes a top-level window the active one (WM_ACTIVATE to the old and the new
// one); windows that cannot be activated are ignored.
void ActivateWindow(HWND wnd, WPARAM how);
// The window gone, hidden or minimized hands activation to the next one below.
void ActivateNext(HWND leaving);
HWND TopLevelOf(HWND wnd);
// Delivers to a window's method or procedure.
LRESULT Deliver(const TWindowRef& window, UINT msg, WPARAM wParam, LPARAM lParam);
void InvalidateWhole(TWindowRecord& window);
void ReleaseBackBuffer(TWindowRecord& window);
// Tray records of a window that goes away.
void RemoveTrayIconsOf(HWND wnd);
void KillTimersOf(HWND wnd);
// Hands a key message the window left unhandled to its native control;
// false for a painted window.
bool ForwardKeyToNative(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vitrel::wm
