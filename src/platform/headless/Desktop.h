// The headless desktop: a simulated window manager in memory and the default
// backend. Tests configure its screens, place the cursor, inject mouse input
// at screen points, advance its virtual clock, read back every window's pushed
// picture and a composite of the whole screen, read and click tray icons,
// type keys, and answer popup menus and file dialogs from scripts.
//
//   headless::Desktop& desktop = headless::Desktop::Current();
//   desktop.SetScreens({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true}});
//   desktop.Click(100, 100);   // queued as input messages of the window there
//   desktop.Key(VK_TAB);       // to the window that has the focus
//   desktop.Advance(100);      // timers due by then fire at the next Peek/Get
//   headless::Picture shot = desktop.Screenshot(0xFF000000);
//
// Idling: a message loop that finds nothing to do calls WaitForEvents. The
// virtual clock does not move by itself: the wait returns at once when an idle
// handler is set (it runs first and may inject input, advance time or post a
// quit), jumps the clock to the end of the wait when SetIdleAdvance(true) was
// called (so timers come due without real waiting), and otherwise sleeps until
// another thread wakes the queue (see SetStallLimit).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgetset/Widgetset.h"
#include "platform/windows/Handles.h"

namespace vitrel::headless {

// A picture read back from the desktop, rows top to bottom, no padding.
struct Picture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;  // B, G, R, A

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // The pixel as 0xAARRGGBB.
  uint32_t Pixel(int32_t x, int32_t y) const;
};

// One top-level or utility window as the desktop sees it.
struct WindowState {
  TPeerKey Key = 0;
  TPeerKind Kind = pkTopLevel;
  TRect Bounds;
  std::string Title;
  bool Visible = false;
  bool Minimized = false;
  bool Enabled = true;
  bool Layered = false;
  bool Topmost = false;
  bool HasPicture = false;  // a layered window shows nothing before its first push
  uint8_t ConstantAlpha = 255;
  int32_t PresentCount = 0;  // pictures or buffers shown so far
};

struct TrayIcon {
  TTrayIconData Data;
  int32_t ChangeCount = 0;  // adds and modifies received
};

class Desktop final : public TWidgetset {
 public:
  static Desktop& Current();

  // Back to one 1920 x 1080 screen with a 40-pixel task bar at the bottom, the
  // cursor at (0, 0), the default double-click settings, a notification area
  // without icons, both
  // capabilities, no idle handler, no popup script and a 30-second stall limit.
  // The clock keeps running forward.
  void Reset();

  // Screens and settings.
  void SetScreens(std::vector<TScreenInfo> screens);  // the first marked Primary is the primary
  void SetDoubleClickTime(uint32_t ms);
  void SetDoubleClickSize(TSize size);
  void SetCapabilities(uint32_t capabilities);  // wcLayeredWindows | wcMonitors

  // The clock.
  uint64_t Now() const;
  void Advance(uint64_t ms);
  void SetIdleAdvance(bool on);
  void SetIdleHandler(std::function<void()> handler);
  // A wait that sleeps this long (real milliseconds) without being woken raises
  // Exception, so a loop nobody drives fails instead of hanging; 0: no limit.
  void SetStallLimit(uint32_t ms);
  // How often the window manager asked for pending native events while its
  // queue stayed busy (a simulated desktop has none, it only counts).
  uint64_t NativePumps() const { return FNativePumps; }

  // The cursor and mouse input at screen points. Input goes to the window the
  // desktop finds under the point: the topmost visible window whose rectangle
  // holds it, skipping layered windows whose pixel there is fully transparent.
  void PlaceCursor(int32_t x, int32_t y);  // moves the cursor without input
  void MoveMouse(int32_t x, int32_t y, uint32_t modifiers = 0);
  void Press(int32_t x, int32_t y, TMouseButton button = mbLeft, uint32_t modifiers = 0);
  void Release(int32_t x, int32_t y, TMouseButton button = mbLeft, uint32_t modifiers = 0);
  void Click(int32_t x, int32_t y, TMouseButton button = mbLeft, uint32_t modifiers = 0);
  // Two clicks at the same point and time: the window manager sees a double click.
  void DoubleClick(int32_t x, int32_t y, TMouseButton button = mbLeft);
  void Wheel(int32_t x, int32_t y, int32_t delta, uint32_t modifiers = 0);

  // Keyboard input; the window manager delivers it to the window that has the
  // focus. Key codes are the VK_ codes of platform/windows/Keyboard.h.
  void KeyDown(uint16_t virtualKey, uint32_t modifiers = 0, bool repeat = false);
  void KeyUp(uint16_t virtualKey, uint32_t modifiers = 0);
  void Key(uint16_t virtualKey, uint32_t modifiers = 0);  // down, then up
  // One character input per UTF-16 unit of the UTF-8 text, as typing it would
  // give after the key downs (which are not sent).
  void Type(const std::string& text, uint32_t modifiers = 0);

  // What the user does to windows through the desktop.
  void MoveWindowTo(HWND wnd, const TRect& bounds);  // as dragging its frame would
  void RequestClose(HWND wnd);                       // as its close button would

