// The demo skin's tray icon on the path current desktops use: a
// StatusNotifier item registered with the watcher of a private session bus
// and shown by a StatusNotifier host (gtk-sni-tray-standalone), its tip,
// restoring the skin by a double click on the icon, balloons sent as typed
// notifications to a notification daemon (dunst), and the host restarting.
// Run by scripts/desktop-session.sh in a session of kind freedesktop.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSkin.h"
#include "host/TrayIcon.h"
#include "platform/graphics/IconHandle.h"
#include "platform/graphics/canvas/Icon.h"

namespace vitrel {
namespace {

using namespace session;

constexpr Rgb kOrange{255, 128, 0};

std::string Bus(const std::string& arguments) {
  return Output("dbus-send --session --print-reply " + arguments);
}

std::string WatcherItems() {
  return Bus(
      "--dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher "
      "org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "
      "string:RegisteredStatusNotifierItems");
}

// The tray bar of the StatusNotifier host, a dock at the bottom.
TRect TrayBar() {
  // The widest window of the host's name: its group leader is another one.
  std::istringstream tree(Output("xwininfo -root -tree"));
  TRect widest;
  for (std::string line; std::getline(tree, line);) {
    if (line.find("\"gtk-sni-tray-standalone\": (") == std::string::npos) continue;
    int w = 0, h = 0, x = 0, y = 0, ax = 0, ay = 0;
    const auto at = line.find(")  ");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at + 3, "%dx%d+%d+%d +%d+%d", &w, &h, &x, &y, &ax, &ay) != 6)
      continue;
    if (w > widest.Width()) widest = Bounds(ax, ay, w, h);
  }
  return widest;
}

// Where the tray bar shows the orange icon; (-1, -1) while it does not.
TPoint IconOnScreen(const Screenshot& shot) {
  const TRect bar = TrayBar();
  if (bar.IsEmpty() || shot.Width == 0) return {-1, -1};
  for (int y = bar.Top; y < bar.Bottom && y < shot.Height; ++y)
    for (int x = bar.Left; x < bar.Right && x < shot.Width; ++x)
      if (Near(shot.At(x, y), kOrange, 8)) return {x, y};
  return {-1, -1};
}

