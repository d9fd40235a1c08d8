/*
 * Implements the window calls on records held by the window manager, each with a widgetset peer
 * that shows it. Creation inserts a record, makes the peer and delivers the creation messages;
 * moving, sizing, showing and restacking meet in ApplyWindowPos, which updates record and peer and
 * informs the window. Deliver picks the window's method, its procedure or DefWindowProcW. Painting
 * goes to a back buffer that EndPaint or ReleaseDC presents. A delivered message may destroy its
 * window, so code that goes on afterwards often asks IsWindow again.
 */
#include "platform/windows/Window.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/framework/ResourceLimits.h"
#include "platform/framework/Unicode.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Monitor.h"
#include "platform/windows/NativeControls.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

// Kept per thread, so a failure on one thread does not overwrite the error of another.
thread_local DWORD LastError = ERROR_SUCCESS;

// ApplyWindowPos: the minimized or maximized state changed, which WM_SIZE reports.
constexpr UINT kStateChanged = 0x80000000u;

std::u16string FromWide(LPCWSTR text) {
  return text ? std::u16string(text) : std::u16string();
}

// Looks at the window's own style bit only; IsWindowVisible also asks the parents.
bool Visible(const TWindowRecord& w) {
  return (w.Style & WS_VISIBLE) != 0;
}
// True for hidden windows as well: it tells whether a window has a place in the stacking order,
// not whether it can be seen.
bool IsTopLevelShown(const TWindowRecord& w) {
  return !w.IsChild() && !w.Utility;
}

// The stacking position of a top-level window: topmost windows above all others.
bool Restack(TWindowRecord& window, HWND insertAfter) {
  // The list runs from top to bottom, with the topmost windows as one block at its front.
  auto& order = WM().Stacking;
  const std::vector<HWND> before = order;
  // Taken out first, so the searches below see only the other windows. A window inserted after
  // itself is therefore not found and goes to the start of its band.
  std::erase(order, window.Handle);
  bool topmost = (window.ExStyle & WS_EX_TOPMOST) != 0;
  if (insertAfter == HWND_TOPMOST) topmost = true;
  if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) topmost = false;
  auto isTopmost = [](HWND h) {
    TWindowRef w = WM().Find(h);
    return w && (w->ExStyle & WS_EX_TOPMOST) != 0;
  };
  // Where a band begins. With T1, T2, A, B, where T1 and T2 are topmost, the topmost band starts
  // before T1 and the normal one before A.
  auto bandStart = [&](bool top) {
    return top ? order.begin() : std::find_if_not(order.begin(), order.end(), isTopmost);
  };
  std::vector<HWND>::iterator at;
  if (insertAfter == HWND_BOTTOM) {
    at = order.end();
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
             insertAfter == HWND_NOTOPMOST) {
    at = bandStart(topmost);
  } else {
    auto it = std::find(order.begin(), order.end(), insertAfter);
    if (it == order.end()) {
      at = bandStart(topmost);
    } else {
      // The window joins the band of the one it is put behind. This keeps the topmost block
      // unbroken.
      topmost = isTopmost(insertAfter);
      at = it + 1;
    }
  }
  order.insert(at, window.Handle);
  // The style bit follows the position that was chosen, so the two stay in step.
  const DWORD ex = topmost ? (window.ExStyle | WS_EX_TOPMOST) : (window.ExStyle & ~WS_EX_TOPMOST);
  const bool topmostChanged = ex != window.ExStyle;
  window.ExStyle = ex;
  if (topmostChanged && window.Peer) window.Peer->SetTopmost(topmost);
  // ApplyWindowPos pushes the order to the backend only when this is true.
  return order != before || topmostChanged;
}

// Like the classic platform's largest tracking size: no window is wider or
// higher than the largest bitmap, which its picture must fit.
int WindowSide(int side) {
  return std::min(side, int(BitmapLimits().MaxSide));
}

TRect DefaultBounds(int x, int y, int width, int height) {
  static int cascade = 0;
  // A default x makes y default too. Each such window lies 26 further right and down, and after
  // eight the offsets (0 to 182) start again.
  if (x == CW_USEDEFAULT) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int step = 26 * (cascade++ % 8);
    x = work.Left + step;
    y = work.Top + step;
  }
  // A default width replaces the given height as well.
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  return Bounds(x, y, std::max(0, WindowSide(width)), std::max(0, WindowSide(height)));
}

