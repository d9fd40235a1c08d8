/*
 * Keeps popup menus as lists of items in a table keyed by handle; a handle is valid while the
 * table holds it. A submenu is another entry of the same table, named by the Id of the item that
 * opens it. To show a menu, the tree is copied into plain descriptions for the widgetset, and its
 * answer is checked against that copy before it is returned or posted to the owner.
 */
#include "platform/windows/Menu.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/framework/Unicode.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

struct TMenuItem {
  UINT Flags = 0;
  UINT_PTR Id = 0;
  std::u16string Text;
};

struct TMenus {
  std::map<uintptr_t, std::vector<TMenuItem>> Items;
  // Goes up by 2 for each menu (0x30010, 0x30012) and is not wound back, so the handle of a
  // destroyed menu does not come to mean a newer one.
  uintptr_t Next = 0x30010;
};

TMenus& Menus() {
  static TMenus* menus = new TMenus();
  return *menus;
}

// The pointer stays good while other menus are created, since map nodes do not move, but it dies
// with the menu's own entry.
std::vector<TMenuItem>* Find(HMENU menu) {
  auto it = Menus().Items.find(reinterpret_cast<uintptr_t>(menu));
  return it == Menus().Items.end() ? nullptr : &it->second;
}

std::vector<TPopupMenuItem> Describe(const std::vector<TMenuItem>& items) {
  std::vector<TPopupMenuItem> out;
  for (const TMenuItem& item : items) {
    TPopupMenuItem entry;
    entry.Separator = (item.Flags & MF_SEPARATOR) != 0;
    entry.Enabled = !(item.Flags & (MF_GRAYED | MF_DISABLED)) && !entry.Separator;
    entry.Checked = (item.Flags & MF_CHECKED) != 0;
    entry.Text = Utf16ToUtf8(item.Text);
    if (item.Flags & MF_POPUP) {
      if (auto* sub = Find(reinterpret_cast<HMENU>(item.Id))) entry.Items = Describe(*sub);
    } else if (!entry.Separator) {
      entry.Command = static_cast<uint32_t>(item.Id);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

// Whether a backend's answer names an item that could be chosen.
bool Offers(const std::vector<TPopupMenuItem>& items, uint32_t command) {
  for (const TPopupMenuItem& item : items) {
    // A disabled item rules out its whole submenu as well.
    if (!item.Enabled) continue;
    if (item.Items.empty() ? item.Command == command : Offers(item.Items, command)) return true;
  }
  return false;
}

}  // namespace

HMENU CreatePopupMenu() {
  TMenus& menus = Menus();
  const uintptr_t handle = menus.Next;
  menus.Next += 2;
  menus.Items[handle];
  return reinterpret_cast<HMENU>(handle);
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  auto* items = Find(menu);
  if (!items || ((flags & MF_POPUP) &&
                 (!Find(reinterpret_cast<HMENU>(id)) || reinterpret_cast<HMENU>(id) == menu))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  items->push_back({flags, id, (text && !(flags & MF_SEPARATOR)) ? text : u""});
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  auto* items = Find(menu);
  return items ? static_cast<int>(items->size()) : -1;
}

BOOL DestroyMenu(HMENU menu) {
  auto* items = Find(menu);
  if (!items) return FALSE;
  // The entry goes before its submenus do, so a menu reached again through them is not found and
  // the recursion ends. The copy is needed because erasing frees the items.
  const std::vector<TMenuItem> owned = *items;
  Menus().Items.erase(reinterpret_cast<uintptr_t>(menu));
  for (const TMenuItem& item : owned)
    if (item.Flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(item.Id));
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  auto* items = Find(menu);
  if (!items || !WM().FindOnThisThread(owner)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto shown = Describe(*items);
  uint32_t command = WM().Widgetset().TrackPopupMenu(shown, {x, y}, HandleValue(owner));
  if (command && !Offers(shown, command)) command = 0;
  // Choosing command 7 returns 7 here; without TPM_RETURNCMD it posts WM_COMMAND with WParam 7 and
  // returns TRUE.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command && !(flags & TPM_NONOTIFY)) PostMessageW(owner, WM_COMMAND, command, 0);
  return command ? TRUE : FALSE;
}

}  // namespace vitrel