// dbus-monitor writing the notifications sent on the bus to a file.
class NotifyMonitor {
 public:
  NotifyMonitor() : FPath("/tmp/vitrel-notify-" + std::to_string(getpid()) + ".txt") {
    FPid = fork();
    if (FPid == 0) {
      if (FILE* out = std::fopen(FPath.c_str(), "w")) dup2(fileno(out), 1);
      execlp("dbus-monitor", "dbus-monitor", "--session",
             "interface='org.freedesktop.Notifications',member='Notify'",
             static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~NotifyMonitor() {
    if (FPid > 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
    std::remove(FPath.c_str());
  }
  std::string Seen() const {
    std::ifstream in(FPath);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

 private:
  std::string FPath;
  pid_t FPid = -1;
};

class QtFreedesktopTrayTest : public DemoSkin {
 protected:
  void SetUp() override {
    if (Env("VITREL_DESKTOP_KIND") != "freedesktop")
      GTEST_SKIP() << "runs in a session of kind freedesktop "
                      "(scripts/desktop-session.sh run --kind freedesktop)";
    DemoSkin::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<uint8_t> orange(16 * 16 * 4);
    for (size_t i = 0; i < orange.size(); i += 4) {
      orange[i] = 0;
      orange[i + 1] = 128;
      orange[i + 2] = 255;
      orange[i + 3] = 255;
    }
    icon.SetHandle(CreateIconFromPixels(16, 16, orange.data()));
    host->SetIcon(&icon);
    host->SetHint("Vitrel on the freedesktop tray");
  }

  // Minimised to the tray, the icon registered and drawn by the host.
  TPoint ToTray() {
    host->MinimizeToTray();
    TPoint at{-1, -1};
    EXPECT_TRUE(PumpUntil([&] {
      if (WatcherItems().find("string \"") == std::string::npos) return false;
      at = IconOnScreen(TakeScreenshot());
      return at.X >= 0;
    })) << "the icon was not shown by the StatusNotifier host: "
        << WatcherItems();
    return at;
  }

  TIcon icon;
};

TEST_F(QtFreedesktopTrayTest, TheIconAndItsTipReachTheStatusNotifierHost) {
  EXPECT_TRUE(widgetset->HasNotificationArea());
  ToTray();
  EXPECT_FALSE(IsWindowVisible(wnd));
  // The item's tip, as the host reads it from the item on the bus.
  const std::string items = WatcherItems();
  const auto quote = items.find("string \"") + 8;
  const std::string item = items.substr(quote, items.find('"', quote) - quote);
  const auto slash = item.find('/');
  const std::string service = item.substr(0, slash);
  const std::string path = slash == std::string::npos ? "/StatusNotifierItem" : item.substr(slash);
  // The item lives in this process: it answers while the loop turns.
  auto reply = std::async(std::launch::async, [&] {
    return Bus("--dest=" + service + " " + path +
               " org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "
               "string:ToolTip");
  });
  ASSERT_TRUE(PumpUntil(
      [&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  const std::string tip = reply.get();
  EXPECT_NE(tip.find("Vitrel on the freedesktop tray"), std::string::npos)
      << "the item " << service << path << " answers: " << tip;
}

TEST_F(QtFreedesktopTrayTest, ADoubleClickOnTheIconRestoresTheSkin) {
  const TPoint at = ToTray();
  ASSERT_GE(at.X, 0);
  ASSERT_EQ(host->LayerState(), lsTray);
  // One click only activates: the skin stays in the tray.
  MoveTo({at.X + 2, at.Y + 2});
  Pointer("click 1");
  for (int i = 0; i < 20; ++i) Pump();
  EXPECT_EQ(host->LayerState(), lsTray);
  Pointer("sleep 1 click --repeat 2 --delay 80 1");
  EXPECT_TRUE(PumpUntil([&] { return host->LayerState() == lsNormal && IsWindowVisible(wnd); }))
      << "a double click on the icon did not restore the skin";
  EXPECT_TRUE(PumpUntil([&] { return WatcherItems().find("string \"") == std::string::npos; }))
      << "the icon stayed: " << WatcherItems();
}

TEST_F(QtFreedesktopTrayTest, BalloonsAreNotificationsOfTheirKind) {
  ToTray();
  NotifyMonitor monitor;
  ASSERT_TRUE(PumpUntil([&] {
    return monitor.Seen().find("signal") != std::string::npos || !monitor.Seen().empty();
  }));
  struct Case {
    TBalloonHintIcon Kind;
    const char* Title;
    const char* IconName;  // the standard icon the notification names
  };
  const Case cases[] = {
      {bitInfo, "An info balloon", "dialog-information"},
      {bitWarning, "A warning balloon", "dialog-warning"},
      {bitError, "An error balloon", "dialog-error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Title);
    EXPECT_TRUE(host->ShowBalloonHint(c.Title, std::string("Text of ") + c.Title, c.Kind));
    std::string call;
    EXPECT_TRUE(PumpUntil([&] {
      const std::string seen = monitor.Seen();
      const auto at = seen.find(std::string("string \"") + c.Title + "\"");
      if (at == std::string::npos) return false;
      call = seen.substr(seen.rfind("method call", at));
      return true;
    })) << "no notification was sent: "
        << monitor.Seen();
    EXPECT_NE(call.find(std::string("string \"") + c.IconName + "\""), std::string::npos) << call;
    EXPECT_NE(call.find(std::string("string \"Text of ") + c.Title + "\""), std::string::npos)
        << call;
    // The daemon took it.
    EXPECT_TRUE(PumpUntil([&] {
      return Output("dunstctl history").find(c.Title) != std::string::npos ||
             Output("dunstctl count displayed") != "0\n";
    }));
  }
}

TEST_F(QtFreedesktopTrayTest, TheHostRestartingGetsTheIconBackThroughTaskbarCreated) {
  ToTray();
  UINT broadcasts = 0;
  const UINT created = RegisterWindowMessageW(u"TaskbarCreated");
  HWND listener = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == created) ++broadcasts;
  });
  ASSERT_EQ(
      std::system(("bash " + Env("VITREL_SOURCE_DIR") + "/scripts/desktop-session.sh restart " +
                   Env("VITREL_DESKTOP_STATE") + " tray")
                      .c_str()),
      0);
  EXPECT_TRUE(PumpUntil([&] {
    return broadcasts > 0 && WatcherItems().find("string \"") != std::string::npos &&
           IconOnScreen(TakeScreenshot()).X >= 0;
  })) << broadcasts
      << " TaskbarCreated broadcasts; registered: " << WatcherItems();
  EXPECT_EQ(broadcasts, 1u);
  DeallocateHWnd(listener);
}

}  // namespace
}  // namespace vitrel
