// Notification-area icons on QSystemTrayIcon: the icon picture, the tip, the
// balloon with its icon kind, and clicks turned into the mouse message numbers
// a notification-area callback carries.
#pragma once

#include <QSystemTrayIcon>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/widgetset/Widgetset.h"

namespace vitrel::qt {

class TQtTray {
 public:
  // Receives the mouse messages of an icon.
  using TCallback = std::function<void(const TTrayKey&, uint32_t mouseMessage)>;
  explicit TQtTray(TCallback callback) : FCallback(std::move(callback)) {}

  // Fails when the icon exists already or the desktop has no notification area.
  bool Add(const TTrayIconData& icon);
  bool Modify(const TTrayIconData& icon);
  bool Delete(const TTrayKey& key);
  // The icon's place on the screen as the notification area reports it; empty when unknown.
  TRect Geometry(const TTrayKey& key) const;
  // The notification area started again and knows none of the icons: they
  // are forgotten here too, so that their owners can add them anew.
  void Forget();
  // Whether the desktop has a notification area at all.
  static bool Available();

  // The mouse messages of one activation, in the order a desktop sends them.
  static std::vector<uint32_t> MessagesOf(QSystemTrayIcon::ActivationReason reason);
  static QSystemTrayIcon::MessageIcon MessageIconOf(TBalloonKind kind);

 private:
  struct TEntry {
    std::unique_ptr<QSystemTrayIcon> Icon;
    TTrayIconData Shown;
    // When the last single activation came, for hosts that never report a
    // double click (a StatusNotifier host activates once per click).
    int64_t LastTriggerMs = -1;
  };
  void Activated(const TTrayKey& key, QSystemTrayIcon::ActivationReason reason);
  void Apply(TEntry& entry, const TTrayIconData& icon, bool fresh);

  TCallback FCallback;
  std::map<std::pair<TPeerKey, uint32_t>, TEntry> FIcons;
};

}  // namespace vitrel::qt
