// The rectangle the host places its window in and snaps it to.
#pragma once

#include "platform/framework/Types.h"
#include "platform/windows/Handles.h"

namespace vitrel {

// With several monitors: the work area (WorkArea) or the whole rectangle of
// the monitor nearest to Wnd. With one monitor, or when the monitor query
// fails: the primary work area (WorkArea) or the primary screen at the origin.
TRect GetMonitorWorkArea(HWND Wnd, bool WorkArea);

}  // namespace vitrel
