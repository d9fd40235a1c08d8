// The cursor and mouse capture.
//
// Mouse input arrives as queued input messages for the window under the point
// (or the capture window): client coordinates packed with MAKELPARAM, MK_ flags
// in WParam. A second press of the same button within GetDoubleClickTime
// milliseconds and within the double-click rectangle (SM_CXDOUBLECLK by
// SM_CYDOUBLECLK, centred on the first press) on the same window becomes
// WM_xBUTTONDBLCLK; a third press starts over. WM_MOUSEWHEEL carries the delta
// in the high word of WParam and the screen position in LParam.
#pragma once

#include "platform/windows/Messages.h"

namespace vitrel {

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

HWND SetCapture(HWND wnd);  // returns the previous capture window
BOOL ReleaseCapture();
HWND GetCapture();

UINT GetDoubleClickTime();

constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};

// TME_LEAVE: WM_MOUSELEAVE is posted once when the mouse next goes to another
// window or off every window (at once when it is not over the window now).
// Hover tracking is not offered.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

}  // namespace vitrel