HWND CreateWindowRecord(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                        int y, int width, int height, HWND parent, void* param, bool utility) {
  TWindowManager& manager = WM();
  TWidgetset& widgetset = manager.Widgetset();
  // A message-only window becomes a utility window without a parent.
  if (parent == HWND_MESSAGE) {
    parent = nullptr;
    utility = true;
  }
  if (parent && !manager.FindOnThisThread(parent)) return nullptr;
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto window = std::make_shared<TWindowRecord>();
  window->Handle = manager.NewHandle();
  window->Queue = &manager.ThisQueue();
  const bool show = (style & WS_VISIBLE) != 0;
  // These bits are held back. ShowWindow sets WS_VISIBLE once the creation messages are done, and
  // the minimized and maximized states live in fields of their own.
  window->Style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  window->ExStyle = exStyle;
  window->Parent = parent;
  window->Utility = utility;
  window->ClassName = FromWide(className);
  window->Title = FromWide(windowName);
  window->Bounds = DefaultBounds(x, y, width, height);
  window->RestoreBounds = window->Bounds;
  // Inserted before the peer and the messages, because code that runs from there on looks the
  // window up by its handle.
  manager.Insert(window);

  TPeerParams params;
  params.Key = HandleValue(window->Handle);
  params.Kind = utility ? pkUtility : (window->IsChild() ? pkChild : pkTopLevel);
  params.Parent = HandleValue(parent);
  params.Bounds = window->Bounds;
  params.Title = Utf16ToUtf8(window->Title);
  params.Layered = window->IsLayered();
  params.ToolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
  params.Topmost = (exStyle & WS_EX_TOPMOST) != 0;
  // Only a child window can stand for a native control.
  if (window->IsChild()) params.Native = NativeControlKindOf(window->ClassName, style);
  window->Peer = widgetset.CreatePeer(params);
  if (IsTopLevelShown(*window)) {
    Restack(*window, HWND_TOP);
    manager.PushStacking();
  }

  CREATESTRUCTW create;
  create.lpCreateParams = param;
  create.hwndParent = parent;
  // The handler sees the resolved bounds instead of CW_USEDEFAULT, but the style as it was asked
  // for, WS_VISIBLE included.
  create.x = window->Bounds.Left;
  create.y = window->Bounds.Top;
  create.cx = window->Bounds.Width();
  create.cy = window->Bounds.Height();
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  const HWND handle = window->Handle;
  // A zero from WM_NCCREATE or -1 from WM_CREATE abandons the window. DefWindowProcW answers 1 and
  // 0, which lets creation go on.
  if (!Deliver(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      Deliver(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // A handler may have destroyed the window while it was being created.
  if (!IsWindow(handle)) return nullptr;
  Deliver(window, WM_SIZE, SIZE_RESTORED,
          MAKELPARAM(window->Bounds.Width(), window->Bounds.Height()));
  Deliver(window, WM_MOVE, 0, MAKELPARAM(window->Bounds.Left, window->Bounds.Top));
  if (show && IsWindow(handle)) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

void SetVisibleState(TWindowRecord& window, bool visible) {
  window.Style = visible ? (window.Style | WS_VISIBLE) : (window.Style & ~WS_VISIBLE);
  if (window.Peer) window.Peer->SetVisible(visible);
  // A window that appears has to be painted anew as a whole.
  if (visible) InvalidateWhole(window);
}

void FillOpaqueWhite(HDC dc, const TRect& area) {
  TGPSurface surface;
  // Filling with 0xFF bytes gives opaque white only in this four-byte format, so other surfaces
  // are left alone.
  if (!GetDCSurface(dc, surface) || surface.Format != sfPremultipliedBGRA) return;
  TRect r;
  // Clipping to the surface keeps the fill below inside its rows.
  if (!IntersectRect(r, area, Rect(0, 0, surface.Width, surface.Height))) return;
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    std::memset(surface.Row(y) + r.Left * 4, 0xFF, static_cast<size_t>(r.Width()) * 4);
}

// The back buffer of the window's current size, made or remade on demand.
HDC BackBufferOf(TWindowRecord& window) {
  const int32_t w = window.Bounds.Width();
  const int32_t h = window.Bounds.Height();
  TGPSurface surface;
  // A buffer of the right size is reused with its contents, so drawing from earlier paints
  // remains.
  if (window.BackDC && GetDCSurface(window.BackDC, surface) && surface.Width == w &&
      surface.Height == h)
    return window.BackDC;
  ReleaseBackBuffer(window);
  window.BackDC = CreateCompatibleDC(nullptr);
  BITMAPINFO info;
  info.bmiHeader.biWidth = w;
  // A negative height makes the bitmap top-down: the first row in memory is the top one.
  info.bmiHeader.biHeight = -h;
  void* bits = nullptr;
  window.BackBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The bitmap that was selected before is kept, since ReleaseBackBuffer has to put it back before
  // it can delete ours.
  if (window.BackBitmap) window.StockBitmap = SelectObject(window.BackDC, window.BackBitmap);
  return window.BackDC;
}

void ShowBackBuffer(TWindowRecord& window) {
  TGPSurface surface;
  if (window.Peer && window.BackDC && GetDCSurface(window.BackDC, surface))
    window.Peer->PresentBuffer({surface.Bits, surface.Width, surface.Height, surface.Stride});
}

// RegisterWindowMessageW uses this map under the manager's lock.
std::map<std::u16string, UINT>& RegisteredMessages() {
  static std::map<std::u16string, UINT> messages;
  return messages;
}

}  // namespace

namespace wm {

HWND ChildAt(HWND top, POINT screen) {
  // Goes down one level per round and stops where no visible child contains the point. The top
  // window itself is not tested, and a null one is returned as it is.
  HWND found = top;
  // The latest created child lies on top.
  for (bool deeper = true; found && deeper;) {
    deeper = false;
    auto children = WM().ChildrenOf(found);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (Visible(**it) && ScreenBounds(**it).Contains(screen)) {
        found = (*it)->Handle;
        deeper = true;
        break;
      }
    }
  }
  return found;
}

LRESULT Deliver(const TWindowRef& window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A method takes precedence over a procedure. The caller's reference keeps the record alive even
  // if the handler destroys the window.
  if (window->Method) {
    // A copy: the method may replace itself while it runs.
    TWndMethod method = window->Method;
    TMessage message{msg, wParam, lParam, 0};
    method(message);
    return message.Result;
  }
  if (window->Proc) return window->Proc(window->Handle, msg, wParam, lParam);
  return DefWindowProcW(window->Handle, msg, wParam, lParam);
}

bool ApplyWindowPos(const TWindowRef& window, HWND insertAfter, TRect bounds, UINT flags) {
  const HWND handle = window->Handle;
  WINDOWPOS pos;
  pos.hwnd = handle;
  pos.hwndInsertAfter = insertAfter;
  // Parts excluded by the flags are filled with the current values, so the handler of
  // WM_WINDOWPOSCHANGING sees a complete position.
  pos.x = (flags & SWP_NOMOVE) ? window->Bounds.Left : bounds.Left;
  pos.y = (flags & SWP_NOMOVE) ? window->Bounds.Top : bounds.Top;
  pos.cx = (flags & SWP_NOSIZE) ? window->Bounds.Width() : std::max(0, bounds.Width());
  pos.cy = (flags & SWP_NOSIZE) ? window->Bounds.Height() : std::max(0, bounds.Height());
  // The internal bit is taken out before the window sees the flags; it is read again from the
  // parameter further down.
  pos.flags = flags & ~kStateChanged;
  if (!(flags & SWP_NOSENDCHANGING)) {
    Deliver(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The one case that returns false: the handler has destroyed the window.
    if (!IsWindow(handle)) return false;
  }
  // Read back from pos, which the handler may have edited, and clamped again, as it may have put
  // in a negative size.
  const TRect target = Bounds(pos.x, pos.y, std::max(0, pos.cx), std::max(0, pos.cy));
  const bool moved = !(pos.flags & SWP_NOMOVE) &&
                     (target.Left != window->Bounds.Left || target.Top != window->Bounds.Top);
  const bool sized = !(pos.flags & SWP_NOSIZE) && (target.Width() != window->Bounds.Width() ||
                                                   target.Height() != window->Bounds.Height());
  const bool show = (pos.flags & SWP_SHOWWINDOW) && !Visible(*window);
  const bool hide = (pos.flags & SWP_HIDEWINDOW) && Visible(*window);
  const bool stateChanged = (flags & kStateChanged) != 0;
  bool restacked = false;
  // Child and utility windows have no place in the stacking order, so a z-order request does
  // nothing for them.
  if (!(pos.flags & SWP_NOZORDER) && IsTopLevelShown(*window)) {
    restacked = Restack(*window, pos.hwndInsertAfter);
    if (restacked) WM().PushStacking();
  }
  // Nothing changed, so no WM_WINDOWPOSCHANGED is sent. Activation is still due: BringWindowToTop
  // on a window that is on top already has to activate it.
  if (!moved && !sized && !show && !hide && !restacked && !stateChanged) {
    if (!(pos.flags & SWP_NOACTIVATE) && Visible(*window) && !window->IsChild())
      ActivateWindow(handle, WA_ACTIVE);
    return true;
  }

  if (moved || sized) {
    // Position and size are taken over separately. An x edited by the handler has no effect while
    // SWP_NOMOVE is set.
    window->Bounds =
        Bounds(moved ? target.Left : window->Bounds.Left, moved ? target.Top : window->Bounds.Top,
               sized ? target.Width() : window->Bounds.Width(),
               sized ? target.Height() : window->Bounds.Height());
    if (window->Peer) window->Peer->SetBounds(window->Bounds);
    if (sized) InvalidateWhole(*window);
  }
  if (show) SetVisibleState(*window, true);
  if (hide) SetVisibleState(*window, false);

  WINDOWPOS changed = pos;
  changed.x = window->Bounds.Left;
  changed.y = window->Bounds.Top;
  changed.cx = window->Bounds.Width();
  changed.cy = window->Bounds.Height();
  // The flags now tell what really happened, because DefWindowProcW derives WM_MOVE and WM_SIZE
  // from them. A call that gives the old position and a new size ends with SWP_NOMOVE set and
  // SWP_NOSIZE clear, so only WM_SIZE follows. A change of state clears SWP_NOSIZE even at the
  // same size, or minimizing would go unreported.
  changed.flags =
      (pos.flags & ~(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) |
      (moved ? 0 : SWP_NOMOVE) | (sized || stateChanged ? 0 : SWP_NOSIZE) |
      (restacked ? 0 : SWP_NOZORDER) | (show ? SWP_SHOWWINDOW : 0) | (hide ? SWP_HIDEWINDOW : 0);
  Deliver(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
  // A hidden window cannot stay active, so activation passes on.
  if (hide && WM().Active == handle) ActivateNext(handle);
  if (!(pos.flags & SWP_NOACTIVATE) && IsWindow(handle) && Visible(*window) && !window->IsChild())
    ActivateWindow(handle, WA_ACTIVE);
  return true;
}

void InvalidateWhole(TWindowRecord& window) {
  // A layered window is shown from its pushed picture and a utility window not at all, so neither
  // collects an update area.
  if (window.IsLayered() || window.Utility) return;
  window.HasUpdate = true;
  window.EraseUpdate = true;
  // The update area is in client coordinates, so it starts at 0, 0 wherever the window lies.
  window.Update = Rect(0, 0, window.Bounds.Width(), window.Bounds.Height());
}

void ReleaseBackBuffer(TWindowRecord& window) {
  if (!window.BackDC) return;
  // A bitmap cannot be deleted properly while it is selected, so the old one goes back first. The
  // cleared fields make a second call harmless.
  SelectObject(window.BackDC, window.StockBitmap);
  DeleteObject(window.BackBitmap);
  DeleteDC(window.BackDC);
  window.BackDC = nullptr;
  window.BackBitmap = nullptr;
  window.StockBitmap = nullptr;
}

}  // namespace wm

DWORD GetLastError() {
  return LastError;
}
void SetLastError(DWORD error) {
  LastError = error;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, void*, void*, void* param) {
  // The menu and instance arguments are accepted and ignored.
  return CreateWindowRecord(exStyle, className, windowName, style, x, y, width, height, parent,
                            param, false);
}

BOOL DestroyWindow(HWND wnd) {
  TWindowManager& manager = WM();
  TWindowRef window = manager.FindOnThisThread(wnd);
  if (!window || window->Destroying) return FALSE;
  // Set before any message goes out, so a handler that calls DestroyWindow again gets FALSE
  // instead of starting over. NativeAction drops reports from here on.
  window->Destroying = true;
  // Owned windows go first, as they cannot outlive their owner.
  for (auto& other : manager.AllWindows())
    if (!other->IsChild() && other->Parent == wnd) DestroyWindow(other->Handle);
  if (Visible(*window))
    ApplyWindowPos(window, nullptr, {},
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (manager.Capture == wnd) manager.Capture = nullptr;
  if (manager.LeaveTracked == wnd) manager.LeaveTracked = nullptr;
  // ActivateNext may find no other window; the next line then clears the field.
  if (manager.Active == wnd) ActivateNext(wnd);
  if (manager.Active == wnd) manager.Active = nullptr;
  // WM_DESTROY comes while the children still exist, WM_NCDESTROY after they are gone. Handlers
  // can rely on this order to reach or to forget their children.
  Deliver(window, WM_DESTROY, 0, 0);
  for (auto& child : manager.ChildrenOf(wnd)) DestroyWindow(child->Handle);
  Deliver(window, WM_NCDESTROY, 0, 0);
  if (manager.Focus == wnd) manager.Focus = nullptr;
  KillTimersOf(wnd);
  RemoveTrayIconsOf(wnd);
  // The local reference keeps the record valid for the steps that follow its removal.
  manager.Remove(wnd);
  manager.DropMessagesOf(wnd);
  if (manager.LastClick.Wnd == wnd) manager.LastClick = {};
  ReleaseBackBuffer(*window);
  window->Peer.reset();
  // Child and utility windows are not in the list; nothing is pushed for them.
  if (std::erase(manager.Stacking, wnd)) manager.PushStacking();
  return TRUE;
}

BOOL IsWindow(HWND wnd) {
  return wnd && WM().Find(wnd) ? TRUE : FALSE;
}

void SetWindowMethod(HWND wnd, TWndMethod method) {
  if (TWindowRef window = WM().FindOnThisThread(wnd)) window->Method = std::move(method);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(wnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessageW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (wnd == HWND_BROADCAST) {
    // An earlier receiver may have destroyed a later one, hence the check before each delivery.
    // Children are left out, and the results are discarded.
    for (auto& window : WM().AllWindows())
      if (!window->IsChild() && IsWindow(window->Handle)) Deliver(window, msg, wParam, lParam);
    return 0;
  }
  TWindowRef window = WM().Find(wnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The handler runs inside this call, without passing through the message queue.
  return Deliver(window, msg, wParam, lParam);
}

LRESULT DefWindowProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindowRef window = WM().Find(wnd);
  if (!window) return 0;
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_WINDOWPOSCHANGED: {
      // WM_MOVE and WM_SIZE are born here. A window that handles WM_WINDOWPOSCHANGED without
      // passing it on gets neither from a change of position.
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOMOVE))
        SendMessageW(wnd, WM_MOVE, 0, MAKELPARAM(window->Bounds.Left, window->Bounds.Top));
      // The WM_MOVE handler may have destroyed the window.
      if (!(pos->flags & SWP_NOSIZE) && IsWindow(wnd)) {
        const WPARAM kind = window->Minimized
                                ? SIZE_MINIMIZED
                                : (window->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        // A minimized window keeps its bounds in the record but reports a client size of 0 by 0.
        const TRect client = window->Minimized ? TRect{} : window->Bounds;
        SendMessageW(wnd, WM_SIZE, kind, MAKELPARAM(client.Width(), client.Height()));
      }
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(wnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command, so they are masked off before the
      // comparison.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageW(wnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(wnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(wnd, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(wnd, SW_RESTORE);
          break;
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Nothing is drawn, but BeginPaint clears the update area; without it the window would stay
      // marked for painting.
      BeginPaint(wnd, &paint);
      EndPaint(wnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // BeginPaint clears the update area only after this message, so it still names the part to
      // erase.
      FillOpaqueWhite(reinterpret_cast<HDC>(wParam), window->Update);
      return 1;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ACTIVATE:
      // The low word tells activation from deactivation. A minimized window does not take the
      // focus.
      if (LOWORD(wParam) != WA_INACTIVE && !window->Minimized) SetFocus(wnd);
      return 0;
    case WM_SETTEXT:
      window->Title = FromWide(reinterpret_cast<LPCWSTR>(lParam));
      if (window->Peer) window->Peer->SetTitle(Utf16ToUtf8(window->Title));
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->Title.size());
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      // The count in wParam includes the terminator. A title of 10 characters with wParam 5 copies
      // 4, puts 0 at index 4 and returns 4.
      const size_t n = std::min<size_t>(window->Title.size(), wParam - 1);
      std::copy_n(window->Title.data(), n, buffer);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // This does nothing for a painted window, so its unhandled keys end here.
      ForwardKeyToNative(wnd, msg, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      // Unhandled wheel input climbs to the parent.
      if (window->IsChild()) return SendMessageW(window->Parent, msg, wParam, lParam);
      return 0;
  }
  return 0;
}

LONG_PTR GetWindowLongPtrW(HWND wnd, int index) {
  TWindowRef window = WM().Find(wnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE:
      // The two states are not in Style and are added here, so a caller sees them as ordinary
      // style bits.
      return static_cast<LONG>(window->Style | (window->Minimized ? WS_MINIMIZE : 0) |
                               (window->Maximized ? WS_MAXIMIZE : 0));
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->ExStyle);
    case GWL_USERDATA:
      return window->UserData;
    case GWL_ID:
      return window->Id;
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->Proc);
    case GWL_HWNDPARENT:
      return static_cast<LONG_PTR>(HandleValue(window->Parent));
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND wnd, int index, LONG_PTR value) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return 0;
  // Read before the change. Zero can be a genuine old value, so a zero result alone does not prove
  // failure.
  const LONG_PTR old = GetWindowLongPtrW(wnd, index);
  switch (index) {
    case GWL_STYLE: {
      // Visibility and state change through ShowWindow and EnableWindow.
      const DWORD keep = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD;
      // The kept bits come from the record and the rest from the caller. WS_CHILD is among the
      // kept ones, as the peer's kind was settled at creation.
      window->Style = (window->Style & keep) | (static_cast<DWORD>(value) & ~keep);
      return old;
    }
    case GWL_EXSTYLE: {
      // The topmost bit cannot be changed here: it has to match the place in the stacking order,
      // which Restack looks after.
      const DWORD next =
          (static_cast<DWORD>(value) & ~WS_EX_TOPMOST) | (window->ExStyle & WS_EX_TOPMOST);
      const bool wasLayered = window->IsLayered();
      window->ExStyle = next;
      if (wasLayered != window->IsLayered()) {
        // A window that becomes layered shows nothing until its first push.
        window->HasPicture = false;
        window->Picture.reset();
        window->SparePicture.reset();
        if (window->Peer) window->Peer->SetLayered(window->IsLayered());
        // A layered window needs neither update area nor back buffer. One that stops being layered
        // has lost its picture and, if visible, must be painted as a whole.
        if (window->IsLayered()) {
          window->HasUpdate = false;
          ReleaseBackBuffer(*window);
        } else if (Visible(*window)) {
          InvalidateWhole(*window);
        }
      }
      return old;
    }
    case GWL_USERDATA:
      window->UserData = value;
      return old;
    case GWL_ID:
      window->Id = value;
      return old;
    case GWL_WNDPROC:
      window->Proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HWNDPARENT:
      // Changes the owner of a top-level window. For a child the value is ignored.
      if (!window->IsChild()) window->Parent = HandleFromValue(static_cast<uintptr_t>(value));
      return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG GetWindowLongW(HWND wnd, int index) {
  // Cut to 32 bits, so a 64-bit pointer, such as the window procedure, needs GetWindowLongPtrW.
  return static_cast<LONG>(GetWindowLongPtrW(wnd, index));
}

LONG SetWindowLongW(HWND wnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(wnd, index, value));
}

BOOL SetWindowTextW(HWND wnd, LPCWSTR text) {
  if (!IsWindow(wnd)) return FALSE;
  // The title travels as a message, so a window can handle or replace it. FALSE also results when
  // the handler returns 0.
  return SendMessageW(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND wnd, LPWSTR buffer, int maxCount) {
  // maxCount includes the terminator, so 1 yields just an empty text.
  if (!IsWindow(wnd) || maxCount <= 0) return 0;
  return static_cast<int>(SendMessageW(wnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND wnd) {
  return IsWindow(wnd) ? static_cast<int>(SendMessageW(wnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

HWND GetParent(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  // For a top-level window this is its owner, since the record keeps both in one field.
  return window ? window->Parent : nullptr;
}

BOOL EnableWindow(HWND wnd, BOOL enable) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  const bool wasDisabled = (window->Style & WS_DISABLED) != 0;
  // Already in the wanted state: no message is sent. The result is the former state, non-zero if
  // the window was disabled, and not a sign of success.
  if (wasDisabled == !enable) return wasDisabled;
  window->Style = enable ? (window->Style & ~WS_DISABLED) : (window->Style | WS_DISABLED);
  // A disabled window must not go on receiving captured mouse input.
  if (!enable && WM().Capture == wnd) WM().Capture = nullptr;
  if (window->Peer) window->Peer->SetEnabled(enable != FALSE);
  Deliver(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  return window && !(window->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND wnd, int command) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  // Returned on the normal paths: it tells whether the window was visible before, not whether the
  // command worked.
  const BOOL wasVisible = Visible(*window) ? TRUE : FALSE;
  if (window->Utility) return wasVisible;  // never shown
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // Sends WM_SHOWWINDOW only if the visibility is about to change. False means that the handler
  // destroyed the window, and the command stops there.
  auto announce = [&](bool show) {
    if (show != (wasVisible != FALSE)) Deliver(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    return IsWindow(wnd);
  };
  switch (command) {
    case SW_HIDE:
      if (!wasVisible || !announce(false)) return wasVisible;
      ApplyWindowPos(window, nullptr, {}, keep | SWP_NOZORDER | SWP_HIDEWINDOW);
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case 11: {  // SW_FORCEMINIMIZE
      if (!announce(true)) return wasVisible;
      // Compared before the field is set. Minimizing twice thus neither calls the peer again nor
      // forces another WM_SIZE.
      const bool change = !window->Minimized;
      window->Minimized = true;
      if (change && window->Peer) window->Peer->SetMinimized(true);
      ApplyWindowPos(window, nullptr, {},
                     keep | SWP_NOZORDER | SWP_SHOWWINDOW | (change ? kStateChanged : 0));
      if (WM().Active == wnd) ActivateNext(wnd);
      return wasVisible;
    }
    case SW_SHOWMAXIMIZED: {
      if (!announce(true)) return wasVisible;
      const bool change = window->Minimized || !window->Maximized;
      // Saved only on the way into the maximized state. A second maximize would otherwise store
      // the maximized bounds as the ones to restore.
      if (!window->Maximized) window->RestoreBounds = window->Bounds;
      if (window->Minimized && window->Peer) window->Peer->SetMinimized(false);
      window->Minimized = false;
      window->Maximized = true;
      MONITORINFO info;
      // Without a monitor the window keeps its present bounds. Otherwise it fills the work area of
      // the monitor it lies on, which need not be the primary one.
      TRect target = window->Bounds;
      if (GetMonitorInfoW(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &info))
        target = info.rcWork;
      ApplyWindowPos(window, HWND_TOP, target, SWP_SHOWWINDOW | (change ? kStateChanged : 0));
      return wasVisible;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE: {
      if (!announce(true)) return wasVisible;
      const bool change = window->Minimized || window->Maximized;
      // Minimizing leaves Bounds alone, so only a maximized window has other bounds to go back to.
      TRect target = window->Maximized ? window->RestoreBounds : window->Bounds;
      if (window->Minimized && window->Peer) window->Peer->SetMinimized(false);
      window->Minimized = false;
      window->Maximized = false;
      const UINT z = command == SW_SHOWNOACTIVATE ? SWP_NOZORDER : 0;
      // Activation is left out here and done below, after checking that the window still exists.
      // SW_SHOWNOACTIVATE skips it and also keeps the stacking order.
      ApplyWindowPos(window, HWND_TOP, target,
                     z | SWP_NOACTIVATE | SWP_SHOWWINDOW | (change ? kStateChanged : 0));
      if (command != SW_SHOWNOACTIVATE && IsWindow(wnd) && !window->IsChild())
        ActivateWindow(wnd, WA_ACTIVE);
      return wasVisible;
    }
    case SW_SHOW:
    case SW_SHOWNA:
      if (!announce(true)) return wasVisible;
      // The empty rectangle is never used, because keep contains SWP_NOMOVE and SWP_NOSIZE.
      ApplyWindowPos(window, HWND_TOP, {},
                     keep | SWP_SHOWWINDOW | (command == SW_SHOWNA ? SWP_NOZORDER : 0));
      if (command == SW_SHOW && IsWindow(wnd) && !window->IsChild()) ActivateWindow(wnd, WA_ACTIVE);
      return wasVisible;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return wasVisible;
}

BOOL IsWindowVisible(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  // Climbs to the top-level window; one hidden link hides the whole chain. A parent that cannot be
  // found ends the walk with FALSE.
  while (window) {
    if (!Visible(*window)) return FALSE;
    if (!window->IsChild()) return TRUE;
    window = WM().Find(window->Parent);
  }
  return FALSE;
}

BOOL IsIconic(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  return window && window->Minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND wnd) {
  TWindowRef window = WM().Find(wnd);
  return window && window->Maximized ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  if ((flags & SWP_SHOWWINDOW) && window->Utility) flags &= ~SWP_SHOWWINDOW;
  // The internal bit is removed, so a caller cannot fake a change of state.
  flags &= ~kStateChanged;
  return ApplyWindowPos(window, insertAfter, Bounds(x, y, WindowSide(cx), WindowSide(cy)), flags)
             ? TRUE
             : FALSE;
}

BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL) {
  // The repaint argument is ignored: a change of size invalidates the window in any case.
  return SetWindowPos(wnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BringWindowToTop(HWND wnd) {
  // SWP_NOACTIVATE is missing on purpose of effect: a visible top-level window is activated as
  // well as raised.
  return SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND wnd, RECT* rect) {
  TWindowRef window = WM().Find(wnd);
  if (!window || !rect) return FALSE;
  *rect = ScreenBounds(*window);
  return TRUE;
}

BOOL GetClientRect(HWND wnd, RECT* rect) {
  TWindowRef window = WM().Find(wnd);
  // The bounds hold no frame, so the client area is the whole window moved to 0, 0.
  if (!window || !rect) return FALSE;
  *rect = Rect(0, 0, window->Bounds.Width(), window->Bounds.Height());
  return TRUE;
}

BOOL ScreenToClient(HWND wnd, POINT* point) {
  TWindowRef window = WM().Find(wnd);
  if (!window || !point) return FALSE;
  const TRect r = ScreenBounds(*window);
  point->X -= r.Left;
  point->Y -= r.Top;
  return TRUE;
}

BOOL ClientToScreen(HWND wnd, POINT* point) {
  TWindowRef window = WM().Find(wnd);
  if (!window || !point) return FALSE;
  const TRect r = ScreenBounds(*window);
  point->X += r.Left;
  point->Y += r.Top;
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  // The backend finds the top-level window, and ChildAt then goes down to the innermost visible
  // child.
  return ChildAt(HandleFromValue(WM().Widgetset().WindowAt(point)), point);
}

HWND GetTopWindow(HWND parent) {
  if (parent) {
    auto children = WM().ChildrenOf(parent);
    // Children are listed in order of creation, so the last lies on top. The stacking list runs
    // the other way, with its top at the front.
    return children.empty() ? nullptr : children.back()->Handle;
  }
  return WM().Stacking.empty() ? nullptr : WM().Stacking.front();
}

HWND GetNextWindow(HWND wnd, UINT direction) {
  auto& order = WM().Stacking;
  auto it = std::find(order.begin(), order.end(), wnd);
  // Children are not in the list, so they have no neighbours here. Next means further down,
  // previous further up.
  if (it == order.end()) return nullptr;
  if (direction == GW_HWNDNEXT) return it + 1 == order.end() ? nullptr : *(it + 1);
  if (direction == GW_HWNDPREV) return it == order.begin() ? nullptr : *(it - 1);
  return nullptr;
}

BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase) {
  if (!wnd) {
    for (auto& window : WM().AllWindows()) InvalidateRect(window->Handle, rect, erase);
    return TRUE;
  }
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  // These windows have no update area; the request counts as done.
  if (window->IsLayered() || window->Utility) return TRUE;
  const TRect client = Rect(0, 0, window->Bounds.Width(), window->Bounds.Height());
  TRect area = client;
  // A rectangle outside the client area changes nothing, yet the call succeeds.
  if (rect && !IntersectRect(area, *rect, client)) return TRUE;
  if (window->HasUpdate) {
    // Areas merge into one surrounding rectangle. If 0 to 10 is pending and 90 to 100 is added,
    // the result spans 0 to 100.
    area = Rect(std::min(area.Left, window->Update.Left), std::min(area.Top, window->Update.Top),
                std::max(area.Right, window->Update.Right),
                std::max(area.Bottom, window->Update.Bottom));
  }
  window->Update = area;
  window->HasUpdate = !area.IsEmpty();
  // Once asked for, erasing stays due until the next paint, even if later calls do not ask for it.
  window->EraseUpdate = window->EraseUpdate || erase;
  return TRUE;
}

BOOL ValidateRect(HWND wnd, const RECT* rect) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  // The update area is one rectangle: only a rectangle covering it validates it.
  const TRect& u = window->Update;
  if (!rect || (rect->Left <= u.Left && rect->Top <= u.Top && rect->Right >= u.Right &&
                rect->Bottom >= u.Bottom)) {
    window->HasUpdate = false;
    window->EraseUpdate = false;
    window->Update = {};
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL) {
  TWindowRef window = WM().Find(wnd);
  if (!window) return FALSE;
  // The area is only read and stays pending; BeginPaint or ValidateRect clears it.
  if (rect) *rect = window->HasUpdate ? window->Update : TRect{};
  return window->HasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND wnd) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  // Paints at once instead of waiting for the message loop. The update area stays if a parent is
  // hidden.
  if (window->HasUpdate && IsWindowVisible(wnd)) Deliver(window, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND wnd, PAINTSTRUCT* paint) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window || !paint) return nullptr;
  paint->hdc = BackBufferOf(*window);
  // Copied before the area is cleared below; afterwards the painter has no other source for it.
  paint->rcPaint = window->HasUpdate ? window->Update : TRect{};
  paint->fErase = FALSE;
  // fErase is TRUE only if the window answered WM_ERASEBKGND with 0, which leaves the background
  // to the painter.
  if (window->HasUpdate && window->EraseUpdate)
    paint->fErase =
        Deliver(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(window->BackDC), 0) ? FALSE : TRUE;
  window->HasUpdate = false;
  window->EraseUpdate = false;
  window->Update = {};
  return paint->hdc;
}

BOOL EndPaint(HWND wnd, const PAINTSTRUCT*) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  if (!window) return FALSE;
  // The buffer is presented as a whole, not just the painted part.
  ShowBackBuffer(*window);
  return TRUE;
}

HDC GetDC(HWND wnd) {
  TWindowRef window = wnd ? WM().FindOnThisThread(wnd) : nullptr;
  // This is the same buffer BeginPaint uses. What is drawn shows once ReleaseDC or EndPaint
  // presents it, and a null window gives no context.
  return window ? BackBufferOf(*window) : nullptr;
}

int ReleaseDC(HWND wnd, HDC dc) {
  TWindowRef window = WM().FindOnThisThread(wnd);
  // Only the window's current back buffer context is accepted.
  if (!window || !dc || dc != window->BackDC) return 0;
  ShowBackBuffer(*window);
  return 1;
}

HWND AllocateHWnd(TWndMethod method) {
  HWND wnd = CreateWindowRecord(WS_EX_TOOLWINDOW, u"TPUtilWindow", u"", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, true);
  // Set after creation, so the method does not see the creation messages.
  if (wnd) SetWindowMethod(wnd, std::move(method));
  return wnd;
}

void DeallocateHWnd(HWND wnd) {
  DestroyWindow(wnd);
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names are compared without case, by lowering ASCII letters.
  std::u16string key(name);
  for (auto& c : key)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  // Held over search and insertion, so two threads that register one name get the same number.
  std::lock_guard guard(WM().Lock);
  auto& messages = RegisteredMessages();
  auto it = messages.find(key);
  if (it != messages.end()) return it->second;
  // Entries are never removed, so the count gives an unused number: the first name gets 0xC000,
  // the second 0xC001. The range ends at 0xFFFF, after 16384 names, and further ones get 0.
  const UINT id = 0xC000 + static_cast<UINT>(messages.size());
  if (id > 0xFFFF) return 0;
  messages.emplace(key, id);
  return id;
}

}  // namespace vitrel
