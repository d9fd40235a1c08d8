// Desktop events that Qt handles silently or not at all: a notification area
// that starts again (a new tray manager on X11, a new StatusNotifier watcher on
// the session bus) and a window manager that publishes a new work area. The
// backend turns them into the window manager's TrayRestarted and
// ScreensChanged.
#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>
#include <memory>

#include "platform/qt/X11Desktop.h"

class QDBusServiceWatcher;

namespace vitrel::qt {

class TQtDesktopEvents final : public QAbstractNativeEventFilter {
 public:
  TQtDesktopEvents(const TX11Desktop& x11, std::function<void()> trayStarted,
                   std::function<void()> workAreaChanged);
  ~TQtDesktopEvents() override;
  TQtDesktopEvents(const TQtDesktopEvents&) = delete;
  TQtDesktopEvents& operator=(const TQtDesktopEvents&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> FTrayStarted;
  std::function<void()> FWorkAreaChanged;
  uint32_t FRoot = 0;
  uint32_t FManager = 0;
  uint32_t FTraySelection = 0;
  uint32_t FWorkArea = 0;
  uint32_t FCurrentDesktop = 0;
  std::unique_ptr<QDBusServiceWatcher> FWatcher;
};

}  // namespace vitrel::qt
