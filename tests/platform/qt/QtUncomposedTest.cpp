// Layered windows on an X server without a compositing manager: per-pixel
// alpha cannot be shown, the backend says so once, and the picture still shows
// with its transparent pixels cut away. The suite starts a private Xvfb of its
// own (no compositing manager on it) and is skipped where Xvfb cannot start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PrivateXServer.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/widgetset/Diagnostics.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/Windows.h"

namespace vitrel {
namespace {

// RGB pixels of the root window.
std::vector<uint8_t> Screenshot(const std::string& display) {
  const std::string path = "/tmp/vitrel-qt-uncomposed-" + std::to_string(getpid()) + ".rgb";
  const std::string command =
      "DISPLAY=" + display + " import -window root -depth 8 rgb:" + path + " 2>/dev/null";
  std::vector<uint8_t> pixels;
  if (std::system(command.c_str()) != 0) return pixels;
  std::ifstream file(path, std::ios::binary);
  pixels.assign(std::istreambuf_iterator<char>(file), {});
  std::remove(path.c_str());
  if (pixels.size() != static_cast<size_t>(kRootWidth) * kRootHeight * 3) pixels.clear();
  return pixels;
}

uint32_t RgbAt(const std::vector<uint8_t>& shot, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * kRootWidth + x) * 3;
  return (uint32_t(shot[i]) << 16) | (uint32_t(shot[i + 1]) << 8) | shot[i + 2];
}

class QtUncomposedTest : public ::testing::Test {
 protected:
  static inline TPrivateXServer* server = nullptr;
  static inline qt::TQtWidgetset* widgetset = nullptr;
  static inline std::vector<std::string> diagnostics;

  static void SetUpTestSuite() {
    server = new TPrivateXServer(kRootWidth, kRootHeight);
    if (!server->Start()) return;
    setenv("DISPLAY", server->DisplayName.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    SetDiagnosticHandler([](const std::string& text) { diagnostics.push_back(text); });
    RegisterQtWidgetset();
    SelectWidgetset("qt");
    widgetset = dynamic_cast<qt::TQtWidgetset*>(&ActiveWidgetset());
  }
  static void TearDownTestSuite() {
    delete server;  // the X connection goes with the process
    server = nullptr;
  }

  void SetUp() override {
    if (!widgetset) GTEST_SKIP() << "Uncomposed desktop suite skipped: Xvfb cannot start here";
  }

  // A 100 x 60 layered window: the left half opaque red, the rest transparent.
  HWND Layered(int x, int y) {
    HWND wnd = CreateWindowExW(WS_EX_LAYERED, u"Uncomposed", u"", WS_POPUP, x, y, 100, 60, nullptr,
                               nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    info.bmiHeader.biWidth = 100;
    info.bmiHeader.biHeight = -60;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto* bits = static_cast<uint32_t*>(memory);
    for (int py = 0; py < 60; ++py)
      for (int px = 0; px < 100; ++px) bits[py * 100 + px] = px < 50 ? 0xFFFF0000 : 0;
    SIZE size{100, 60};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(user32::UpdateLayeredWindow(wnd, nullptr, nullptr, &size, dc, &origin, 0, &blend,
                                            ULW_ALPHA));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    return wnd;
  }
};

TEST_F(QtUncomposedTest, SaysOnceThatAlphaCannotShowAndShowsTheOpaquePixelsOnly) {
  EXPECT_FALSE(widgetset->CompositingManagerRunning());
  const std::vector<uint8_t> before = Screenshot(server->DisplayName);
  ASSERT_FALSE(before.empty()) << "no screenshot of the root window (ImageMagick import)";
  ASSERT_EQ(RgbAt(before, 150, 100), 0xFFFFFFu);
  HWND first = Layered(100, 100);
  HWND second = Layered(300, 200);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0],
            "no compositing manager runs on this X11 display: layered windows show their opaque "
            "pixels only");

  // Nothing composes, so what the server shows is there once it has the requests.
  std::vector<uint8_t> shot;
  for (int attempt = 0; attempt < 500; ++attempt) {
    widgetset->WaitForEvents(10);
    shot = Screenshot(server->DisplayName);
    if (!shot.empty() && RgbAt(shot, 320, 230) == 0xFF0000u) break;
  }
  ASSERT_FALSE(shot.empty());
  for (const TPoint p : {TPoint{100, 100}, TPoint{149, 159}, TPoint{320, 230}})
    EXPECT_EQ(RgbAt(shot, p.X, p.Y), 0xFF0000u) << "at " << p.X << ", " << p.Y;
  // The transparent halves are cut away, not shown black.
  for (const TPoint p : {TPoint{150, 100}, TPoint{199, 159}, TPoint{360, 230}})
    EXPECT_EQ(RgbAt(shot, p.X, p.Y), RgbAt(before, p.X, p.Y)) << "at " << p.X << ", " << p.Y;
  DestroyWindow(first);
  DestroyWindow(second);
  widgetset->WaitForEvents(0);
}

}  // namespace
}  // namespace vitrel
