// Window-manager functions bound at run time, and the push parameters every
// caller of UpdateLayeredWindow shares (GUI thread only; the last writer wins).
#pragma once

#include "platform/windows/LayeredWindow.h"
#include "platform/windows/Module.h"
#include "platform/windows/Monitor.h"

namespace vitrel {

// Null until IsWin2K finds the function.
extern PFN_UpdateLayeredWindow UpdateLayeredWindow;
// Bound beside it when the platform has it; pushes of a changed part use it.
extern PFN_UpdateLayeredWindowIndirect UpdateLayeredWindowIndirect;
// Null until BindMonitorFunctions finds them (or other code assigns them).
extern PFN_MonitorFromWindow MonitorFromWindowFunc;
extern PFN_GetMonitorInfoW GetMonitorInfoFunc;

extern BLENDFUNCTION FBlend;
extern SIZE FBmpSize;
extern POINT FBmpTopLeft;

// Probes "USER32" for "UpdateLayeredWindow" and stores what it finds (null
// included). True exactly when it is there. When the module cannot be loaded
// the variable keeps its value. Never raises.
bool IsWin2K();

// Binds MonitorFromWindowFunc and GetMonitorInfoFunc from "USER32" the same
// way. True when both were found; a module that cannot be loaded leaves both
// as they were.
bool BindMonitorFunctions();

}  // namespace vitrel
