// The host's notification-area icon: its shell record, the balloon icon
// kinds and the shell's restart message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/windows/ShellIcon.h"

namespace vitrel {

// The platform's wide notification-icon record in its version-2 layout, from
// cbSize up to dwInfoFlags.
using TNotifyIconDataEx = NOTIFYICONDATAW;

// The standard icon a balloon hint shows.
enum TBalloonHintIcon : uint8_t { bitNone, bitInfo, bitWarning, bitError };

// The record's dwInfoFlags for a balloon icon.
DWORD BalloonInfoFlags(TBalloonHintIcon Value);

// What the host's record always asks for; balloon operations add NIF_INFO.
constexpr UINT TrayIconFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
// The host's icon among the icons of its utility window.
constexpr UINT TrayIconId = 1;

// The shell's "TaskbarCreated" message, sent to every top-level window when
// the notification area has (re)started; registered by the first host, 0
// before.
extern UINT WM_TASKBARCREATED;

// Text into a terminated UTF-16 field of Size units: at most Size - 1 units,
// one fewer where the cut would split a surrogate pair; the rest is zero.
void SetTextField(WCHAR* Field, size_t Size, const std::string& Text);
template <size_t N>
void SetTextField(WCHAR (&Field)[N], const std::string& Text) {
  SetTextField(Field, N, Text);
}

}  // namespace vitrel