  // Windows as shown.
  std::optional<WindowState> Window(HWND wnd) const;
  std::vector<TPeerKey> Stacking() const;  // top-level windows, topmost first
  // The last pushed picture (layered windows) or back buffer (ordinary ones),
  // premultiplied as pushed, or converted to straight alpha.
  Picture WindowPicture(HWND wnd) const;
  Picture WindowPictureStraight(HWND wnd) const;
  // The primary screen (or the given rectangle) as a screenshot shows it: the
  // background colour (0xAARRGGBB) with every visible window composed over it
  // bottom to top, layered pictures with their alpha times constant alpha,
  // ordinary windows opaque. Straight alpha.
  Picture Screenshot(uint32_t background) const;
  Picture Screenshot(uint32_t background, const TRect& area) const;

  // Popup menus are answered by a script: it receives each menu as shown and
  // returns the command to choose (0 dismisses). Without one every menu is
  // dismissed. The last menu shown stays readable.
  using PopupScript = std::function<uint32_t(const std::vector<TPopupMenuItem>&, TPoint)>;
  void SetPopupScript(PopupScript script);
  struct ShownPopup {
    std::vector<TPopupMenuItem> Items;
    TPoint At;
    TPeerKey Owner = 0;
    int32_t Count = 0;  // menus shown since the last Reset
  };
  const ShownPopup& LastPopupMenu() const { return FLastPopup; }

  // File dialogs are answered by a script: it receives each request and
  // returns what the user chose. Without one every dialog is cancelled. The
  // last request stays readable.
  using FileDialogScript = std::function<TFileDialogAnswer(const TFileDialogRequest&)>;
  void SetFileDialogScript(FileDialogScript script);
  struct ShownFileDialog {
    TFileDialogRequest Request;
    int32_t Count = 0;  // dialogs run since the last Reset
  };
  const ShownFileDialog& LastFileDialog() const { return FLastFileDialog; }

  // The notification area.
  std::vector<TrayIcon> TrayIcons() const;
  std::optional<TrayIcon> TrayIconOf(HWND wnd, uint32_t id) const;
  void MoveOverTrayIcon(HWND wnd, uint32_t id);
  void ClickTrayIcon(HWND wnd, uint32_t id, TMouseButton button = mbLeft);
  void DoubleClickTrayIcon(HWND wnd, uint32_t id);
  // The notification area restarts: every icon is gone, windows are told so.
  void RestartTray();
  // A desktop without a notification area (as Weston has none) refuses icons.
  void SetNotificationArea(bool present);

  // TWidgetset.
  std::string Name() const override { return "headless"; }
  uint32_t Capabilities() const override;
  void SetSink(TWidgetsetSink* sink) override;
  std::unique_ptr<TWindowPeer> CreatePeer(const TPeerParams& params) override;
  void SetStacking(const std::vector<TWindowPeer*>& topToBottom) override;
  TPeerKey WindowAt(TPoint screen) const override;
  TPoint CursorPos() const override;
  void SetCursorPos(TPoint pos) override;
  std::vector<TScreenInfo> Screens() const override;
  uint32_t DoubleClickTime() const override;
  TSize DoubleClickSize() const override;
  uint32_t TrackPopupMenu(const std::vector<TPopupMenuItem>& items, TPoint screen,
                          TPeerKey owner) override;
  bool HasNotificationArea() const override;
  TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) override;
  bool AddTrayIcon(const TTrayIconData& icon) override;
  bool ModifyTrayIcon(const TTrayIconData& icon) override;
  bool DeleteTrayIcon(const TTrayKey& key) override;
  uint64_t Clock() const override { return Now(); }
  void WaitForEvents(int64_t timeoutMs) override;
  void ProcessPendingEvents() override { ++FNativePumps; }
  void Wake() override;

 private:
  friend class HeadlessPeer;
  struct PeerRecord;
  Desktop();
  const PeerRecord* Find(TPeerKey key) const;
  void Compose(const PeerRecord& record, TPoint origin, const TRect& clip, const TRect& area,
               Picture& shot) const;
  void Inject(TMouseInputKind kind, TMouseButton button, TPoint at, uint32_t modifiers,
              int32_t delta);
  void TrayMouse(HWND wnd, uint32_t id, std::initializer_list<uint32_t> messages);
  void InjectKey(const TKeyInput& input);

  mutable std::mutex FLock;  // guards the clock and the wake flag
  std::condition_variable FWoken;
  bool FWakePending = false;
  uint64_t FClock = 0;
  bool FIdleAdvance = false;
  std::function<void()> FIdleHandler;
  uint32_t FStallLimitMs = 30000;
  uint64_t FNativePumps = 0;

  TWidgetsetSink* FSink = nullptr;
  std::vector<TScreenInfo> FScreens;
  uint32_t FDoubleClickTime = 500;
  TSize FDoubleClickSize{4, 4};
  uint32_t FCapabilities = wcLayeredWindows | wcMonitors;
  TPoint FCursor;
  std::map<TPeerKey, PeerRecord*> FPeers;  // records are owned by their peers
  std::vector<TPeerKey> FStacking;
  std::vector<TrayIcon> FTray;
  bool FNotificationArea = true;
  PopupScript FPopupScript;
  ShownPopup FLastPopup;
  FileDialogScript FFileDialogScript;
  ShownFileDialog FLastFileDialog;
};

}  // namespace vitrel::headless
