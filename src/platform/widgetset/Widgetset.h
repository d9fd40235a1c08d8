// The backend interface of the window manager. A widgetset makes native peers
// for windows, shows pictures, reads the screens, the cursor and the clock, keeps
// notification-area icons and waits for events. What happens natively (moves,
// close requests, mouse input, tray clicks) goes inward through one sink, the
// window manager; a backend never calls controls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/Types.h"
#include "platform/widgetset/NativeControl.h"

namespace vitrel {

// Identifies a window to its backend; the window manager uses its handle value.
using TPeerKey = uintptr_t;

enum TPeerKind : uint8_t {
  pkTopLevel,  // a top-level window (forms, popups)
  pkUtility,   // a hidden window that only receives messages
  pkChild,     // a window inside another one (standard controls)
};

struct TPeerParams {
  TPeerKey Key = 0;
  TPeerKind Kind = pkTopLevel;
  TPeerKey Parent = 0;      // pkChild: the parent window; else an owner or 0
  TRect Bounds;             // screen coordinates, or the parent's client coordinates for pkChild
  std::string Title;        // UTF-8
  bool Layered = false;     // shows only pushed per-pixel-alpha pictures
  bool ToolWindow = false;  // no taskbar entry
  bool Topmost = false;
  // pkChild: the native control the window stands for; a backend without
  // native controls (no wcNativeControls) makes an ordinary painted window.
  TNativeControlKind Native = nkNone;
};

// A whole picture the window manager shares: it writes the storage again only
// once nobody else holds it.
using TSharedPixels = std::shared_ptr<const std::vector<uint8_t>>;

// Pixels handed to a backend: 32-bit premultiplied B, G, R, A, rows top to
// bottom. The memory belongs to the caller and is only valid during the call,
// unless Shared is set: then Bits is its unpadded data, and a peer may keep
// Shared instead of copying the pixels. A peer that keeps a copy of its own
// needs to copy only the Changed part.
struct TPixelView {
  const uint8_t* Bits = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;
  TSharedPixels Shared = nullptr;
  // The part that differs from the picture presented before (picture
  // coordinates); none: all of it may have changed.
  std::optional<TRect> Changed = std::nullopt;
};

// A native window. The window manager owns the model (bounds, visibility,
// stacking, pictures); a peer mirrors it and can be rebuilt from it.
class TWindowPeer {
 public:
  virtual ~TWindowPeer() = default;
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetMinimized(bool minimized) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetLayered(bool layered) = 0;
  virtual void SetTopmost(bool topmost) = 0;
  // A layered window's whole picture. Its size is the window's size from now
  // on; a SetBounds with that size follows when it changed.
  virtual void PresentLayered(const TPixelView& picture, uint8_t constantAlpha) = 0;
  // An ordinary window's painted back buffer (shown opaque), of the window's size.
  virtual void PresentBuffer(const TPixelView& buffer) = 0;
  // The window has the keyboard focus now. A backend whose own widgets take
  // the focus (native controls) moves it there; others need do nothing.
  virtual void TakeFocus() {}
  // The native control this window is shown as; null for a painted window.
  virtual TNativeControlPeer* NativeControl() { return nullptr; }
};

struct TScreenInfo {
  TRect Bounds;
  TRect WorkArea;  // the part not covered by task bars
  bool Primary = false;
  friend bool operator==(const TScreenInfo&, const TScreenInfo&) = default;
};

enum TMouseInputKind : uint8_t { miMove, miPress, miRelease, miWheel };
enum TMouseButton : uint8_t { mbNone, mbLeft, mbRight, mbMiddle };

// Modifier keys held during mouse input.
constexpr uint32_t imShift = 1;
constexpr uint32_t imControl = 2;
constexpr uint32_t imAlt = 4;

struct TMouseInput {
  TMouseInputKind Kind = miMove;
  TMouseButton Button = mbNone;  // miPress and miRelease
  TPoint Screen;                 // where it happened, in screen coordinates
  TPeerKey Target = 0;           // the window under the point as the desktop sees it; 0: none
  uint32_t Modifiers = 0;
  int32_t WheelDelta = 0;  // miWheel: multiples of 120 per notch, positive away from the user
  uint64_t Time = 0;       // the backend clock's milliseconds
};

enum TKeyInputKind : uint8_t {
  kiDown,  // a key went down (or repeats while held)
  kiUp,    // a key was released
  kiChar,  // a character was typed, one UTF-16 unit per input
};

// Keyboard input. The window manager sends it to the window that has the
// focus (the active window when none has); a backend need not know which.
struct TKeyInput {
  TKeyInputKind Kind = kiDown;
  uint16_t VirtualKey = 0;  // kiDown, kiUp: the VK_ code (platform/windows/Keyboard.h)
  char16_t Char = 0;        // kiChar
  uint32_t Modifiers = 0;   // imShift | imControl | imAlt held at the time
  bool Repeat = false;      // kiDown: auto-repeat of a key already down
  uint64_t Time = 0;        // the backend clock's milliseconds
};

// A file dialog as the neutral layer asks for it. Filters are pairs of a
// description and patterns separated by ';' ("*.png;*.bmp").
struct TFileDialogFilter {
  std::string Description;
  std::string Patterns;
};

enum TFileDialogKind : uint8_t { fdOpen, fdSave };

struct TFileDialogRequest {
  TFileDialogKind Kind = fdOpen;
  TPeerKey Owner = 0;  // the window the dialog is modal to; 0: none
  std::string Title;   // UTF-8; empty: the backend's own
  std::string InitialDir;
  std::string FileName;  // proposed name (may hold a directory)
  std::vector<TFileDialogFilter> Filters;
  int32_t FilterIndex = 0;        // 0-based, into Filters
  std::string DefaultExt;         // without the dot; the neutral layer appends it, not the backend
  bool AllowMultiSelect = false;  // fdOpen
  bool FileMustExist = false;     // fdOpen: only existing files may be chosen
  bool OverwritePrompt = false;   // fdSave: ask before choosing an existing file
  bool HideReadOnly = false;
  bool EnableSizing = true;
  bool PreviewPictures = false;  // show the picture under the cursor below the list
};

struct TFileDialogAnswer {
  bool Accepted = false;           // false: cancelled
  std::vector<std::string> Files;  // absolute paths, in the order the dialog lists them
  int32_t FilterIndex = 0;         // the filter in use when it closed, 0-based
};

// Identifies one notification-area icon: its window and its identifier.
struct TTrayKey {
  TPeerKey Window = 0;
  uint32_t Id = 0;
  friend bool operator==(const TTrayKey&, const TTrayKey&) = default;
};

enum TBalloonKind : uint8_t { bkNone, bkInfo, bkWarning, bkError };

struct TTrayIconData {
  TTrayKey Key;
  int32_t IconWidth = 0;  // 0: no icon
  int32_t IconHeight = 0;
  std::vector<uint8_t> IconPixels;  // straight B, G, R, A, rows top to bottom
  std::string Tip;                  // UTF-8; empty: none
  bool Hidden = false;
  bool BalloonVisible = false;
  std::string BalloonTitle;
  std::string BalloonText;
  TBalloonKind BalloonKind = bkNone;
  uint32_t BalloonTimeout = 0;  // milliseconds asked for; a backend may use its own
};

// One entry of a popup menu as a backend shows it.
struct TPopupMenuItem {
  uint32_t Command = 0;  // what choosing it answers; 0 for separators and submenus
  std::string Text;      // UTF-8
  bool Separator = false;
  bool Enabled = true;
  bool Checked = false;
  std::vector<TPopupMenuItem> Items;  // a submenu when not empty
};

// What a backend can offer; the module probe exports functions accordingly.
constexpr uint32_t wcLayeredWindows = 1;  // per-pixel-alpha windows
constexpr uint32_t wcMonitors = 2;        // per-monitor queries
constexpr uint32_t wcNativeControls = 4;  // child windows as native controls (TPeerParams::Native)

// The inward interface: everything a backend observes natively.
class TWidgetsetSink {
 public:
  virtual ~TWidgetsetSink() = default;
  // The user or the desktop moved or sized a window.
  virtual void PeerMoved(TPeerKey key, const TRect& bounds) = 0;
  // The user asked to close a window (its close button, the desktop).
  virtual void PeerCloseRequested(TPeerKey key) = 0;
  virtual void MouseInput(const TMouseInput& input) = 0;
  virtual void KeyInput(const TKeyInput& input) = 0;
  // The user changed a native control (clicked it, typed into it, picked an entry).
  virtual void NativeAction(TPeerKey key, const TNativeAction& action) = 0;
  // Mouse traffic over a notification-area icon, as a mouse message number
  // (WM_MOUSEMOVE, WM_LBUTTONDOWN, ..., WM_LBUTTONDBLCLK).
  virtual void TrayMouse(const TTrayKey& key, uint32_t mouseMessage) = 0;
  // The notification area was rebuilt and holds no icon any more.
  virtual void TrayRestarted() = 0;
  virtual void ScreensChanged() = 0;
};

constexpr int64_t kWaitForever = -1;

class TWidgetset {
 public:
  virtual ~TWidgetset() = default;
  virtual std::string Name() const = 0;
  virtual uint32_t Capabilities() const = 0;
  // The window manager attaches itself once, before it creates any peer.
  virtual void SetSink(TWidgetsetSink* sink) = 0;

