#include "platform/windows/WindowManager.h"

#include <algorithm>

#include "platform/windows/DesktopExit.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::wm {

TWindowManager& TWindowManager::Instance() {
  static TWindowManager* manager = new TWindowManager();  // outlives static destructors
  return *manager;
}

TWidgetset& TWindowManager::Widgetset() {
  // ActiveWidgetset must lead to Start, because the pointer is dereferenced right after.
  if (!FWidgetset) ActiveWidgetset();
  return *FWidgetset;
}

void TWindowManager::Start(TWidgetset& widgetset) {
  FWidgetset = &widgetset;
  widgetset.SetSink(this);
  ArmDesktopExit();
}

TMessageQueue& TWindowManager::ThisQueue() {
  std::lock_guard guard(Lock);
  auto& queue = FQueues[std::this_thread::get_id()];
  if (!queue) {
    queue = std::make_unique<TMessageQueue>();
    queue->Thread = std::this_thread::get_id();
  }
  return *queue;
}

TWindowRef TWindowManager::Find(HWND wnd) {
  std::lock_guard guard(Lock);
  auto it = FWindows.find(HandleValue(wnd));
  return it == FWindows.end() ? nullptr : it->second;
}

TWindowRef TWindowManager::FindOnThisThread(HWND wnd) {
  TWindowRef window = Find(wnd);
  // A window of another thread is reported exactly like a missing one.
  if (!window || window->Queue->Thread != std::this_thread::get_id()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return window;
}

HWND TWindowManager::NewHandle() {
  std::lock_guard guard(Lock);
  HWND handle = HandleFromValue(FNextHandle);
  // Handles are never reused: 0x10010, then 0x10012, and so on.
  FNextHandle += 2;
  return handle;
}

void TWindowManager::Insert(const TWindowRef& window) {
  std::lock_guard guard(Lock);
  FWindows[HandleValue(window->Handle)] = window;
}

void TWindowManager::Remove(HWND wnd) {
  std::lock_guard guard(Lock);
  FWindows.erase(HandleValue(wnd));
}

// Returns a snapshot whose references keep records alive, so callers can loop unlocked while
// windows are removed.
std::vector<TWindowRef> TWindowManager::AllWindows() {
  std::lock_guard guard(Lock);
  std::vector<TWindowRef> all;
  for (auto& [key, window] : FWindows) all.push_back(window);
  return all;
}

std::vector<TWindowRef> TWindowManager::ChildrenOf(HWND wnd) {
  // Parent also holds the owner of a top-level window, so IsChild keeps owned windows out.
  std::vector<TWindowRef> children;
  for (auto& window : AllWindows())
    if (window->IsChild() && window->Parent == wnd) children.push_back(window);
  return children;
}

void TWindowManager::Post(TMessageQueue& queue, const MSG& msg, bool input) {
  {
    std::lock_guard guard(Lock);
    (input ? queue.Input : queue.Posted).push_back(msg);
  }
  // Wakes after the inner lock scope ends, with the message already queued.
  if (FWidgetset) FWidgetset->Wake();
}

void TWindowManager::DropMessagesOf(HWND wnd) {
  std::lock_guard guard(Lock);
  for (auto& [thread, queue] : FQueues) {
    auto gone = [wnd](const MSG& m) { return m.hwnd == wnd; };
    queue->Posted.EraseIf(gone);
    queue->Input.EraseIf(gone);
  }
}

void TWindowManager::PushStacking() {
  std::vector<TWindowPeer*> peers;
  for (HWND wnd : Stacking) {
    TWindowRef window = Find(wnd);
    // Windows without a peer are skipped; the rest keep their topmost-first order.
    if (window && window->Peer) peers.push_back(window->Peer.get());
  }
  Widgetset().SetStacking(peers);
}

void TWindowManager::PeerMoved(TPeerKey key, const TRect& bounds) {
  TWindowRef window = Find(HandleFromValue(key));
  if (window) ApplyWindowPos(window, nullptr, bounds, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWindowManager::PeerCloseRequested(TPeerKey key) {
  PostMessageW(HandleFromValue(key), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TWindowManager::ScreensChanged() {
  PostMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, 0);
}

TRect ScreenBounds(const TWindowRecord& window) {
  // A child at (10, 20) in a parent at (100, 50) starts at (110, 70); nested children add up
  // recursively.
  TRect r = window.Bounds;
  if (window.IsChild()) {
    if (TWindowRef parent = WM().Find(window.Parent)) {
      TRect p = ScreenBounds(*parent);
      OffsetRect(r, p.Left, p.Top);
    }
  }
  return r;
}

}  // namespace vitrel::wm
