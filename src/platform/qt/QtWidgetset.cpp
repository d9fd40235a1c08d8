#include "platform/qt/QtWidgetset.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLibraryInfo>
#include <QScreen>
#include <QStyleHints>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <climits>
#include <cstdlib>

#include "platform/framework/Exceptions.h"
#include "platform/qt/QtControlPeer.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPopupMenu.h"
#include "platform/qt/QtWindowPeer.h"
#include "platform/widgetset/Diagnostics.h"
#include "platform/widgetset/WidgetsetRegistry.h"

namespace vitrel {
namespace qt {
namespace {

// An unset variable and an empty one look the same to the callers, which test for emptiness only.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The platform name of a QT_QPA_PLATFORM value ("xcb:display=:1" names xcb).
std::string PlatformName(const std::string& value) {
  return value.substr(0, value.find(':'));
}

std::string XcbDisplayOf(const std::string& value) {
  const auto at = value.find("display=");
  if (at == std::string::npos) return Env("DISPLAY");
  // Skips the 8 characters of "display=" and stops at the next comma, so "xcb:display=:1,x" yields
  // ":1".
  const auto start = at + 8;
  const auto end = value.find(',', start);
  return value.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Looks for the plugin's file by name without loading it.
bool WaylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  return !platforms.entryList({"libqwayland*"}, QDir::Files).isEmpty();
}

// Qt must be told before the application object exists.
void PrepareQtEnvironment() {
  const std::string platform = ChosenQtPlatform();
  if (Env("QT_QPA_PLATFORM").empty() && !platform.empty())
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  // Pictures are pushed pixel for pixel; desktop scaling would resample them.
  if (Env("QT_ENABLE_HIGHDPI_SCALING").empty() && Env("QT_SCALE_FACTOR").empty())
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

QApplication& EnsureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  // Only one application object can exist in a process, and widgets need the QApplication kind, so
  // a plain one already in place cannot be worked around here.
  if (QCoreApplication::instance())
    throw Exception("The Qt widgetset needs a QApplication, not a QCoreApplication");
  PrepareQtEnvironment();
  // QApplication keeps references to argc and argv, so both must last as long as it does; hence
  // the statics.
  static int argc = 1;
  static char name[] = "vitrel";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);  // lives as long as the process
  ReleaseX11Probe();                         // Qt holds its own connection now
  // Otherwise Qt would end its own event loop when the last visible window closes, although the
  // program may go on with hidden windows or a tray icon.
  app->setQuitOnLastWindowClosed(false);
  return *app;
}

TRect ToRect(const QRect& r) {
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

}  // namespace

// Returns the whole QT_QPA_PLATFORM value, options included, when one is set. QtDesktopAvailable
// and PrepareQtEnvironment both go through here, so the platform that was probed is the one Qt
// starts with.
std::string ChosenQtPlatform() {
  const std::string asked = Env("QT_QPA_PLATFORM");
  if (!asked.empty()) return asked;
  // XWayland first: only X11 lets a client place its own windows.
  if (!Env("DISPLAY").empty()) return "xcb";
  if (!Env("WAYLAND_DISPLAY").empty()) return "wayland";
  return "";
}

bool QtDesktopAvailable() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  const std::string platform = ChosenQtPlatform();
  const std::string name = PlatformName(platform);
  // Qt gives up the whole process when its platform cannot start, so look first.
  if (name == "xcb") return X11DisplayReachable(XcbDisplayOf(platform));
  if (name == "wayland") return !Env("WAYLAND_DISPLAY").empty() && WaylandPluginInstalled();
  return !name.empty();  // another platform the user asked for by name
}

std::string QtDesktopProblem() {
  if (QtDesktopAvailable()) return "";
  const std::string platform = ChosenQtPlatform();
  const std::string name = PlatformName(platform);
  if (name.empty()) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (name == "xcb") {
    const std::string display = XcbDisplayOf(platform);
    if (display.empty()) return "no X display: DISPLAY is not set";
    return "the X server of DISPLAY=" + display + " cannot be reached";
  }
  if (Env("WAYLAND_DISPLAY").empty())
    return "QT_QPA_PLATFORM=" + platform + " asks for Wayland, but WAYLAND_DISPLAY is not set";
  return "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland); or set "
         "QT_QPA_PLATFORM=xcb to run through XWayland";
}

TQtWidgetset::TQtWidgetset()
    : FTray([this](const TTrayKey& key, uint32_t message) {
        if (FSink) FSink->TrayMouse(key, message);
      }) {
  EnsureApplication();
  FX11 = TX11Desktop::FromQt();
  FComposited = CompositingManagerRunning();
  FWayland = QGuiApplication::platformName() == QLatin1String("wayland");
  FXWayland = FX11.Valid() && FX11.IsXWayland();
  // Older XWayland servers lack the extension; their outputs carry the name.
  for (const QScreen* screen : QGuiApplication::screens())
    FXWayland = FXWayland || (FX11.Valid() && screen->name().startsWith(QLatin1String("XWAYLAND")));
  FDispatcher = QAbstractEventDispatcher::instance();
  WatchScreens();
  FEvents = std::make_unique<TQtDesktopEvents>(
      FX11,
      [this] {
        // The new notification area knows none of the icons; their owners add
        // them again when the window manager broadcasts the news.
        FTray.Forget();
        if (FSink) FSink->TrayRestarted();
      },
      [this] {
        if (FSink) FSink->ScreensChanged();
      });
}

TQtWidgetset::~TQtWidgetset() {
  DeleteRetired();
}

void TQtWidgetset::WatchScreens() {
  auto changed = [this] {
    if (FSink) FSink->ScreensChanged();
  };
  auto watch = [changed](QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, qApp, changed);
    QObject::connect(screen, &QScreen::availableGeometryChanged, qApp, changed);
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [watch, changed](QScreen* screen) {
    watch(screen);
    changed();
  });
  QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, changed);
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, qApp, changed);
}

