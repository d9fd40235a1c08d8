// Popup menus built item by item and shown by the widgetset (the headless
// desktop answers them from a script).
#pragma once

#include "platform/windows/Handles.h"

namespace vitrel {

struct HMENU__;
using HMENU = HMENU__*;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
// MF_POPUP: id is the submenu's HMENU, which the menu then owns.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
int GetMenuItemCount(HMENU menu);
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
// Shows the menu at a screen point. With TPM_RETURNCMD the result is the chosen
// command (0: dismissed); otherwise the result is whether something was chosen
// and WM_COMMAND (WParam = the command) is posted to owner. Only an enabled
// item of this menu can be chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);

}  // namespace vitrel
