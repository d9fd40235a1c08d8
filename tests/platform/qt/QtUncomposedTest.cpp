// Layered windows on an X server without a compositing manager: per-pixel
// alpha cannot be shown, the backend says so once, and the picture still shows
// with its transparent pixels cut away. The suite starts a private Xvfb of its
// own (no compositing manager on it) and is skipped where Xvfb cannot start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PrivateXServer.h"
#include "XDesktopSupport.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/widgetset/Diagnostics.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/Windows.h"

namespace vitrel {
namespace {

using xdesktop::Rgb;
using xdesktop::Screenshot;
using xdesktop::TakeScreenshot;

const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0};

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

  // A 100 x 60 layered window of red bands, premultiplied: opaque, 200 and
  // 100 of alpha, then transparent.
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
      for (int px = 0; px < 100; ++px)
        bits[py * 100 + px] = px < 50   ? 0xFFFF0000
                              : px < 70 ? 0xC8C80000
                              : px < 90 ? 0x64640000
                                        : 0;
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

// Without composition the pixels of at least half opacity show in their
// straight colours and the fainter ones are cut away, never drawn dark.
TEST_F(QtUncomposedTest, SaysOnceWhatShowsAndShowsTheHalfOpaquePixelsInTheirOwnColours) {
  EXPECT_FALSE(widgetset->CompositingManagerRunning());
  const Screenshot before = TakeScreenshot();
  ASSERT_GT(before.Width, 0) << "no screenshot of the root window (ImageMagick import)";
  ASSERT_EQ(before.At(150, 100), kWhite);
  HWND first = Layered(100, 100);
  HWND second = Layered(300, 200);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0],
            "no compositing manager runs on this X11 display: layered windows cannot be "
            "translucent; they show their pixels of at least 50% opacity, opaque, and leave out "
            "the fainter ones (soft edges, shadows)");

  // Nothing composes, so what the server shows is there once it has the requests.
  Screenshot shot;
  for (int attempt = 0; attempt < 500; ++attempt) {
    widgetset->WaitForEvents(10);
    shot = TakeScreenshot();
    if (shot.Width > 0 && shot.At(320, 230) == kRed) break;
  }
  ASSERT_GT(shot.Width, 0);
  // Opaque and alpha 200 alike: red, not the dark red of the premultiplied colour.
  for (const TPoint p : {TPoint{100, 100}, TPoint{149, 159}, TPoint{150, 100}, TPoint{169, 159},
                         TPoint{320, 230}, TPoint{360, 230}})
    EXPECT_EQ(shot.At(p.X, p.Y), kRed) << "at " << p.X << ", " << p.Y;
  // Alpha 100 and transparent: cut away, not shown dark.
  for (const TPoint p :
       {TPoint{170, 100}, TPoint{189, 159}, TPoint{199, 130}, TPoint{380, 230}, TPoint{399, 259}})
    EXPECT_EQ(shot.At(p.X, p.Y), before.At(p.X, p.Y)) << "at " << p.X << ", " << p.Y;
  DestroyWindow(first);
  DestroyWindow(second);
  widgetset->WaitForEvents(0);
}

// A push of a changed part: inside it the new pixels of at least half
// opacity show in their straight colours and the rest is cut away; outside it
// the window keeps what it showed, whatever the caller's bitmap holds there.
TEST_F(QtUncomposedTest, APushOfAChangedPartShowsItsStraightColoursAndCutsTheShapeAgain) {
  HWND wnd = Layered(100, 100);
  const Rgb kBlue{0, 0, 255};
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 100;
  info.bmiHeader.biHeight = -60;
  void* memory = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto* bits = static_cast<uint32_t*>(memory);
  // Opaque green outside the part; inside (x 40..80, y 10..30) a transparent
  // hole over the red band and blue of alpha 160 over the faint band.
  for (int py = 0; py < 60; ++py)
    for (int px = 0; px < 100; ++px) {
      const bool inside = px >= 40 && px < 80 && py >= 10 && py < 30;
      bits[py * 100 + px] = !inside ? 0xFF00FF00 : px < 50 ? 0 : px < 70 ? 0xA00000A0 : 0xFF0000FF;
    }
  SIZE size{100, 60};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const RECT part{40, 10, 80, 30};
  UPDATELAYEREDWINDOWINFO push;
  push.psize = &size;
  push.hdcSrc = dc;
  push.pptSrc = &origin;
  push.pblend = &blend;
  push.dwFlags = ULW_ALPHA;
  push.prcDirty = &part;
  const Screenshot before = TakeScreenshot();
  ASSERT_GT(before.Width, 0);
  ASSERT_TRUE(user32::UpdateLayeredWindowIndirect(wnd, &push));
  // Then a part whose colours change and whose shape does not: the red band
  // turns blue at x 0..30, y 40..60, and nothing else is repainted for it.
  for (int py = 40; py < 60; ++py)
    for (int px = 0; px < 30; ++px) bits[py * 100 + px] = 0xFF0000FF;
  const RECT recoloured{0, 40, 30, 60};
  push.prcDirty = &recoloured;
  ASSERT_TRUE(user32::UpdateLayeredWindowIndirect(wnd, &push));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);

  const Rgb white = kWhite;
  const struct {
    TPoint At;  // on the screen
    Rgb Shows;
  } spots[] = {
      {{145, 115}, white},  // the hole in the red band
      {{139, 115}, kRed},   // left of the part
      {{145, 130}, kRed},   // below the part
      {{155, 110}, kBlue},  // alpha 160, straight
      {{175, 125}, kBlue},  // opaque blue over the formerly faint band
      {{185, 120}, white},  // right of the part: the faint band stays cut away
      {{175, 105}, white},  // above the part: likewise
      {{100, 140}, kBlue},  // the recoloured part
      {{129, 159}, kBlue},
      {{130, 150}, kRed},   // right of it
      {{110, 139}, kRed},   // above it
  };
  Screenshot shot;
  for (int attempt = 0; attempt < 500; ++attempt) {
    widgetset->WaitForEvents(10);
    shot = TakeScreenshot();
    bool all = shot.Width > 0;
    for (const auto& spot : spots) all = all && shot.At(spot.At.X, spot.At.Y) == spot.Shows;
    if (all) break;
  }
  ASSERT_GT(shot.Width, 0);
  for (const auto& spot : spots)
    EXPECT_EQ(shot.At(spot.At.X, spot.At.Y), spot.Shows) << "at " << spot.At.X << ", " << spot.At.Y;
  DestroyWindow(wnd);
  widgetset->WaitForEvents(0);
}

}  // namespace
}  // namespace vitrel
