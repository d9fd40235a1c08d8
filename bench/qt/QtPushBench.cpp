// A push of an 800 x 600 layered picture on the Qt desktop, end to end (the
// call until the X server has the pixels), against Qt's own path: a translucent
// widget drawing the same premultiplied image. Each path runs alone on the
// screen, at the same place, in repetitions that take turns. Pictures alternate between two of the
// same shape and other colours, as an animation pushes them, one a frame. A push of a 64 x 64
// changed part is timed against a whole push, next to Qt repainting the same part of its widget.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/QtWidgetset.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/Windows.h"

// Xlib last: its macros must not meet Qt's headers.
#include <X11/Xlib.h>

namespace vitrel {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Waits until the X server has handled everything sent so far.
void SyncWithServer() {
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    XSync(x11->display(), 0);
}

// A premultiplied picture with rounded, transparent corners and a soft edge.
std::vector<uint32_t> MakePicture(uint32_t rgb) {
  std::vector<uint32_t> p(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int dx = std::max({0, 60 - x, x - (kWidth - 61)});
      const int dy = std::max({0, 60 - y, y - (kHeight - 61)});
      const int d2 = dx * dx + dy * dy;
      const uint32_t a = d2 > 3600 ? 0 : d2 > 3000 ? 128 : 255;
      const uint32_t r = ((rgb >> 16) & 0xFF) * a / 255, g = ((rgb >> 8) & 0xFF) * a / 255,
                     b = (rgb & 0xFF) * a / 255;
      p[static_cast<size_t>(y) * kWidth + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return p;
}

// Qt's own path: a translucent top-level widget painting an image.
class TAnchorWidget : public QWidget {
 public:
  TAnchorWidget() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  QImage Image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, Image);
  }
};

struct TFixture {
  std::vector<uint32_t> Pictures[2] = {MakePicture(0x3070C0), MakePicture(0xC07030)};
  TAnchorWidget Anchor;
  HWND Layered = nullptr;
  HDC DCs[2] = {};
  std::unique_ptr<TWindowPeer> Peer;
  int FrameMs = 17;  // one refresh of the screen, rounded up

