// Notification-area icons through Shell_NotifyIconW, with the record in its
// version-2 layout. An icon is identified by (hWnd, uID); mouse traffic over it
// is posted to hWnd as uCallbackMessage with WParam = uID and LParam = the
// mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ..., WM_LBUTTONDBLCLK). After a
// restart of the notification area every top-level window receives the
// registered message "TaskbarCreated" and has to add its icons again.
#pragma once

#include "platform/windows/Handles.h"

namespace vitrel {

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;
constexpr DWORD NIM_SETFOCUS = 3;
constexpr DWORD NIM_SETVERSION = 4;

constexpr UINT NIF_MESSAGE = 0x01;
constexpr UINT NIF_ICON = 0x02;
constexpr UINT NIF_TIP = 0x04;
constexpr UINT NIF_STATE = 0x08;
constexpr UINT NIF_INFO = 0x10;

constexpr DWORD NIS_HIDDEN = 0x01;

constexpr DWORD NIIF_NONE = 0;
constexpr DWORD NIIF_INFO = 1;
constexpr DWORD NIIF_WARNING = 2;
constexpr DWORD NIIF_ERROR = 3;
constexpr DWORD NIIF_ICON_MASK = 0x0F;

struct NOTIFYICONDATAW {
  DWORD cbSize = sizeof(NOTIFYICONDATAW);
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  WCHAR szTip[128] = {};
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  WCHAR szInfo[256] = {};
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64] = {};
  DWORD dwInfoFlags = 0;
  NOTIFYICONDATAW() : uTimeout(0) {}
};

// cbSize must be sizeof(NOTIFYICONDATAW). NIM_ADD fails for an icon that
// exists or an invalid window; NIM_MODIFY and NIM_DELETE fail for an icon that
// was never added. NIM_MODIFY changes only what uFlags names; NIF_INFO with an
// empty szInfo removes the balloon. Texts end at their first 0 or at the end of
// their field. Non-zero on success.
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);

// The application's icon (TApplication::Icon), which a notification-area icon
// without one of its own shows, as the classic platform shows a program's
// icon there; a copy is kept. Null: none, the desktop backend shows the
// program's default icon. Icons shown already follow at once.
void SetApplicationIcon(HICON icon);

}  // namespace vitrel