bool TQtWidgetset::CompositingManagerRunning() const {
  // Off X11 the desktop composes windows itself.
  return FX11.Valid() ? FX11.CompositingManagerRunning() : true;
}

TRect TQtWidgetset::TrayIconGeometry(const TTrayKey& key) const {
  return FTray.Geometry(key);
}

uintptr_t TQtWidgetset::NativeWindow(TPeerKey key) const {
  QWidget* widget = WidgetOf(key);
  // internalWinId reports the native window without creating one, where winId would force its
  // creation; the result is 0 until it exists.
  return widget && widget->internalWinId() ? static_cast<uintptr_t>(widget->internalWinId()) : 0;
}

std::unique_ptr<TWindowPeer> TQtWidgetset::CreatePeer(const TPeerParams& params) {
  // A native control needs a widget to live in; inside a window without a
  // native side it is a window like any other.
  if (params.Kind == pkChild && params.Native != nkNone)
    if (QWidget* parent = WidgetOf(params.Parent)) {
      auto peer = std::make_unique<TQtControlPeer>(*this, params, parent);
      if (peer->Widget()) return peer;
    }
  return std::make_unique<TQtWindowPeer>(*this, params);
}

void TQtWidgetset::AddControlPeer(TQtControlPeer* peer) {
  FControlPeers[peer->Key()] = peer;
}

void TQtWidgetset::RemoveControlPeer(TQtControlPeer* peer) {
  FControlPeers.erase(peer->Key());
}

void TQtWidgetset::AddPeer(TQtWindowPeer* peer) {
  // The map holds plain pointers and owns nothing, so a peer has to be taken out with RemovePeer
  // before it is destroyed.
  FPeers[peer->Key()] = peer;
}

void TQtWidgetset::RemovePeer(TQtWindowPeer* peer) {
  FPeers.erase(peer->Key());
  std::erase(FStacking, peer->Key());
}

