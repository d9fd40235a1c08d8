/*
 * Keeps a record for each notification-area icon and mirrors it to the widgetset.
 * Shell_NotifyIconW finds the record by window and id, applies the flagged fields to a new record
 * or a copy, and stores it only once the widgetset has accepted it. Mouse events come back through
 * TrayMouse, which posts them to the owning window. RemoveTrayIconsOf drops the icons of a window,
 * and TrayRestarted empties the table and asks programs to add theirs again.
 */
#include "platform/windows/ShellIcon.h"

#include <iterator>

#include "platform/framework/Unicode.h"
#include "platform/graphics/IconHandle.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

namespace {

// A text field ends at its first 0 or at the end of the field, never beyond.
template <size_t N>
std::string ReadField(const WCHAR (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return Utf16ToUtf8(std::u16string(field, n));
}

std::pair<uintptr_t, UINT> KeyOf(const NOTIFYICONDATAW& data) {
  return {HandleValue(data.hWnd), data.uID};
}

// Copies what the flags name from data into the record and what the shell shows.
bool Apply(TTrayRecord& record, const NOTIFYICONDATAW& data) {
  // The record has two halves: Data keeps fields as the caller gave them, Shown holds them
  // converted for the widgetset.
  TTrayIconData& shown = record.Shown;
  if (data.uFlags & NIF_ICON) {
    TIconPixels pixels;
    // The only step that can fail comes first, so false means the record is unchanged. A null icon
    // leaves the pixels empty, and Presented then puts in the application's icon.
    if (data.hIcon && !GetIconPixels(data.hIcon, pixels)) return false;
    record.Data.hIcon = data.hIcon;
    shown.IconWidth = pixels.Width;
    shown.IconHeight = pixels.Height;
    shown.IconPixels = std::move(pixels.Pixels);
  }
  if (data.uFlags & NIF_MESSAGE) record.Data.uCallbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_TIP) {
    std::copy(std::begin(data.szTip), std::end(data.szTip), std::begin(record.Data.szTip));
    shown.Tip = ReadField(data.szTip);
  }
  if (data.uFlags & NIF_STATE) {
    // Bits outside the mask keep their old value. With state 1 and new state 0, mask 1 gives 0,
    // while mask 0 leaves 1.
    record.Data.dwState =
        (record.Data.dwState & ~data.dwStateMask) | (data.dwState & data.dwStateMask);
    shown.Hidden = (record.Data.dwState & NIS_HIDDEN) != 0;
  }
  if (data.uFlags & NIF_INFO) {
    std::copy(std::begin(data.szInfo), std::end(data.szInfo), std::begin(record.Data.szInfo));
    std::copy(std::begin(data.szInfoTitle), std::end(data.szInfoTitle),
              std::begin(record.Data.szInfoTitle));
    record.Data.dwInfoFlags = data.dwInfoFlags;
    record.Data.uTimeout = data.uTimeout;
    shown.BalloonText = ReadField(data.szInfo);
    shown.BalloonTitle = ReadField(data.szInfoTitle);
    shown.BalloonVisible = !shown.BalloonText.empty();
    const DWORD kind = data.dwInfoFlags & NIIF_ICON_MASK;
    // The cast relies on TBalloonKind numbering its kinds as NIIF_NONE to NIIF_ERROR do. A larger
    // kind, such as 5, becomes bkNone.
    shown.BalloonKind = kind <= NIIF_ERROR ? static_cast<TBalloonKind>(kind) : bkNone;
    shown.BalloonTimeout = data.uTimeout;
  }
  return true;
}

// What the desktop shows for a record: its own icon, else the application's.
TTrayIconData Presented(const TTrayRecord& record) {
  TTrayIconData shown = record.Shown;
  const TIconPixels& fallback = WM().ApplicationIcon;
  if (shown.IconPixels.empty() && !fallback.Pixels.empty()) {
    shown.IconWidth = fallback.Width;
    shown.IconHeight = fallback.Height;
    shown.IconPixels = fallback.Pixels;
  }
  return shown;
}

}  // namespace

