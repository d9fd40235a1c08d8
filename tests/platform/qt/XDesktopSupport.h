// What the desktop suites share: colours as the X server shows them, the
// output of a desktop tool, screenshots of the root window, and waiting for
// the desktop through a suite's own event pump, and starting on the desktop
// or saying why not.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/QtWidgetset.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::xdesktop {

using Clock = std::chrono::steady_clock;
// How long a check waits for the X server, the compositing manager or the
// tray host: generous, reached only by a failure.
constexpr auto kPatience = std::chrono::seconds(30);

struct Rgb {
  int R = 0, G = 0, B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.R << ", " << c.G << ", " << c.B << ")";
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 2) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
         std::abs(a.B - b.B) <= tolerance;
}

// What a command prints on standard output (its errors are dropped).
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The root window as ImageMagick reads it from the X server.
struct Screenshot {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;  // R, G, B
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * Width + x) * 3;
    return {Pixels[i], Pixels[i + 1], Pixels[i + 2]};
  }
};

// Empty when the screenshot could not be taken.
inline Screenshot TakeScreenshot() {
  const QRect root = QGuiApplication::primaryScreen()->virtualGeometry();
  const std::string path = "/tmp/vitrel-x-shot-" + std::to_string(getpid()) + ".rgb";
  Screenshot shot;
  if (std::system(("import -window root -depth 8 rgb:" + path).c_str()) != 0) return shot;
  std::ifstream file(path, std::ios::binary);
  shot.Pixels.assign(std::istreambuf_iterator<char>(file), {});
  std::remove(path.c_str());
  shot.Width = root.width();
  shot.Height = root.height();
  if (shot.Pixels.size() != static_cast<size_t>(shot.Width) * shot.Height * 3) shot = {};
  return shot;
}

// Pumps until the condition holds, waiting for desktop events in between;
// false when it never does.
inline bool PumpUntil(qt::TQtWidgetset& widgetset, const std::function<void()>& pump,
                      const std::function<bool()>& done) {
  const auto limit = Clock::now() + kPatience;
  for (;;) {
    pump();
    if (done()) return true;
    if (Clock::now() > limit) return false;
    widgetset.WaitForEvents(10);
  }
}

// Screenshots until one satisfies the check (the compositing manager
// repaints on its own time); the last one taken otherwise.
inline Screenshot ShotWhen(qt::TQtWidgetset& widgetset, const std::function<void()>& pump,
                           const std::function<bool(const Screenshot&)>& check) {
  Screenshot shot;
  PumpUntil(widgetset, pump, [&] {
    shot = TakeScreenshot();
    return shot.Width > 0 && check(shot);
  });
  return shot;
}

// Makes the Qt widgetset the active one when an X desktop can be reached:
// that widgetset, or null when there is none.
inline qt::TQtWidgetset* SelectQtDesktop() {
  RegisterQtWidgetset();
  if (!qt::QtDesktopAvailable()) return nullptr;
  SelectWidgetset("qt");
  return dynamic_cast<qt::TQtWidgetset*>(&ActiveWidgetset());
}

// Why a desktop suite skips when SelectQtDesktop found no desktop.
inline std::string NoDesktopReason() {
  const char* display = std::getenv("DISPLAY");
  return std::string("Desktop suite skipped: no X server can be reached (DISPLAY=") +
         (display ? display : "unset") + "); run it under scripts/desktop-session.sh";
}

}  // namespace vitrel::xdesktop
