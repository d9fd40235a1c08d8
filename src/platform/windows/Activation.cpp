/*
 * Moves activation and keyboard focus between windows and reports the changes by messages. The
 * window manager's Active and Focus are the shared state: each is set before its messages go out,
 * so handlers already see the new value, and is checked again before the gaining window is told,
 * because a handler may have moved it on. SetFocus first activates the top-level window around its
 * target, and ActivateNext finds a successor for a window that leaves.
 */
#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

bool CanActivate(const TWindowRecord& w) {
  return !w.IsChild() && !w.Utility && !w.Destroying && !w.Minimized && (w.Style & WS_VISIBLE) &&
         !(w.Style & WS_DISABLED) && !(w.ExStyle & WS_EX_NOACTIVATE);
}

}  // namespace

namespace wm {

// Climbs the Parent links to the first window that is not a child. A child whose parent cannot be
// found counts as its own top; an unknown handle gives null.
HWND TopLevelOf(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  while (window && window->IsChild()) {
    TWindowRef parent = WM().Find(window->Parent);
    if (!parent) break;
    window = parent;
  }
  return window ? window->Handle : nullptr;
}

void ActivateWindow(HWND wnd, WPARAM how) {
  TWindowManager& manager = WM();
  TWindowRef window = manager.Find(TopLevelOf(wnd));
  if (!window || !CanActivate(*window) || manager.Active == window->Handle) return;
  const HWND previous = manager.Active;
  manager.Active = window->Handle;
  // The active window comes to the top of its band.
  ApplyWindowPos(window, HWND_TOP, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (TWindowRef old = manager.Find(previous))
    Deliver(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window->Handle));
  // The old window's handler may have destroyed this window or activated another, and then the
  // message would be untrue.
  if (IsWindow(window->Handle) && manager.Active == window->Handle)
    Deliver(window, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
}

void ActivateNext(HWND leaving) {
  TWindowManager& manager = WM();
  if (manager.Active != leaving) return;
  for (HWND candidate : std::vector<HWND>(manager.Stacking)) {
    if (candidate == leaving) continue;
    TWindowRef window = manager.Find(candidate);
    if (window && CanActivate(*window)) {
      ActivateWindow(candidate, WA_ACTIVE);
      return;
    }
  }
  // No successor was found, so nothing is active, and a focus inside the leaving window is dropped
  // as well.
  manager.Active = nullptr;
  if (TWindowRef old = manager.Find(leaving)) Deliver(old, WM_ACTIVATE, WA_INACTIVE, 0);
  if (manager.Focus && TopLevelOf(manager.Focus) == leaving) SetFocus(nullptr);
}

}  // namespace wm

HWND GetActiveWindow() {
  const HWND active = WM().Active;
  return IsWindow(active) ? active : nullptr;
}

HWND SetActiveWindow(HWND wnd) {
  const HWND previous = GetActiveWindow();
  if (!WM().FindOnThisThread(wnd)) return nullptr;
  ActivateWindow(wnd, WA_ACTIVE);
  return previous;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND wnd) {
  if (!WM().FindOnThisThread(wnd)) return FALSE;
  BringWindowToTop(TopLevelOf(wnd));
  ActivateWindow(wnd, WA_ACTIVE);
  // Activation may be refused, as for a minimized or disabled window, so the result is read back.
  return GetActiveWindow() == TopLevelOf(wnd) ? TRUE : FALSE;
}

HWND GetFocus() {
  const HWND focus = WM().Focus;
  return IsWindow(focus) ? focus : nullptr;
}

HWND SetFocus(HWND wnd) {
  TWindowManager& manager = WM();
  const HWND previous = GetFocus();
  if (wnd && !manager.FindOnThisThread(wnd)) return nullptr;
  if (wnd == previous) return previous;
  // The focus lives in the active window.
  if (wnd && TopLevelOf(wnd) != manager.Active) {
    ActivateWindow(wnd, WA_ACTIVE);
    // Activation was refused or a handler passed it on; this call then leaves Focus alone.
    if (TopLevelOf(wnd) != manager.Active) return nullptr;
  }
  manager.Focus = wnd;
  if (TWindowRef now = manager.Find(wnd); now && now->Peer) now->Peer->TakeFocus();
  if (TWindowRef old = manager.Find(previous))
    Deliver(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd), 0);
  // TakeFocus or the WM_KILLFOCUS handler may have moved the focus, so it is compared once more.
  if (TWindowRef now = manager.Find(wnd); now && manager.Focus == wnd)
    Deliver(now, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

}  // namespace vitrel
