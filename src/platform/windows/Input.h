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

}  // namespace vitrel
