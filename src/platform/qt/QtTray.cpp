#include "platform/qt/QtTray.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleHints>

#include <chrono>

#include "platform/windows/Messages.h"

namespace vitrel::qt {
namespace {

// What a desktop without its own balloon default keeps one on screen for.
constexpr int kDefaultBalloonMs = 10000;

// What a program without an icon of its own shows: the application's icon
// as the desktop knows it, else a plain window.
QIcon ProgramIcon() {
  if (!QGuiApplication::windowIcon().isNull()) return QGuiApplication::windowIcon();
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 60, 90), 2));
  painter.setBrush(QColor(235, 240, 248));
  painter.drawRoundedRect(QRectF(3, 5, 26, 22), 3, 3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(60, 110, 190));
  painter.drawRect(QRectF(4, 6, 24, 6));
  return QIcon(picture);
}

QIcon IconOf(const TTrayIconData& icon) {
  const size_t bytes = static_cast<size_t>(icon.IconWidth) * icon.IconHeight * 4;
  if (icon.IconWidth <= 0 || icon.IconHeight <= 0 || icon.IconPixels.size() < bytes)
    return ProgramIcon();
  // Straight B, G, R, A is Qt's ARGB32 in memory.
  const QImage image(icon.IconPixels.data(), icon.IconWidth, icon.IconHeight, icon.IconWidth * 4,
                     QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(image.copy()));
}

bool SameIcon(const TTrayIconData& a, const TTrayIconData& b) {
  return a.IconWidth == b.IconWidth && a.IconHeight == b.IconHeight && a.IconPixels == b.IconPixels;
}

bool SameBalloon(const TTrayIconData& a, const TTrayIconData& b) {
  return a.BalloonVisible == b.BalloonVisible && a.BalloonTitle == b.BalloonTitle &&
         a.BalloonText == b.BalloonText && a.BalloonKind == b.BalloonKind;
}

}  // namespace

std::vector<uint32_t> TQtTray::MessagesOf(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return {WM_LBUTTONDOWN, WM_LBUTTONUP};
    case QSystemTrayIcon::DoubleClick:
      return {WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    case QSystemTrayIcon::Context:
      return {WM_RBUTTONDOWN, WM_RBUTTONUP};
    case QSystemTrayIcon::MiddleClick:
      return {WM_MBUTTONDOWN, WM_MBUTTONUP};
    default:
      return {};
  }
}

QSystemTrayIcon::MessageIcon TQtTray::MessageIconOf(TBalloonKind kind) {
  switch (kind) {
    case bkInfo:
      return QSystemTrayIcon::Information;
    case bkWarning:
      return QSystemTrayIcon::Warning;
    case bkError:
      return QSystemTrayIcon::Critical;
    default:
      return QSystemTrayIcon::NoIcon;
  }
}

bool TQtTray::Available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void TQtTray::Activated(const TTrayKey& key, QSystemTrayIcon::ActivationReason reason) {
  auto it = FIcons.find({key.Window, key.Id});
  if (it == FIcons.end()) return;
  TEntry& entry = it->second;
  if (reason == QSystemTrayIcon::DoubleClick) entry.LastTriggerMs = -1;
  if (reason == QSystemTrayIcon::Trigger) {
    using namespace std::chrono;
    const int64_t now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // A second activation within the double-click time is the double click
    // the host does not name, as the window manager makes one from presses.
    if (entry.LastTriggerMs >= 0 && now - entry.LastTriggerMs <= interval) {
      entry.LastTriggerMs = -1;
      reason = QSystemTrayIcon::DoubleClick;
    } else {
      entry.LastTriggerMs = now;
    }
  }
  // The callback may delete the icon: nothing of the entry is used after it.
  for (uint32_t message : MessagesOf(reason)) FCallback(key, message);
}

void TQtTray::Forget() {
  FIcons.clear();
}

bool TQtTray::Add(const TTrayIconData& icon) {
  const auto key = std::make_pair(icon.Key.Window, icon.Key.Id);
  if (FIcons.count(key) || !Available()) return false;
  TEntry& entry = FIcons[key];
  entry.Icon = std::make_unique<QSystemTrayIcon>();
  const TTrayKey trayKey = icon.Key;
  QObject::connect(
      entry.Icon.get(), &QSystemTrayIcon::activated, entry.Icon.get(),
      [this, trayKey](QSystemTrayIcon::ActivationReason reason) { Activated(trayKey, reason); });
  Apply(entry, icon, true);
  return true;
}

bool TQtTray::Modify(const TTrayIconData& icon) {
  auto it = FIcons.find({icon.Key.Window, icon.Key.Id});
  if (it == FIcons.end()) return false;
  Apply(it->second, icon, false);
  return true;
}

bool TQtTray::Delete(const TTrayKey& key) {
  return FIcons.erase({key.Window, key.Id}) > 0;
}

TRect TQtTray::Geometry(const TTrayKey& key) const {
  auto it = FIcons.find({key.Window, key.Id});
  if (it == FIcons.end()) return {};
  const QRect g = it->second.Icon->geometry();
  return Bounds(g.x(), g.y(), g.width(), g.height());
}

void TQtTray::Apply(TEntry& entry, const TTrayIconData& icon, bool fresh) {
  QSystemTrayIcon& tray = *entry.Icon;
  if (fresh || !SameIcon(entry.Shown, icon)) tray.setIcon(IconOf(icon));
  if (fresh || entry.Shown.Tip != icon.Tip) tray.setToolTip(QString::fromStdString(icon.Tip));
  tray.setVisible(!icon.Hidden);
  // Every refresh of the record carries the last balloon again; only a new
  // or changed one is shown.
  const bool balloonChanged = fresh || !SameBalloon(entry.Shown, icon);
  if (balloonChanged && icon.BalloonVisible) {
    tray.showMessage(
        QString::fromStdString(icon.BalloonTitle), QString::fromStdString(icon.BalloonText),
        MessageIconOf(icon.BalloonKind),
        icon.BalloonTimeout > 0 ? static_cast<int>(icon.BalloonTimeout) : kDefaultBalloonMs);
  } else if (balloonChanged && entry.Shown.BalloonVisible && tray.geometry().isValid()) {
    // Where Qt draws the balloon itself (an embedded icon, with a place of its
    // own), an empty message takes it down; a notification service would show
    // an empty one instead, and its balloon times out.
    tray.showMessage(QString(), QString());
  }
  entry.Shown = icon;
}

}  // namespace vitrel::qt
