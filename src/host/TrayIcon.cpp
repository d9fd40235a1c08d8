// The host's notification-area icon: the shell record, the tip, balloon
// hints, hiding and showing the form, and the utility window's messages.
#include "host/TrayIcon.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Icon.h"
#include "platform/widgetset/Diagnostics.h"

namespace vitrel {

UINT WM_TASKBARCREATED = 0;

namespace {

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

DWORD BalloonInfoFlags(TBalloonHintIcon Value) {
  switch (Value) {
    case bitInfo:
      return NIIF_INFO;
    case bitWarning:
      return NIIF_WARNING;
    case bitError:
      return NIIF_ERROR;
    case bitNone:
      break;
  }
  return NIIF_NONE;
}

// With Size 4 and five units of text, three units are kept; if the third opens a surrogate pair,
// only two.
void SetTextField(WCHAR* Field, size_t Size, const std::string& Text) {
  if (Size == 0) return;
  const std::u16string units = Utf8ToUtf16(Text);
  size_t n = std::min(units.size(), Size - 1);
  // Half a character would show as a replacement sign: drop the whole pair.
  if (n < units.size() && n > 0 && IsHighSurrogate(units[n - 1])) --n;
  std::copy_n(units.begin(), n, Field);
  // Filling to the end sets the terminator and also wipes what a longer earlier text left behind.
  std::fill(Field + n, Field + Size, u'\0');
}

// Sets the fields that stay the same for the icon's life. FWnd must exist by now, since the shell
// sends its callbacks there; icon, tip and balloon are filled in by later calls.
void TCustomVitrel::PrepareIconData() {
  FIconData.hWnd = FWnd;
  FIconData.uID = TrayIconId;
  FIconData.uFlags = TrayIconFlags;
  FIconData.uCallbackMessage = WM_TRAYICON;
  // A failed registration returns 0, so the next call tries again.
  if (WM_TASKBARCREATED == 0) WM_TASKBARCREATED = RegisterWindowMessageW(u"TaskbarCreated");
}

void TCustomVitrel::ReleaseIcon() {
  if (!FOwner) return;
  if (!FOwner->ComponentState().Contains(csDestroying)) {
    SetIconVisible(false);
    return;
  }
  // A form that is going is not shown again: only the icon goes.
  if (!FIconVisible) return;
  // Cleared directly, because SetIconVisible would go through HideIcon and bring the form back.
  FIconVisible = false;
  Shell_NotifyIconW(NIM_DELETE, &FIconData);
}

void TCustomVitrel::SetIcon(TIcon* Value) {
  FIcon->Assign(Value);
  ModifyIcon();
}

void TCustomVitrel::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  ModifyIcon();
}

void TCustomVitrel::SetShowHint(bool Value) {
  if (Value == FShowHint) return;
  FShowHint = Value;
  ModifyIcon();
}

void TCustomVitrel::SetIconVisible(bool Value) {
  // Showing and hiding also hide and show the form, so a repeated value must not get through.
  if (Value == FIconVisible) return;
  FIconVisible = Value;
  if (Value)
    ShowIcon();
  else
    HideIcon();
}

// Refreshes the record before it goes to the shell. The handle is read anew because assigning
// another icon can change it.
void TCustomVitrel::InitIcon() {
  FIconData.hIcon = FIcon->Handle();
  if (!FHint.empty() && FShowHint)
    SetTextField(FIconData.szTip, FHint);
  else
    std::fill(std::begin(FIconData.szTip), std::end(FIconData.szTip), u'\0');
}

bool TCustomVitrel::ModifyIcon() {
  InitIcon();
  return Shell_NotifyIconW(NIM_MODIFY, &FIconData) != 0;
}

bool TCustomVitrel::ShowIcon() {
  InitIcon();
  const bool added = Shell_NotifyIconW(NIM_ADD, &FIconData) != 0;
  if (!added && GetLastError() == ERROR_NOT_SUPPORTED) {
    // A desktop without a notification area: hiding the form would leave the
    // user no way back to it.
    static bool reported = false;
    if (!std::exchange(reported, true))
      ReportDiagnostic(
          "this desktop has no notification area: MinimizeToTray minimises the window to its "
          "picture instead of hiding it");
    FIconVisible = false;
    if (FLayerState == lsTray) Minimize();
    return false;
  }
  HideMainForm();
  return added;
}

bool TCustomVitrel::HideIcon() {
  // The form comes back before the icon goes, so the user keeps one of the two in reach.
  ShowMainForm();
  InitIcon();
  return Shell_NotifyIconW(NIM_DELETE, &FIconData) != 0;
}

void TCustomVitrel::ShowMainForm() {
  ShowWindow(FOwner->Handle(), SW_RESTORE);
  FOwner->SetVisible(true);
  FOwner->SetWindowState(wsNormal);
}

void TCustomVitrel::HideMainForm() {
  FOwner->SetVisible(false);
  ShowWindow(FOwner->Handle(), SW_HIDE);
}

bool TCustomVitrel::ShowBalloonHint(const std::string& Title, const std::string& Text,
                                    TBalloonHintIcon IconType) {
  // Takes a balloon still on screen away first, so the new text starts a new one.
  HideBalloonHint();
  FIconData.uFlags |= NIF_INFO;
  SetTextField(FIconData.szInfo, Text);
  SetTextField(FIconData.szInfoTitle, Title);
  FIconData.dwInfoFlags = BalloonInfoFlags(IconType);
  const bool shown = ModifyIcon();
  // Later refreshes must not bring the balloon back.
  FIconData.uFlags = TrayIconFlags;
  return shown;
}

// An empty info text sent with NIF_INFO makes the shell remove the balloon.
bool TCustomVitrel::HideBalloonHint() {
  FIconData.uFlags |= NIF_INFO;
  std::fill(std::begin(FIconData.szInfo), std::end(FIconData.szInfo), u'\0');
  return ModifyIcon();
}

// True means the message is dealt with and Result is set; false leaves it to the caller.
bool TCustomVitrel::HandleTrayMessage(TMessage& Message) {
  if (Message.Msg == WM_TRAYICON) {
    // For this callback LParam holds the mouse message. Normalize then restores the window and
    // removes the icon.
    if (Message.LParam == WM_LBUTTONDBLCLK) Normalize();
    Message.Result = 0;
    return true;
  }
  // Without the test for 0, a failed registration would make every WM_NULL look like a shell
  // restart.
  if (WM_TASKBARCREATED != 0 && Message.Msg == WM_TASKBARCREATED) {
    // The restarted notification area knows no icons: ours comes back.
    if (FIconVisible) {
      // Added directly rather than through ShowIcon, which would hide the form as well.
      InitIcon();
      Shell_NotifyIconW(NIM_ADD, &FIconData);
    }
    Message.Result = 0;
    return true;
  }
  switch (Message.Msg) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_QUIT:
    case WM_USERCHANGED:
    case WM_NCDESTROY:
      // The utility window lives as long as the host, whatever asks it to go.
      Message.Result = 1;
      return true;
    default:
      return false;
  }
}

}  // namespace vitrel
