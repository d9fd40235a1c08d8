// The custom window messages of the layers and the hit timer. Requests are
// posted to the owner form's window, the tray callback and the hit timer go to
// the host's utility window; none of them carries a result.
#pragma once

#include "platform/windows/Messages.h"

namespace vitrel {

constexpr UINT WM_LAYERUPDATE = 2025;
constexpr UINT WM_LAYERPOSUPDATE = 2026;
constexpr UINT WM_TRAYICON = 2029;
constexpr UINT WM_EFFECTSTEP = 2030;
constexpr UINT WM_EFFECTBEGIN = 2031;
constexpr UINT WM_EFFECTEND = 2032;
constexpr UINT WM_HITTIMER = 2040;

// The hit timer's identifier, the number of its message, and its period.
constexpr UINT_PTR HitTimerId = WM_HITTIMER;
constexpr UINT HitTimerPeriod = 100;

}  // namespace vitrel
