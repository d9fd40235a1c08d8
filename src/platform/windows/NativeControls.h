// Windows that stand for native controls. A window made with one of the
// classic control class names below is shown by a backend that has native
// controls (wcNativeControls) as its own widget of that kind; elsewhere it
// is an ordinary window its control paints. The class and its style bits
// name the kind; owner-drawn styles stay painted, as their owner draws them.
//
// What the user does to a native control is queued for its window, which is
// sent CN_NATIVEACTION once per report; the window takes the reports with
// TakeNativeAction. Key messages a native control's window leaves to
// DefWindowProcW go on to the native control.
#pragma once

#include <string>

#include "platform/widgetset/NativeControl.h"
#include "platform/windows/Messages.h"

namespace vitrel {

// Class names.
inline constexpr char16_t WC_BUTTON[] = u"BUTTON";
inline constexpr char16_t WC_EDIT[] = u"EDIT";
inline constexpr char16_t WC_COMBOBOX[] = u"COMBOBOX";
inline constexpr char16_t WC_LISTBOX[] = u"LISTBOX";
inline constexpr char16_t WC_LISTVIEW[] = u"SysListView32";
inline constexpr char16_t PROGRESS_CLASS[] = u"msctls_progress32";
inline constexpr char16_t TRACKBAR_CLASS[] = u"msctls_trackbar32";

// Button styles (the low four bits).
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
constexpr DWORD BS_TYPEMASK = 0xF;
// Edit styles.
constexpr DWORD ES_MULTILINE = 0x0004;
// Combo box and list box styles.
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
// List view: the view (the low two bits); only the report view is native.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
// Track bar: upright.
constexpr DWORD TBS_VERT = 0x0002;

// Sent to a native control's window when a report of its user is queued.
constexpr UINT CN_NATIVEACTION = CN_BASE + 0x0300;

// The native kind a window of this class and style stands for (class names
// compare without case); nkNone for any other.
TNativeControlKind NativeControlKindOf(const std::u16string& className, DWORD style);
// Whether the backend shows native controls at all.
bool NativeControlsAvailable();
// The native control a window is shown as; null for a painted window.
TNativeControlPeer* GetNativeControl(HWND wnd);
// Takes the oldest report queued for the window; false when none is left.
bool TakeNativeAction(HWND wnd, TNativeAction& action);

}  // namespace vitrel
