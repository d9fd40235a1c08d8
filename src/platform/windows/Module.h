// The module probe: functions whose presence depends on the running backend are
// bound at run time. "USER32" (case-insensitive, with or without ".DLL")
// exports "UpdateLayeredWindow" when the widgetset offers layered windows and
// "MonitorFromWindow", "GetMonitorInfoW" when it offers monitor queries.
#pragma once

#include "platform/windows/Handles.h"
#include "platform/windows/LayeredWindow.h"
#include "platform/windows/Monitor.h"

namespace vitrel {

using FARPROC = void (*)();

using PFN_MonitorFromWindow = HMONITOR (*)(HWND wnd, DWORD flags);
using PFN_GetMonitorInfoW = BOOL (*)(HMONITOR monitor, MONITORINFO* info);

// Null (ERROR_MOD_NOT_FOUND) for an unknown module. Every successful load must
// be paired with FreeLibrary.
HMODULE LoadLibraryW(LPCWSTR name);
// Null (ERROR_PROC_NOT_FOUND) when the module does not export the name now.
// Cast the result to the function's PFN_ type.
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

}  // namespace vitrel
