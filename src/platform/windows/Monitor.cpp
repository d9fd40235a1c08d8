/*
 * Answers metrics, work area and monitor queries from the screen list the widgetset reports. The
 * queries fetch the list anew, and a monitor handle is a fixed base plus an index into it, so a
 * handle holds no state and is checked against the current list when used. The lookups by window,
 * point and rectangle reduce their input to a rectangle and leave the decision to Choose.
 */
#include "platform/windows/Monitor.h"

#include <algorithm>
#include <limits>

#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

// A base above zero keeps the handle of screen 0 from being null, which means "no monitor".
constexpr uintptr_t kMonitorBase = 0x00010001;

std::vector<TScreenInfo> Screens() {
  return WM().Widgetset().Screens();
}

// Falls back to index 0 when no screen is marked primary. The result is an index even for an empty
// list, so callers check for emptiness before they use it.
size_t PrimaryIndex(const std::vector<TScreenInfo>& screens) {
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i].Primary) return i;
  return 0;
}

HMONITOR MonitorHandle(size_t index) {
  return reinterpret_cast<HMONITOR>(kMonitorBase + index);
}

int64_t Overlap(const TRect& a, const TRect& b) {
  TRect r;
  // One factor is widened first so that the area is computed in 64 bits.
  return IntersectRect(r, a, b) ? int64_t(r.Width()) * r.Height() : 0;
}

// Squared distance between two rectangles; 0 when they touch or overlap.
int64_t Distance(const TRect& a, const TRect& b) {
  // For ordered rectangles at most one difference is positive: the gap between the facing edges.
  // With a from 0 to 100 and b from 150 to 200, it is 150 - 100 = 50.
  const int64_t dx = std::max<int64_t>({0, int64_t(b.Left) - a.Right, int64_t(a.Left) - b.Right});
  const int64_t dy = std::max<int64_t>({0, int64_t(b.Top) - a.Bottom, int64_t(a.Top) - b.Bottom});
  return dx * dx + dy * dy;
}

// The largest overlap wins whatever the flags say; they count only when no screen is touched. Both
// loops compare strictly, so the lower index wins a tie. Without screens the result is null for
// any flag.
HMONITOR Choose(const TRect& area, DWORD flags) {
  const auto screens = Screens();
  if (screens.empty()) return nullptr;
  size_t best = 0;
  int64_t bestOverlap = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const int64_t overlap = Overlap(area, screens[i].Bounds);
    if (overlap > bestOverlap) {
      best = i;
      bestOverlap = overlap;
    }
  }
  if (bestOverlap > 0) return MonitorHandle(best);
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(PrimaryIndex(screens));
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (size_t i = 0; i < screens.size(); ++i) {
    const int64_t d = Distance(area, screens[i].Bounds);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return MonitorHandle(best);
}

// The smallest rectangle around all screens. Its left or top is negative when a screen lies left
// of or above the origin.
TRect VirtualScreen(const std::vector<TScreenInfo>& screens) {
  if (screens.empty()) return {};
  TRect r = screens.front().Bounds;
  for (auto& s : screens)
    r = Rect(std::min(r.Left, s.Bounds.Left), std::min(r.Top, s.Bounds.Top),
             std::max(r.Right, s.Bounds.Right), std::max(r.Bottom, s.Bounds.Bottom));
  return r;
}

}  // namespace

int GetSystemMetrics(int index) {
  const auto screens = Screens();
  // An empty list gives a default record, so nothing is indexed out of range.
  const TScreenInfo primary = screens.empty() ? TScreenInfo{} : screens[PrimaryIndex(screens)];
  const TRect virtualScreen = VirtualScreen(screens);
  switch (index) {
    case SM_CXSCREEN:
      return primary.Bounds.Width();
    case SM_CYSCREEN:
      return primary.Bounds.Height();
    case SM_CXFULLSCREEN:
      return primary.WorkArea.Width();
    case SM_CYFULLSCREEN:
      return primary.WorkArea.Height();
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_SWAPBUTTON:
      return 0;
    case SM_CXDOUBLECLK:
      return WM().Widgetset().DoubleClickSize().cx;
    case SM_CYDOUBLECLK:
      return WM().Widgetset().DoubleClickSize().cy;
    case SM_XVIRTUALSCREEN:
      return virtualScreen.Left;
    case SM_YVIRTUALSCREEN:
      return virtualScreen.Top;
    case SM_CXVIRTUALSCREEN:
      return virtualScreen.Width();
    case SM_CYVIRTUALSCREEN:
      return virtualScreen.Height();
    case SM_CMONITORS:
      return static_cast<int>(screens.size());
    // The classic desktop's frames at 96 dots per inch.
    case SM_CYCAPTION:
      return 22;
    case SM_CYSMCAPTION:
      return 18;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return 3;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
      return 4;
    case SM_CXPADDEDBORDER:
      return 4;
  }
  return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* param, UINT) {
  if (action != SPI_GETWORKAREA || !param) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto screens = Screens();
  // Without screens the call fails and leaves *param as it was.
  if (screens.empty()) return FALSE;
  *static_cast<RECT*>(param) = screens[PrimaryIndex(screens)].WorkArea;
  return TRUE;
}

HMONITOR MonitorFromWindow(HWND wnd, DWORD flags) {
  TWindowRef window = WM().Find(wnd);
  // For an unknown window the nearest monitor cannot be worked out, so both non-null defaults give
  // the primary one.
  if (!window)
    return flags == MONITOR_DEFAULTTONULL ? nullptr : Choose({}, MONITOR_DEFAULTTOPRIMARY);
  TRect area = ScreenBounds(*window);
  // A window without extent still lies somewhere.
  if (area.IsEmpty()) area = Bounds(area.Left, area.Top, 1, 1);
  return Choose(area, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  // As a one-pixel rectangle, x = 1920 spans 1920 to 1921 and misses a screen that ends at 1920;
  // it belongs to the neighbour on the right.
  return Choose(Bounds(point.X, point.Y, 1, 1), flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  TRect area = *rect;
  if (area.IsEmpty()) area = Bounds(area.Left, area.Top, 1, 1);
  return Choose(area, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  // The size tells which of the two structures was passed, and the cast further down relies on it.
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto screens = Screens();
  const uintptr_t value = reinterpret_cast<uintptr_t>(monitor);
  // The first test keeps the unsigned subtraction from wrapping for values below the base.
  if (value < kMonitorBase || value - kMonitorBase >= screens.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const size_t index = value - kMonitorBase;
  info->rcMonitor = screens[index].Bounds;
  info->rcWork = screens[index].WorkArea;
  info->dwFlags = index == PrimaryIndex(screens) ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    auto* ex = static_cast<MONITORINFOEXW*>(info);
    const std::u16string name = u"\\\\.\\DISPLAY" + std::u16string(1, char16_t(u'1' + index % 9));
    // Clearing the field first leaves the 12-character name terminated.
    std::fill(std::begin(ex->szDevice), std::end(ex->szDevice), 0);
    std::copy(name.begin(), name.end(), ex->szDevice);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data) {
  if (dc || !proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto screens = Screens();
  for (size_t i = 0; i < screens.size(); ++i) {
    // The callback gets a local copy, cut down to the common part when there is a clip.
    RECT area = screens[i].Bounds;
    if (clip && !IntersectRect(area, *clip, screens[i].Bounds)) continue;
    if (!proc(MonitorHandle(i), nullptr, &area, data)) break;
  }
  // A callback that stops the enumeration early still counts as success.
  return TRUE;
}

}  // namespace vitrel
