// The Qt 6 desktop backend: real windows through Qt Widgets. The window
// manager's queue stays its own; this backend feeds it from Qt's events and
// waits in Qt's event loop until the next timer is due or something is posted.
//
// Chosen as "qt" (VITREL_WIDGETSET=qt), or by default when a display can be
// reached. On a Wayland session it runs on XWayland unless QT_QPA_PLATFORM
// says otherwise: Wayland lets no client place its own windows, and layered
// windows are placed, dragged and snapped to the work area by the application.
#pragma once

#include <QPoint>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/qt/QtDesktopEvents.h"
#include "platform/qt/QtTray.h"
#include "platform/qt/X11Desktop.h"
#include "platform/widgetset/Widgetset.h"

class QAbstractEventDispatcher;
class QWidget;

namespace vitrel {

// Adds the "qt" factory to the widgetset registry (priority above the headless
// desktop, probe: a display Qt can use). Linking vitrel_qt does it at start-up.
void RegisterQtWidgetset();

namespace qt {

class TQtControlPeer;
class TQtWindowPeer;
class TQtWindowWidget;

// Which Qt platform the backend starts (QT_QPA_PLATFORM when set, else X11
// when a display is named, else Wayland), and whether it can start here.
std::string ChosenQtPlatform();
bool QtDesktopAvailable();
// Why QtDesktopAvailable is false: what is missing and how to get it; empty
// when the desktop is available.
std::string QtDesktopProblem();

class TQtWidgetset final : public TWidgetset {
 public:
  // Makes the QApplication when the program has none.
  TQtWidgetset();
  ~TQtWidgetset() override;

  // What the desktop shows, for programs and desktop tests.
  bool CompositingManagerRunning() const;
  TRect TrayIconGeometry(const TTrayKey& key) const;
  // The native window of a peer (an X11 window id on X11); 0 when it has none.
  uintptr_t NativeWindow(TPeerKey key) const;

  // TWidgetset.
  std::string Name() const override { return "qt"; }
  uint32_t Capabilities() const override {
    return wcLayeredWindows | wcMonitors | wcNativeControls;
  }
  void SetSink(TWidgetsetSink* sink) override { FSink = sink; }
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
  TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request) override;
  bool AddTrayIcon(const TTrayIconData& icon) override;
  bool ModifyTrayIcon(const TTrayIconData& icon) override;
  bool DeleteTrayIcon(const TTrayKey& key) override;
  uint64_t Clock() const override;
  void WaitForEvents(int64_t timeoutMs) override;
  void ProcessPendingEvents() override;
  void Wake() override;

  // For the peers.
  TWidgetsetSink* Sink() const { return FSink; }
  void AddPeer(TQtWindowPeer* peer);
  void RemovePeer(TQtWindowPeer* peer);
  void AddControlPeer(TQtControlPeer* peer);
  void RemoveControlPeer(TQtControlPeer* peer);
  QWidget* WidgetOf(TPeerKey key) const;
  // The window input at a screen point belongs to: the top-level widget that
  // received it when the point lies on it, else whatever window is there.
  TPeerKey TargetAt(TPoint screen, const QWidget* receiver) const;
  // Whether the desktop has a notification area (a tray host, a StatusNotifier host).
  bool HasNotificationArea() const override;
  // Whether pictures are composed with their alpha, as last seen.
  bool Composited() const { return FComposited; }
  // The desktop places windows itself and does not honour a client's own
  // moves (Wayland, natively or through XWayland): a window the user drags is
  // moved by the compositor's interactive move instead.
  bool CompositorPlacesWindows() const { return FWayland || FXWayland; }
  // Native Wayland: no client learns where its windows are or where the
  // pointer is outside them.
  bool NativeWayland() const { return FWayland; }
  // Where a peer saw the pointer last; outside is true once it left.
  void NotePointer(TPoint screen, bool outside);
  TPoint LastPointer() const { return FPointer; }
  // Where the pointer is after a compositor's move, while the X server
  // still reports where the move began.
  void OverrideCursor(TPoint at);
  // Where the X server has a window now; false off X11.
  bool NativePosition(uintptr_t window, TPoint& at) const {
    return FX11.WindowPosition(window, at);
  }
  // A layered top-level window stays out of task bars: it is a skin, with
  // its own ways to minimise and close.
  void KeepOutOfTaskBar(QWidget& widget);
  // Gives the desktop a layered widget's visible region as its input shape.
  void ApplyShape(TQtWindowWidget& widget);
  // A widget whose peer is gone, deleted once no Qt event is being handled.
  void Retire(QWidget* widget);
  // How long one refresh of the screen a widget is on lasts.
  static std::chrono::microseconds FrameInterval(const QWidget& widget);
  // Waits, handling native events, until a refresh of the widget's screen
  // has passed since `last`: a window's pictures are presented at most once
  // a frame, so that an animation that pushes as fast as its message loop
  // turns runs at the pace of the display. Inside the handling of a Qt event,
  // or off Qt's thread, it does not wait.
  void WaitForFrame(const QWidget& widget, std::chrono::steady_clock::time_point last);

 private:
  void DeleteRetired();
  void WatchScreens();

  TWidgetsetSink* FSink = nullptr;
  std::map<TPeerKey, TQtWindowPeer*> FPeers;
  std::map<TPeerKey, TQtControlPeer*> FControlPeers;
  std::vector<TPeerKey> FStacking;  // top-level windows, topmost first
  TQtTray FTray;
  TX11Desktop FX11;
  bool FComposited = true;
  bool FCompositingReported = false;
  bool FWayland = false;
  bool FXWayland = false;
  bool FClickThroughReported = false;
  TPoint FPointer;
  bool FPointerOutside = true;
  bool FCursorOverridden = false;
  TPoint FCursorOverride;
  QPoint FCursorStale;
  std::unique_ptr<TQtDesktopEvents> FEvents;
  std::vector<QPointer<QWidget>> FRetired;
  int FDispatchDepth = 0;
  std::atomic<bool> FWakePending{false};
  std::mutex FOtherThreadsLock;  // waits of queues on threads other than Qt's
  std::condition_variable FOtherThreadsWoken;
  bool FOtherWakePending = false;
  QAbstractEventDispatcher* FDispatcher = nullptr;
};

}  // namespace qt
}  // namespace vitrel