  virtual std::unique_ptr<TWindowPeer> CreatePeer(const TPeerParams& params) = 0;
  // All top-level peers, topmost first.
  virtual void SetStacking(const std::vector<TWindowPeer*>& topToBottom) = 0;

  // The top-level peer that input at a screen point reaches (per-pixel alpha
  // of layered windows honoured); 0 for none.
  virtual TPeerKey WindowAt(TPoint screen) const = 0;

  virtual TPoint CursorPos() const = 0;
  virtual void SetCursorPos(TPoint pos) = 0;
  virtual std::vector<TScreenInfo> Screens() const = 0;
  virtual uint32_t DoubleClickTime() const = 0;  // milliseconds
  virtual TSize DoubleClickSize() const = 0;     // the rectangle a second press must fall in

  // Shows a popup menu at a screen point for a window and returns the command
  // of the item chosen, 0 when the menu was dismissed.
  virtual uint32_t TrackPopupMenu(const std::vector<TPopupMenuItem>& items, TPoint screen,
                                  TPeerKey owner) = 0;

  // Whether the desktop has a notification area at all; adding an icon where
  // it has none fails.
  virtual bool HasNotificationArea() const { return true; }

  // Runs a file dialog modally and returns what the user chose. The window
  // manager's queue is not pumped meanwhile; the backend keeps its windows
  // painted.
  virtual TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) = 0;

  virtual bool AddTrayIcon(const TTrayIconData& icon) = 0;
  virtual bool ModifyTrayIcon(const TTrayIconData& icon) = 0;
  virtual bool DeleteTrayIcon(const TTrayKey& key) = 0;

  // Milliseconds of this backend's monotonic clock.
  virtual uint64_t Clock() const = 0;
  // Processes native events for at most timeoutMs milliseconds (kWaitForever:
  // until something arrives) and returns early when woken.
  virtual void WaitForEvents(int64_t timeoutMs) = 0;
  // Handles the native events already pending, without waiting. Called now
  // and then while the queue stays busy, so that a program that keeps posting
  // (animations) still gets its input and repaints. Backends without native
  // events have nothing to do.
  virtual void ProcessPendingEvents() {}
  // Ends a WaitForEvents; callable from any thread.
  virtual void Wake() = 0;
};

}  // namespace vitrel
