/*
 * Listens to two independent sources, X11 events on the root window through a native event filter
 * and a service registration on the session bus, and turns what matters into one of two callbacks.
 * Either source may be missing while the other still works. The atoms are looked up once in the
 * constructor, so that the filter only has to compare numbers for each event.
 */
#include "platform/qt/QtDesktopEvents.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>

#include <xcb/xcb.h>

namespace vitrel::qt {
namespace {

// Where a StatusNotifier host keeps its icons; a new owner knows none of ours.
constexpr const char* kStatusNotifierWatcher = "org.kde.StatusNotifierWatcher";

}  // namespace

TQtDesktopEvents::TQtDesktopEvents(const TX11Desktop& x11, std::function<void()> trayStarted,
                                   std::function<void()> workAreaChanged)
    : FTrayStarted(std::move(trayStarted)), FWorkAreaChanged(std::move(workAreaChanged)) {
  // Without X11 the root stays 0, which tells the destructor that no filter was installed.
  if (x11.Valid()) {
    FRoot = x11.Root();
    FManager = x11.InternAtom("MANAGER");
    FTraySelection = x11.TraySelection();
    FWorkArea = x11.InternAtom("_NET_WORKAREA");
    FCurrentDesktop = x11.InternAtom("_NET_CURRENT_DESKTOP");
    x11.WatchRoot();
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    FWatcher = std::make_unique<QDBusServiceWatcher>(kStatusNotifierWatcher, bus,
                                                     QDBusServiceWatcher::WatchForRegistration);
    // The watcher is also the context of the connection, so the lambda with its captured this ends
    // together with the member.
    QObject::connect(FWatcher.get(), &QDBusServiceWatcher::serviceRegistered, FWatcher.get(),
                     [this] { FTrayStarted(); });
  }
}

TQtDesktopEvents::~TQtDesktopEvents() {
  if (FRoot && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TQtDesktopEvents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent with SendEvent, as the MANAGER message is; without the mask
  // those would match no case.
  switch (event->response_type & 0x7F) {
    case XCB_CLIENT_MESSAGE: {
      // A tray manager announces itself with MANAGER on the root window.
      const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
      if (client->window == FRoot && client->type == FManager && client->format == 32 &&
          client->data.data32[1] == FTraySelection)
        FTrayStarted();
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (property->window == FRoot &&
          (property->atom == FWorkArea || property->atom == FCurrentDesktop))
        FWorkAreaChanged();
      break;
    }
    default:
      break;
  }
  return false;  // Qt handles them as well
}

}  // namespace vitrel::qt
