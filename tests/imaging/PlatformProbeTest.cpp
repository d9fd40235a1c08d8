/*
 * Checks which optional platform functions get bound on the headless desktop, and which rectangle
 * GetMonitorWorkArea picks from the monitors it can query. The desktop's capabilities decide what
 * a probe finds, and the results land in shared function pointers. Because both outlive a single
 * test, the fixture resets them before and after each one. Tests set screens and capabilities
 * first, create a window if needed, and only then probe.
 */
#include "imaging/PlatformProbe.h"

#include <gtest/gtest.h>

#include "imaging/MonitorWorkArea.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/Window.h"

namespace vitrel {
namespace {

headless::Desktop& Desktop() {
  return headless::Desktop::Current();
}

// The work area is 40 pixels shorter than the screen at the bottom, so the two answers can be told
// apart.
const TScreenInfo Primary{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true};
// Starts at the right edge of Primary and loses 24 pixels at the top instead, so the four
// rectangles are all different and a wrong pick shows up.
const TScreenInfo Second{Rect(1920, 0, 3200, 1024), Rect(1920, 24, 3200, 1024), false};

class PlatformProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop().Reset();
    // Cleared so that a binding left by an earlier test cannot decide the outcome of this one.
    MonitorFromWindowFunc = nullptr;
    GetMonitorInfoFunc = nullptr;
  }
  void TearDown() override {
    // The windows go before the desktop they were created on is reset.
    for (HWND w : FWindows) DestroyWindow(w);
    Desktop().Reset();
    MonitorFromWindowFunc = nullptr;
    GetMonitorInfoFunc = nullptr;
  }
  // The rectangle holds corners while the call wants a position and a size, hence Width() and
  // Height(). The fixture destroys the window in TearDown, so callers must not.
  HWND Window(const TRect& bounds) {
    HWND w = CreateWindowExW(0, u"TForm", u"", WS_POPUP | WS_VISIBLE, bounds.Left, bounds.Top,
                             bounds.Width(), bounds.Height(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(w, nullptr);
    FWindows.push_back(w);
    return w;
  }

 private:
  std::vector<HWND> FWindows;
};

TEST_F(PlatformProbe, IsWin2KBindsUpdateLayeredWindowEveryTime) {
  // Starting from null proves that the pointer checked below was stored by the probe.
  UpdateLayeredWindow = nullptr;
  EXPECT_TRUE(IsWin2K());
  EXPECT_EQ(UpdateLayeredWindow, &user32::UpdateLayeredWindow);
  EXPECT_TRUE(IsWin2K());
  EXPECT_EQ(UpdateLayeredWindow, &user32::UpdateLayeredWindow);

  // Without layered windows the probe stores what it found: nothing.
  Desktop().SetCapabilities(wcMonitors);
  EXPECT_FALSE(IsWin2K());
  EXPECT_EQ(UpdateLayeredWindow, nullptr);
  Desktop().SetCapabilities(wcLayeredWindows | wcMonitors);
  EXPECT_TRUE(IsWin2K());
}

TEST_F(PlatformProbe, BindMonitorFunctions) {
  EXPECT_TRUE(BindMonitorFunctions());
  EXPECT_EQ(MonitorFromWindowFunc, &MonitorFromWindow);
  EXPECT_EQ(GetMonitorInfoFunc, &GetMonitorInfoW);
  Desktop().SetCapabilities(wcLayeredWindows);
  // A failed bind also clears what the successful one stored, so no stale pointer remains.
  EXPECT_FALSE(BindMonitorFunctions());
  EXPECT_EQ(GetMonitorInfoFunc, nullptr);
}

TEST_F(PlatformProbe, SharedPushParametersStartAsTheHostSetsThem) {
  EXPECT_EQ(FBlend.BlendOp, AC_SRC_OVER);
  EXPECT_EQ(FBlend.BlendFlags, 0);
  EXPECT_EQ(FBlend.SourceConstantAlpha, 255);
  EXPECT_EQ(FBlend.AlphaFormat, AC_SRC_ALPHA);
  EXPECT_EQ(FBmpTopLeft, Point(0, 0));
  EXPECT_EQ(FBmpSize, (SIZE{0, 0}));
}

TEST_F(PlatformProbe, WorkArea) {
  struct Case {
    const char* Name;
    std::vector<TScreenInfo> Screens;
    uint32_t Capabilities;
    TRect WindowBounds;  // empty: no window
    bool WorkArea;
    TRect Want;
  } cases[] = {
      {"one monitor, work area", {Primary}, 3, {}, true, Rect(0, 0, 1920, 1040)},
      {"one monitor, screen", {Primary}, 3, {}, false, Rect(0, 0, 1920, 1080)},
      {"one monitor, any window",
       {Primary},
       3,
       Rect(10, 10, 200, 200),
       true,
       Rect(0, 0, 1920, 1040)},
      {"window on the second monitor",
       {Primary, Second},
       3,
       Rect(2000, 100, 2300, 300),
       true,
       Rect(1920, 24, 3200, 1024)},
      {"second monitor's rectangle",
       {Primary, Second},
       3,
       Rect(2000, 100, 2300, 300),
       false,
       Rect(1920, 0, 3200, 1024)},
      {"window on the primary monitor",
       {Primary, Second},
       3,
       Rect(100, 100, 300, 300),
       true,
       Rect(0, 0, 1920, 1040)},
      {"no monitor queries",
       {Primary, Second},
       wcLayeredWindows,
       Rect(2000, 100, 2300, 300),
       true,
       Rect(0, 0, 1920, 1040)},
      {"no monitor queries, screen",
       {Primary, Second},
       wcLayeredWindows,
       Rect(2000, 100, 2300, 300),
       false,
       Rect(0, 0, 1920, 1080)},
  };
  for (const Case& c : cases) {
    // Repeats the fixture's reset for each row, as capabilities and bindings would otherwise carry
    // over from the row before.
    SetUp();
    Desktop().SetScreens(c.Screens);
    Desktop().SetCapabilities(c.Capabilities);
    // The rows with an empty rectangle pass a null handle, and they have one monitor only.
    HWND wnd = c.WindowBounds.IsEmpty() ? nullptr : Window(c.WindowBounds);
    // In the rows without monitor queries the window at x = 2000 lies on Second, yet the answer is
    // Primary's area.
    EXPECT_EQ(GetMonitorWorkArea(wnd, c.WorkArea), c.Want) << c.Name;
  }
}

TEST_F(PlatformProbe, FailingMonitorQueryAnswersWithThePrimaryArea) {
  Desktop().SetScreens({Primary, Second});
  HWND wnd = Window(Rect(2000, 100, 2300, 300));
  MonitorFromWindowFunc = &MonitorFromWindow;
  // Stands in for a query that fails after writing to its output, so the answer must depend on the
  // return value and not on the structure.
  GetMonitorInfoFunc = [](HMONITOR, MONITORINFO* info) -> BOOL {
    info->rcWork = Rect(-1, -1, -1, -1);  // garbage that must not leak out
    return FALSE;
  };
  EXPECT_EQ(GetMonitorWorkArea(wnd, true), Rect(0, 0, 1920, 1040));
  EXPECT_EQ(GetMonitorWorkArea(wnd, false), Rect(0, 0, 1920, 1080));
}

}  // namespace
}  // namespace vitrel