void SetApplicationIcon(HICON icon) {
  TWindowManager& manager = WM();
  TIconPixels pixels;
  // An icon whose pixels cannot be read counts as none.
  if (icon && !GetIconPixels(icon, pixels)) pixels = {};
  // Stored before the loop, because Presented reads it from the manager. Icons with pixels of
  // their own are not touched.
  manager.ApplicationIcon = std::move(pixels);
  for (auto& [key, record] : manager.Tray)
    if (record.Shown.IconPixels.empty()) manager.Widgetset().ModifyTrayIcon(Presented(record));
}

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
  if (!data || data->cbSize != sizeof(NOTIFYICONDATAW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TWindowManager& manager = WM();
  TWidgetset& widgetset = manager.Widgetset();
  const auto key = KeyOf(*data);
  auto it = manager.Tray.find(key);
  switch (message) {
    case NIM_ADD: {
      if (it != manager.Tray.end() || !IsWindow(data->hWnd)) return FALSE;
      if (!widgetset.HasNotificationArea()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
      }
      TTrayRecord record;
      record.Data.hWnd = data->hWnd;
      record.Data.uID = data->uID;
      record.Shown.Key = {key.first, key.second};
      // The widgetset gets the presented form, but the stored record keeps its own pixels, even if
      // empty, so that SetApplicationIcon can tell later which icons use the fallback.
      if (!Apply(record, *data) || !widgetset.AddTrayIcon(Presented(record))) return FALSE;
      manager.Tray.emplace(key, std::move(record));
      return TRUE;
    }
    case NIM_MODIFY: {
      if (it == manager.Tray.end()) return FALSE;
      // Changes go into a copy, so a failure here or in the widgetset leaves the stored record as
      // it was.
      TTrayRecord updated = it->second;
      if (!Apply(updated, *data) || !widgetset.ModifyTrayIcon(Presented(updated))) return FALSE;
      it->second = std::move(updated);
      return TRUE;
    }
    case NIM_DELETE:
      if (it == manager.Tray.end()) return FALSE;
      // The record goes even if the widgetset then reports failure. The local key stays valid
      // after the erase; the iterator does not.
      manager.Tray.erase(it);
      return widgetset.DeleteTrayIcon({key.first, key.second}) ? TRUE : FALSE;
    case NIM_SETVERSION:
      if (it == manager.Tray.end()) return FALSE;
      it->second.Data.uVersion = data->uVersion;
      return TRUE;
    case NIM_SETFOCUS:
      // Moves no focus; the result just tells whether the icon exists.
      return it == manager.Tray.end() ? FALSE : TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

namespace wm {

void RemoveTrayIconsOf(HWND wnd) {
  TWindowManager& manager = WM();
  for (auto it = manager.Tray.begin(); it != manager.Tray.end();) {
    if (it->first.first != HandleValue(wnd)) {
      ++it;
      continue;
    }
    // The key is read through the iterator, so this call has to come before the erase, which
    // returns the next position.
    manager.Widgetset().DeleteTrayIcon({it->first.first, it->first.second});
    it = manager.Tray.erase(it);
  }
}

void TWindowManager::TrayMouse(const TTrayKey& key, uint32_t mouseMessage) {
  auto it = Tray.find({key.Window, key.Id});
  // An icon without a callback message gets no mouse traffic.
  if (it == Tray.end() || !it->second.Data.uCallbackMessage) return;
  PostMessageW(it->second.Data.hWnd, it->second.Data.uCallbackMessage, key.Id,
               static_cast<LPARAM>(mouseMessage));
}

void TWindowManager::TrayRestarted() {
  // Cleared first, since NIM_ADD fails for a key that is still in the table.
  Tray.clear();
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(u"TaskbarCreated"), 0, 0);
}

}  // namespace wm
}  // namespace vitrel
