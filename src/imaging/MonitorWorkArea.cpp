/*
 * Finds a placement rectangle by asking for the monitor nearest to the window, falling back to the
 * primary screen.
 */
#include "imaging/MonitorWorkArea.h"

#include "imaging/PlatformProbe.h"
#include "platform/windows/Monitor.h"

namespace vitrel {

namespace {

bool MonitorArea(HWND Wnd, bool WorkArea, TRect& Result) {
  // Binds on first use; a failed attempt is repeated on the next call.
  if (!MonitorFromWindowFunc || !GetMonitorInfoFunc) BindMonitorFunctions();
  if (!MonitorFromWindowFunc || !GetMonitorInfoFunc) return false;
  MONITORINFO info;
  // The platform refuses the query unless the structure's size is filled in first.
  info.cbSize = sizeof(MONITORINFO);
  const HMONITOR monitor = MonitorFromWindowFunc(Wnd, MONITOR_DEFAULTTONEAREST);
  if (!GetMonitorInfoFunc(monitor, &info)) return false;
  Result = WorkArea ? info.rcWork : info.rcMonitor;
  return true;
}

}  // namespace

TRect GetMonitorWorkArea(HWND Wnd, bool WorkArea) {
  TRect result;
  if (GetSystemMetrics(SM_CMONITORS) > 1 && MonitorArea(Wnd, WorkArea, result)) return result;
  const TRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (!WorkArea) return screen;
  return SystemParametersInfoW(SPI_GETWORKAREA, 0, &result, 0) ? result : screen;
}

}  // namespace vitrel