QWidget* TQtWidgetset::WidgetOf(TPeerKey key) const {
  if (auto control = FControlPeers.find(key); control != FControlPeers.end())
    return control->second->Widget();
  auto it = FPeers.find(key);
  return it == FPeers.end() ? nullptr : it->second->Widget();
}

void TQtWidgetset::SetStacking(const std::vector<TWindowPeer*>& topToBottom) {
  std::vector<TPeerKey> keys;
  for (TWindowPeer* peer : topToBottom)
    if (auto* qtPeer = dynamic_cast<TQtWindowPeer*>(peer)) keys.push_back(qtPeer->Key());
  // An unchanged order returns early, so windows are not raised again for nothing.
  if (keys == FStacking) return;
  FStacking = keys;
  // Raised from the bottom up, the last raised ends on top.
  for (auto it = FStacking.rbegin(); it != FStacking.rend(); ++it)
    if (QWidget* widget = WidgetOf(*it)) widget->raise();
}

TPeerKey TQtWidgetset::WindowAt(TPoint screen) const {
  for (TPeerKey key : FStacking) {
    // Being topmost is not enough: a window that does not accept the point is passed over and the
    // search goes on below it.
    auto it = FPeers.find(key);
    if (it != FPeers.end() && it->second->Kind() == pkTopLevel && it->second->AcceptsAt(screen))
      return key;
  }
  return 0;
}

// The top-level window behind the receiver wins if it accepts the point, even when FStacking lists
// another above it; otherwise the stacking order decides.
TPeerKey TQtWidgetset::TargetAt(TPoint screen, const QWidget* receiver) const {
  for (auto& [key, peer] : FPeers)
    if (peer->Kind() == pkTopLevel && peer->Widget() == receiver && peer->AcceptsAt(screen))
      return key;
  return WindowAt(screen);
}

