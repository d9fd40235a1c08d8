/*
 * Serves run-time binding for one emulated module, user32, whose handle is a fixed value.
 * LoadLibraryW hands out that handle and counts a reference, GetProcAddress looks a name up in a
 * static table filtered by what the widgetset offers, and FreeLibrary gives a reference back.
 * Lookups and frees fail while the count is zero, so a load has to come first.
 */
#include "platform/windows/Module.h"

#include <string>

#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

const HMODULE kUser32 = reinterpret_cast<HMODULE>(uintptr_t{0x7FF10000});
int User32References = 0;

bool IsUser32(LPCWSTR name) {
  if (!name) return false;
  std::u16string lower(name);
  // Only ASCII letters are folded, so the match does not depend on a locale.
  for (auto& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower == u"user32" || lower == u"user32.dll";
}

struct TExport {
  const char* Name;
  uint32_t Capability;
  FARPROC Address;
};

const TExport kExports[] = {
    {"UpdateLayeredWindow", wcLayeredWindows,
     reinterpret_cast<FARPROC>(&user32::UpdateLayeredWindow)},
    {"UpdateLayeredWindowIndirect", wcLayeredWindows,
     reinterpret_cast<FARPROC>(&user32::UpdateLayeredWindowIndirect)},
    {"MonitorFromWindow", wcMonitors, reinterpret_cast<FARPROC>(&MonitorFromWindow)},
    {"MonitorFromPoint", wcMonitors, reinterpret_cast<FARPROC>(&MonitorFromPoint)},
    {"MonitorFromRect", wcMonitors, reinterpret_cast<FARPROC>(&MonitorFromRect)},
    {"GetMonitorInfoW", wcMonitors, reinterpret_cast<FARPROC>(&GetMonitorInfoW)},
};

}  // namespace

HMODULE LoadLibraryW(LPCWSTR name) {
  if (!IsUser32(name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++User32References;
  return kUser32;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (module != kUser32 || User32References <= 0 || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Read on each call. A name that is in the table but whose capability is not offered ends as
  // ERROR_PROC_NOT_FOUND, just like an unknown name.
  const uint32_t offered = WM().Widgetset().Capabilities();
  for (const TExport& e : kExports)
    if (std::string(e.Name) == name && (offered & e.Capability)) return e.Address;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  if (module != kUser32 || User32References <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  --User32References;
  return TRUE;
}

}  // namespace vitrel
