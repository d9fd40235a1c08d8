/*
 * Puts two adjoining screens on the headless desktop and checks what the Win32 calls report about
 * them: system metrics, the work area, the monitor chosen for a window or a point, and
 * enumeration. The fixture installs the layout after the base fixture has reset the desktop, so a
 * test begins with known screens. Most expected rectangles are read back from the same layout
 * table, and one test swaps in another layout halfway through.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

// Two monitors side by side; the primary one on the left with a task bar at its bottom, the
// second one with a task bar on its left.
const std::vector<TScreenInfo> kTwoScreens = {
    {Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true},
    {Rect(1920, 0, 3840, 1200), Rect(1980, 0, 3840, 1200), false},
};

class MonitorTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    desktop.SetScreens(kTwoScreens);
  }
  // Uses EXPECT because gtest's ASSERT macros cannot return from a function that has a result. A
  // failed call is therefore reported, but the caller still gets a rectangle to compare.
  static TRect WorkOf(HMONITOR monitor) {
    MONITORINFO info;
    EXPECT_TRUE(GetMonitorInfoW(monitor, &info));
    return info.rcWork;
  }
};

TEST_F(MonitorTest, SystemMetricsDescribeThePrimaryScreenAndTheWholeDesktop) {
  struct Case {
    int Index, Expected;
  };
  // The virtual desktop is the union of both screens: 0 to 3840 across, and 1200 high because the
  // second screen is the taller. An index that is not known yields 0.
  const Case cases[] = {
      {SM_CXSCREEN, 1920},    {SM_CYSCREEN, 1080},        {SM_CMONITORS, 2},
      {SM_XVIRTUALSCREEN, 0}, {SM_CXVIRTUALSCREEN, 3840}, {SM_CYVIRTUALSCREEN, 1200},
      {SM_CXDOUBLECLK, 4},    {SM_CYDOUBLECLK, 4},        {12345, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.Index), c.Expected) << c.Index;
  // Width and height differ so that swapped axes would show.
  desktop.SetDoubleClickSize({8, 6});
  EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 8);
  EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 6);
}

TEST_F(MonitorTest, TheWorkAreaIsThePrimaryScreensWithoutItsTaskBar) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, Rect(0, 0, 1920, 1040));
  // A missing output buffer fails, and so does the action number 47 even with a valid buffer.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoW(47, 0, &work, 0));
  // The primary screen is the one marked, wherever it lies.
  desktop.SetScreens({kTwoScreens[1], {Rect(-1280, 0, 0, 1024), Rect(-1280, 0, 0, 1000), true}});
  // The primary screen is now second in the list and starts at x = -1280. Its width is 0 - (-1280)
  // = 1280, and the virtual desktop begins at its left edge.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, Rect(-1280, 0, 0, 1000));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
}

TEST_F(MonitorTest, WindowsBelongToTheMonitorHoldingMostOfThem) {
  struct Case {
    const char* Name;
    TRect Window;
    DWORD Flags;
    TRect ExpectedWork;  // empty: no monitor
  };
  // The larger overlap decides. The window at 1800 reaches 2100, with 120 columns on the primary
  // and 180 on the second; the one at 1700 has 220 against 80. The window at 4000 touches no
  // screen, so the flag decides alone.
  const Case cases[] = {
      {"inside the primary", Bounds(100, 100, 300, 200), MONITOR_DEFAULTTONULL,
       kTwoScreens[0].WorkArea},
      {"mostly on the second", Bounds(1800, 100, 300, 200), MONITOR_DEFAULTTONULL,
       kTwoScreens[1].WorkArea},
      {"mostly on the primary", Bounds(1700, 100, 300, 200), MONITOR_DEFAULTTONULL,
       kTwoScreens[0].WorkArea},
      {"off screen, nearest", Bounds(4000, 100, 100, 100), MONITOR_DEFAULTTONEAREST,
       kTwoScreens[1].WorkArea},
      {"off screen, primary", Bounds(4000, 100, 100, 100), MONITOR_DEFAULTTOPRIMARY,
       kTwoScreens[0].WorkArea},
      {"off screen, none", Bounds(4000, 100, 100, 100), MONITOR_DEFAULTTONULL, {}},
      {"above the left screen", Bounds(10, -500, 100, 100), MONITOR_DEFAULTTONEAREST,
       kTwoScreens[0].WorkArea},
  };
  for (const Case& c : cases) {
    HWND wnd = MakeWindow(c.Window, WS_POPUP);
    HMONITOR monitor = MonitorFromWindow(wnd, c.Flags);
    if (c.ExpectedWork.IsEmpty()) {
      EXPECT_EQ(monitor, nullptr) << c.Name;
    } else {
      EXPECT_EQ(WorkOf(monitor), c.ExpectedWork) << c.Name;
    }
    DestroyWindow(wnd);
  }
}

TEST_F(MonitorTest, MonitorInfoNeedsItsSizeAndMarksThePrimary) {
  HMONITOR second = MonitorFromPoint({2000, 10}, MONITOR_DEFAULTTONULL);
  HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, primary);
  MONITORINFO info;
  // The structure fills in its own size: 4 bytes for the size, twice 16 for the rectangles and 4
  // for the flags.
  ASSERT_EQ(info.cbSize, 40u);
  ASSERT_TRUE(GetMonitorInfoW(second, &info));
  EXPECT_EQ(info.rcMonitor, kTwoScreens[1].Bounds);
  EXPECT_EQ(info.dwFlags, 0u);
  ASSERT_TRUE(GetMonitorInfoW(primary, &info));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  MONITORINFOEXW ex;
  ASSERT_TRUE(GetMonitorInfoW(second, &ex));
  EXPECT_EQ(std::u16string(ex.szDevice), u"\\\\.\\DISPLAY2");
  // One byte short of the structure is enough to be refused. The size is put right again below, so
  // that the next failure can come only from the handle.
  info.cbSize = 39;
  EXPECT_FALSE(GetMonitorInfoW(primary, &info));
  info.cbSize = 40;
  EXPECT_FALSE(GetMonitorInfoW(reinterpret_cast<HMONITOR>(uintptr_t{0x55}), &info));
  EXPECT_EQ(MonitorFromPoint({-1, -1}, MONITOR_DEFAULTTONULL), nullptr);
}

TEST_F(MonitorTest, EnumerationVisitsTheMonitorsThatMeetTheClip) {
  // Travels through the LPARAM, because a lambda that becomes a plain callback pointer cannot
  // capture anything.
  struct Visit {
    std::vector<TRect> Areas;
    size_t StopAfter;
  };
  auto proc = [](HMONITOR, HDC, RECT* area, LPARAM data) -> BOOL {
    auto* visit = reinterpret_cast<Visit*>(data);
    visit->Areas.push_back(*area);
    // FALSE ends the enumeration. With StopAfter 1 the first visit gives 1 < 1, so the second
    // screen is not reached; 9 exceeds the number of screens and lets all of them through.
    return visit->Areas.size() < visit->StopAfter;
  };
  struct Case {
    const RECT* Clip;
    size_t StopAfter;
    std::vector<TRect> Expected;
  };
  const RECT across = Rect(1900, 10, 1950, 20);
  const RECT left = Rect(-50, 0, 10, 10);
  // The callback receives the part of the screen inside the clip. The clip from 1900 to 1950 is
  // split at 1920, and the one starting at -50 is cut to begin at 0.
  const Case cases[] = {
      {nullptr, 9, {kTwoScreens[0].Bounds, kTwoScreens[1].Bounds}},
      {nullptr, 1, {kTwoScreens[0].Bounds}},
      {&across, 9, {Rect(1900, 10, 1920, 20), Rect(1920, 10, 1950, 20)}},
      {&left, 9, {Rect(0, 0, 10, 10)}},
  };
  for (const Case& c : cases) {
    Visit visit{{}, c.StopAfter};
    // Success is expected even in the case where the callback stops early.
    ASSERT_TRUE(EnumDisplayMonitors(nullptr, c.Clip, proc, reinterpret_cast<LPARAM>(&visit)));
    EXPECT_EQ(visit.Areas, c.Expected);
  }
}

}  // namespace
}  // namespace vitrel::testing