void TQtWidgetset::ApplyShape(TQtWindowWidget& widget) {
  const std::vector<TRect> bands = widget.Mask().Bands();
  if (FXWayland && !FClickThroughReported) {
    FClickThroughReported = true;
    ReportDiagnostic(
        "this X11 display is XWayland, whose compositor ignores input shapes: clicks on the "
        "transparent pixels of layered windows do not reach the windows below");
  }
  if (FX11.Valid()) {
    const bool composed = FX11.CompositingManagerRunning();
    FComposited = composed;
    if (!composed && !FCompositingReported) {
      FCompositingReported = true;
      ReportDiagnostic(
          "no compositing manager runs on this X11 display: layered windows cannot be "
          "translucent; they show their pixels of at least 50% opacity, opaque, and leave out the "
          "fainter ones (soft edges, shadows)");
    }
    // Without composition the transparent pixels would show black: cut them away.
    if (FX11.SetShape(static_cast<uintptr_t>(widget.winId()), bands, !composed)) return;
  }
  QRegion region;
  std::vector<QRect> rects;
  rects.reserve(bands.size());
  for (const TRect& r : bands) rects.emplace_back(r.Left, r.Top, r.Width(), r.Height());
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  // An empty region would mean no mask at all; a point outside covers nothing.
  widget.setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void TQtWidgetset::KeepOutOfTaskBar(QWidget& widget) {
  if (FX11.Valid()) FX11.SkipTaskbar(static_cast<uintptr_t>(widget.winId()));
}

void TQtWidgetset::Retire(QWidget* widget) {
  if (auto* window = dynamic_cast<TQtWindowWidget*>(widget)) window->Detach();
  widget->hide();
  FRetired.emplace_back(widget);
  if (FDispatchDepth == 0) DeleteRetired();
}

std::chrono::microseconds TQtWidgetset::FrameInterval(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  double hz = screen ? screen->refreshRate() : 0;
  // A desktop that reports no rate, or an unlikely one, is taken for 60 Hz.
  if (!(hz >= 20 && hz <= 500)) hz = 60;
  return std::chrono::microseconds(static_cast<int64_t>(1e6 / hz));
}

void TQtWidgetset::WaitForFrame(const QWidget& widget, std::chrono::steady_clock::time_point last) {
  using namespace std::chrono;
  if (FDispatchDepth > 0 || QThread::currentThread() != qApp->thread()) return;
  const steady_clock::time_point due = last + FrameInterval(widget);
  if (steady_clock::now() >= due) return;
  ++FDispatchDepth;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  for (steady_clock::time_point now = steady_clock::now(); now < due; now = steady_clock::now()) {
    // Whole milliseconds, rounded up: the timer ends the wait at the frame, not before.
    timer.start(
        static_cast<int>(duration_cast<milliseconds>(due - now + microseconds(999)).count()));
    FDispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  --FDispatchDepth;
}

void TQtWidgetset::DeleteRetired() {
  // Swapping the list out first keeps the loop valid if a deletion retires another widget. A
  // QPointer turns null when its widget is destroyed elsewhere, and deleting null does nothing.
  std::vector<QPointer<QWidget>> retired;
  retired.swap(FRetired);
  for (auto& widget : retired) delete widget.data();
}

void TQtWidgetset::NotePointer(TPoint screen, bool outside) {
  FPointer = screen;
  FPointerOutside = outside;
}

void TQtWidgetset::OverrideCursor(TPoint at) {
  FCursorOverride = at;
  FCursorStale = QCursor::pos();
  FCursorOverridden = true;
}

TPoint TQtWidgetset::CursorPos() const {
  if (FCursorOverridden) {
    // Until the X server has a fresh position of its own.
    if (QCursor::pos() == FCursorStale) return FCursorOverride;
    const_cast<TQtWidgetset*>(this)->FCursorOverridden = false;
  }
  if (FWayland) {
    // A Wayland client sees the pointer only over its own windows; once it
    // left them, it is nowhere near any of them.
    if (FPointerOutside) return {-32768, -32768};
    return FPointer;
  }
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void TQtWidgetset::SetCursorPos(TPoint pos) {
  QCursor::setPos(pos.X, pos.Y);
}

std::vector<TScreenInfo> TQtWidgetset::Screens() const {
  std::vector<TScreenInfo> screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  // On X11 the window manager's work area is read here: Qt leaves monitors
  // of RandR 1.5 at their whole size. Each monitor keeps its part of it.
  TRect workArea;
  const bool published = FX11.Valid() && FX11.WorkArea(workArea);
  for (const QScreen* screen : QGuiApplication::screens()) {
    const TRect bounds = ToRect(screen->geometry());
    TRect available = ToRect(screen->availableGeometry());
    if (published) {
      const QRect part = screen->geometry().intersected(
          QRect(workArea.Left, workArea.Top, workArea.Width(), workArea.Height()));
      if (!part.isEmpty()) available = ToRect(part);
    }
    screens.push_back({bounds, available, screen == primary});
  }
  return screens;
}

bool TQtWidgetset::HasNotificationArea() const {
  return TQtTray::Available();
}

uint32_t TQtWidgetset::DoubleClickTime() const {
  return static_cast<uint32_t>(
      std::max(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

TSize TQtWidgetset::DoubleClickSize() const {
  // Qt names how far a second press may lie; the rectangle is twice that.
  const int distance = std::max(0, QGuiApplication::styleHints()->mouseDoubleClickDistance());
  // A distance of 5 gives a 10 x 10 rectangle, 5 to each side of the first press.
  return {2 * distance, 2 * distance};
}

uint32_t TQtWidgetset::TrackPopupMenu(const std::vector<TPopupMenuItem>& items, TPoint screen,
                                      TPeerKey) {
  // The menu runs a nested event loop. Counting it as a dispatch keeps widgets retired meanwhile
  // alive and stops ProcessPendingEvents from pumping inside it.
  ++FDispatchDepth;
  const uint32_t chosen = RunPopupMenu(items, screen);
  --FDispatchDepth;
  return chosen;
}

TFileDialogAnswer TQtWidgetset::RunFileDialog(const TFileDialogRequest& request) {
  ++FDispatchDepth;
  TFileDialogAnswer answer = qt::RunFileDialog(request, WidgetOf(request.Owner));
  --FDispatchDepth;
  return answer;
}

bool TQtWidgetset::AddTrayIcon(const TTrayIconData& icon) {
  return FTray.Add(icon);
}

bool TQtWidgetset::ModifyTrayIcon(const TTrayIconData& icon) {
  return FTray.Modify(icon);
}

bool TQtWidgetset::DeleteTrayIcon(const TTrayKey& key) {
  return FTray.Delete(key);
}

uint64_t TQtWidgetset::Clock() const {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is changed, but its start is arbitrary:
  // only differences between two readings mean anything.
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TQtWidgetset::ProcessPendingEvents() {
  // Only the GUI thread owns Qt's events; a nested pump from inside a
  // dispatch would re-enter the widget that is being handled.
  if (QThread::currentThread() != qApp->thread() || FDispatchDepth > 0) return;
  ++FDispatchDepth;
  FDispatcher->processEvents(QEventLoop::AllEvents);
  --FDispatchDepth;
}

void TQtWidgetset::WaitForEvents(int64_t timeoutMs) {
  if (QThread::currentThread() != qApp->thread()) {
    // Another thread's queue: Qt's events are not its own, it only waits. A
    // wake does not say whose it is, so the wait is also cut short regularly.
    constexpr int64_t kLongestOtherWaitMs = 50;
    const int64_t wait =
        timeoutMs < 0 ? kLongestOtherWaitMs : std::min(timeoutMs, kLongestOtherWaitMs);
    std::unique_lock lock(FOtherThreadsLock);
    // A timeout of 200 returns after at most about 50 ms, as does a negative one, so the caller
    // must check its queue and wait again. All these threads share one flag, and the first to see
    // it clears it; the cap lets the others notice their work.
    FOtherThreadsWoken.wait_for(lock, std::chrono::milliseconds(wait),
                                [this] { return FOtherWakePending; });
    FOtherWakePending = false;
    return;
  }
  // Done before the depth goes up, at a point where no handler of a retired widget can still be on
  // the stack.
  if (FDispatchDepth == 0) DeleteRetired();
  ++FDispatchDepth;
  bool timedOut = timeoutMs == 0;
  QTimer timer;
  if (timeoutMs > 0) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
    // QTimer takes an int, so longer waits are cut to INT_MAX milliseconds, roughly 24 days. A
    // negative timeout starts no timer and lasts until Wake.
    timer.start(static_cast<int>(std::min<int64_t>(timeoutMs, INT_MAX)));
  }
  // What is pending natively is handled even when the wait ends at once.
  FDispatcher->processEvents(QEventLoop::AllEvents);
  // Handling a native event does not end the wait by itself; only the timer or a Wake does.
  // WaitForMoreEvents lets the dispatcher sleep between events instead of spinning.
  while (!timedOut && !FWakePending.load())
    FDispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  FWakePending.store(false);
  --FDispatchDepth;
}

void TQtWidgetset::Wake() {
  // The flag is set before the dispatcher is woken; the other way round, the loop in WaitForEvents
  // could wake, find it still false and go back to sleep.
  FWakePending.store(true);
  if (FDispatcher) FDispatcher->wakeUp();
  {
    // Setting the flag under the lock keeps it from falling between a waiter's check and its
    // sleep, where the notification would be missed.
    std::lock_guard guard(FOtherThreadsLock);
    FOtherWakePending = true;
  }
  FOtherThreadsWoken.notify_all();
}

}  // namespace qt

void RegisterQtWidgetset() {
  static const bool registered = [] {
    RegisterWidgetsetFactory({"qt", 10, [] { return qt::QtDesktopAvailable(); },
                              []() -> TWidgetset* {
                                static qt::TQtWidgetset* widgetset = new qt::TQtWidgetset();
                                return widgetset;
                              },
                              [] { return qt::QtDesktopProblem(); }});
    return true;
  }();
  (void)registered;
}

}  // namespace vitrel
