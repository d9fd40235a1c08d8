// Screens, monitors and work areas, as the widgetset reports them.
#pragma once

#include "platform/windows/Handles.h"

namespace vitrel {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// The frame a desktop draws round a window of the style, outside the window:
// caption heights and frame thicknesses (the padded border adds to both).
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CXSIZEFRAME = 32;
constexpr int SM_CYSIZEFRAME = 33;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXPADDEDBORDER = 92;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;

// Unknown indices give 0.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETWORKAREA = 48;
// SPI_GETWORKAREA: the primary monitor's work area into *(RECT*)param.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* param, UINT winIni);

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);  // 40
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags = 0;
};
static_assert(sizeof(MONITORINFO) == 40);

struct MONITORINFOEXW : MONITORINFO {
  WCHAR szDevice[32] = {};
  MONITORINFOEXW() { cbSize = sizeof(MONITORINFOEXW); }
};

// The monitor that holds most of the window (a point: that contains it); when
// none does, the flags decide: null, the primary or the nearest monitor.
HMONITOR MonitorFromWindow(HWND wnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
// cbSize must be 40 (MONITORINFO) or sizeof(MONITORINFOEXW).
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);

using MONITORENUMPROC = BOOL (*)(HMONITOR monitor, HDC dc, RECT* area, LPARAM data);
// Calls proc for every monitor (that meets clip, with the common part) in
// order, primary or not, until it returns FALSE. dc must be null.
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);

}  // namespace vitrel