  TFixture() {
    Anchor.setGeometry(0, 0, kWidth, kHeight);
    Anchor.Image = QImage(reinterpret_cast<const uchar*>(Pictures[0].data()), kWidth, kHeight,
                          kWidth * 4, QImage::Format_ARGB32_Premultiplied);
    Anchor.show();
    Layered = CreateWindowExW(WS_EX_LAYERED, u"Bench", u"", WS_POPUP, 0, 0, kWidth, kHeight,
                              nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 2; ++i) {
      DCs[i] = CreateCompatibleDC(nullptr);
      BITMAPINFO info;
      info.bmiHeader.biWidth = kWidth;
      info.bmiHeader.biHeight = -kHeight;
      void* memory = nullptr;
      SelectObject(DCs[i], CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
      std::memcpy(memory, Pictures[i].data(), Pictures[i].size() * 4);
    }
    PushWindowManager(0);
    ShowWindow(Layered, SW_SHOWNOACTIVATE);
    TPeerParams params;
    params.Key = 0x7FFF0001;
    params.Bounds = Bounds(0, 0, kWidth, kHeight);
    params.Layered = true;
    Peer = ActiveWidgetset().CreatePeer(params);
    Peer->SetVisible(true);
    FrameMs = static_cast<int>(
        (qt::TQtWidgetset::FrameInterval(Anchor) + std::chrono::microseconds(999)).count() / 1000);
    for (int i = 0; i < 3; ++i) {
      PushBackend(i & 1);
      PushAnchor(i & 1);
      ActiveWidgetset().WaitForEvents(FrameMs);
    }
    ActiveWidgetset().WaitForEvents(50);
  }

  void PushAnchor(int which, const QRect& changed = QRect(0, 0, kWidth, kHeight)) {
    Anchor.Image = QImage(reinterpret_cast<const uchar*>(Pictures[which].data()), kWidth, kHeight,
                          kWidth * 4, QImage::Format_ARGB32_Premultiplied);
    Anchor.repaint(changed);
    SyncWithServer();
  }
  void PushBackend(int which) {
    Peer->PresentLayered(
        {reinterpret_cast<const uint8_t*>(Pictures[which].data()), kWidth, kHeight, kWidth * 4},
        255);
    SyncWithServer();
  }
  void PushWindowManager(int which, const RECT* changed = nullptr) {
    SIZE size{kWidth, kHeight};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info;
    info.psize = &size;
    info.hdcSrc = DCs[which];
    info.pptSrc = &origin;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = changed;
    user32::UpdateLayeredWindowIndirect(Layered, &info);
    SyncWithServer();
  }
};

TFixture& Fixture() {
  static TFixture* fixture = new TFixture();
  return *fixture;
}

enum TPath { pQt, pQtDamaged, pBackend, pWindowManager, pWindowManagerDamaged };

// A 64 x 64 part in the middle of the window, as a fading button changes.
constexpr RECT kDamage{kWidth / 2 - 32, kHeight / 2 - 32, kWidth / 2 + 32, kHeight / 2 + 32};
const QRect kDamageQt(kDamage.Left, kDamage.Top, kDamage.Width(), kDamage.Height());

// What the backend adds to Qt's path, alone: noting the rows that changed,
// keeping the copy and measuring the visible runs (on a widget never shown).
void OwnWork(benchmark::State& state) {
  TFixture& f = Fixture();
  static qt::TQtWindowWidget* widget =
      new qt::TQtWindowWidget(nullptr, true, nullptr, Qt::Window | Qt::FramelessWindowHint);
  int which = 0;
  for (auto _ : state) {
    which ^= 1;
    const TPixelView view{reinterpret_cast<const uint8_t*>(f.Pictures[which].data()), kWidth,
                          kHeight, kWidth * 4};
    widget->Start(view, 255);
    benchmark::DoNotOptimize(widget->Keep(view));
  }
}

// One path alone on the screen: the others are hidden, so that the X server
// and the compositing manager do the same work for every path.
void Push(benchmark::State& state, TPath path) {
  TFixture& f = Fixture();
  f.Anchor.setVisible(path == pQt || path == pQtDamaged);
  f.Peer->SetVisible(path == pBackend);
  const bool windowManager = path == pWindowManager || path == pWindowManagerDamaged;
  ShowWindow(f.Layered, windowManager ? SW_SHOWNOACTIVATE : SW_HIDE);
  ActiveWidgetset().WaitForEvents(20);
  int which = 0;
  for (auto _ : state) {
    which ^= 1;
    switch (path) {
      case pQt:
        f.PushAnchor(which);
        break;
      case pQtDamaged:
        f.PushAnchor(which, kDamageQt);
        break;
      case pBackend:
        f.PushBackend(which);
        break;
      case pWindowManager:
        f.PushWindowManager(which);
        break;
      case pWindowManagerDamaged:
        f.PushWindowManager(which, &kDamage);
        break;
    }
    state.PauseTiming();
    // A push waits for the next frame of the screen when the last one was
    // presented less than a frame ago: every path idles for a frame between
    // pushes, as an animation's pushes do, so that only the push is timed.
    ActiveWidgetset().WaitForEvents(f.FrameMs);
    state.ResumeTiming();
  }
}

// Medians of the repetitions, for the ratios printed at the end.
class TRecorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Median, MedianCpu;  // per iteration
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
      Median[r.run_name.function_name] = r.GetAdjustedRealTime();
      MedianCpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace
}  // namespace vitrel

int main(int argc, char** argv) {
  using namespace vitrel;
  RegisterQtWidgetset();
  if (!qt::QtDesktopAvailable()) {
    std::printf("bench_qt: no display; run it as scripts/desktop-session.sh run %s\n", argv[0]);
    return 0;
  }
  SelectWidgetset("qt");
  const struct {
    const char* Name;
    TPath Path;
  } paths[] = {{"push800x600/qt", pQt},
               {"push800x600/qt-64x64-changed", pQtDamaged},
               {"push800x600/backend", pBackend},
               {"push800x600/UpdateLayeredWindow", pWindowManager},
               {"push800x600/UpdateLayeredWindow-64x64-changed", pWindowManagerDamaged}};
  // A frame of idling between pushes: a fixed count keeps each repetition near two seconds.
  for (const auto& p : paths)
    benchmark::RegisterBenchmark(p.Name, [path = p.Path](benchmark::State& s) { Push(s, path); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(100)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("push800x600/backend-own-work", OwnWork)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(1.0)
      ->Repetitions(7)
      ->ReportAggregatesOnly(true);
  // Repetitions of the paths take turns, so that all meet the same load.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const auto ratio = [&](const char* name, const char* label, double goal) {
    const auto real = recorder.Median.find(name), cpu = recorder.MedianCpu.find(name);
    const double qtReal = recorder.Median["push800x600/qt"];
    const double qtCpu = recorder.MedianCpu["push800x600/qt"];
    if (real == recorder.Median.end() || qtReal <= 0 || qtCpu <= 0) return;
    const double overhead = (real->second / qtReal - 1) * 100;
    std::printf("%-46s %7.1f %% %9.1f %%", label, overhead, (cpu->second / qtCpu - 1) * 100);
    if (goal > 0) std::printf("   goal < %.0f %%: %s", goal, overhead < goal ? "met" : "NOT MET");
    std::printf("\n");
  };
  std::printf("\noverhead over Qt drawing the image in a translucent widget (medians)\n");
  std::printf("%-46s %9s %11s\n", "", "real time", "process cpu");
  ratio("push800x600/backend", "backend PresentLayered, end to end", 20);
  const double own = recorder.Median["push800x600/backend-own-work"];
  const double qtPath = recorder.Median["push800x600/qt"];
  if (own > 0 && qtPath > 0)
    std::printf("%-46s %7.1f %%   goal < 20 %%: %s\n", "backend's own work", own / qtPath * 100,
                own / qtPath < 0.2 ? "met" : "NOT MET");
  ratio("push800x600/UpdateLayeredWindow", "UpdateLayeredWindow, window manager included", 0);
  const double whole = recorder.Median["push800x600/UpdateLayeredWindow"];
  const double part = recorder.Median["push800x600/UpdateLayeredWindow-64x64-changed"];
  if (whole > 0 && part > 0)
    std::printf("%-46s %7.1f %%   goal < 10 %%: %s\n", "a 64 x 64 changed part of a whole push",
                part / whole * 100, part / whole < 0.1 ? "met" : "NOT MET");
  const double qtPart = recorder.Median["push800x600/qt-64x64-changed"];
  if (qtPath > 0 && qtPart > 0)
    std::printf("%-46s %7.1f %%\n", "the same part of Qt's whole repaint", qtPart / qtPath * 100);
  benchmark::Shutdown();
  return 0;
}
