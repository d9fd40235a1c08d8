/*
 * Drives a simulated desktop through Win32-style calls and checks what it shows: composed pixels,
 * window state, message delivery, virtual time and recorded file dialogs. The fixture supplies
 * `desktop`, the view from outside the windows, and `log`, the messages the windows received.
 * Input and painting go through the message queue, so a test has to call Pump or run its own
 * GetMessageW loop before it looks at their effects. The loop tests cover what happens when that
 * queue runs dry: time advances, a handler runs, another thread posts, or the wait fails.
 */
#include "platform/framework/Exceptions.h"
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class DesktopTest : public WindowTest {
 protected:
  // `pixel` is premultiplied ARGB and fills the whole window; `constantAlpha` scales it again when
  // composed. The source DC is gone on return, so later screenshots depend on the pushed picture
  // outliving it.
  HWND LayeredAt(TRect bounds, uint32_t pixel, BYTE constantAlpha) {
    HWND wnd = MakeWindow(bounds, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
    SourceDC source(bounds.Width(), bounds.Height(), pixel);
    EXPECT_TRUE(Push(wnd, source, bounds.Width(), bounds.Height(), constantAlpha));
    return wnd;
  }
};

TEST_F(DesktopTest, TheScreenshotComposesWindowsBottomToTop) {
  HWND plain = MakeWindow(Bounds(0, 0, 4, 1));
  Pump();                                          // painted white by the default erase
  LayeredAt(Bounds(1, 0, 3, 1), 0x80800000, 255);  // half-transparent red, premultiplied
  LayeredAt(Bounds(3, 0, 3, 1), 0xFF0000FF, 128);  // opaque blue at half constant alpha
  const auto shot = desktop.Screenshot(0xFF00FF00, Bounds(0, 0, 7, 1));
  struct Case {
    int X;
    uint32_t Expected;
  };
  // Each layer adds its premultiplied colour to what lies below times (255 - alpha) / 255. At x 3
  // blue contributes 128 and keeps 127/255 of FF7F7F: red 127, green 63, blue 63 + 128 = 191,
  // hence 7F3FBF.
  const Case cases[] = {
      {0, 0xFFFFFFFF},  // the ordinary window
      {1, 0xFFFF7F7F},  // red over white at alpha 128
      {3, 0xFF7F3FBF},  // blue at 128 over the red over white
      {5, 0xFF007F80},  // blue at 128 over the green background
      {6, 0xFF00FF00},  // background
  };
  for (const Case& c : cases)
    EXPECT_EQ(shot.Pixel(c.X, 0), c.Expected)
        << "x " << c.X << std::hex << " got " << shot.Pixel(c.X, 0);
  // With the white window hidden, x 0 must fall through to the background colour.
  ShowWindow(plain, SW_HIDE);
  EXPECT_EQ(desktop.Screenshot(0xFF00FF00, Bounds(0, 0, 1, 1)).Pixel(0, 0), 0xFF00FF00u);
}

TEST_F(DesktopTest, AScreenshotOverATransparentBackgroundKeepsStraightAlpha) {
  LayeredAt(Bounds(0, 0, 1, 1), 0x40201008, 255);
  const auto shot = desktop.Screenshot(0x00000000, Bounds(0, 0, 2, 1));
  // Over nothing the result is divided by its alpha of 64: 0x20 * 255 / 64 rounds to 0x80, 0x10 to
  // 0x40 and 0x08 to 0x20.
  EXPECT_EQ(shot.Pixel(0, 0), 0x40804020u);
  EXPECT_EQ(shot.Pixel(1, 0), 0u);
}

TEST_F(DesktopTest, TheScreenshotCoversThePrimaryScreen) {
  desktop.SetScreens({{Rect(-800, 0, 0, 600), Rect(-800, 0, 0, 600), false},
                      {Rect(0, 0, 640, 480), Rect(0, 0, 640, 450), true}});
  // The window straddles both screens, covering x -10 to 9. Only its right half falls in the shot,
  // whose origin is the primary screen's corner and whose height is the full 480, not the 450 of
  // the work area.
  LayeredAt(Bounds(-10, 0, 20, 1), 0xFFFFFFFF, 255);
  const auto shot = desktop.Screenshot(0xFF000000);
  EXPECT_EQ(shot.Width, 640);
  EXPECT_EQ(shot.Height, 480);
  EXPECT_EQ(shot.Pixel(9, 0), 0xFFFFFFFFu);
  EXPECT_EQ(shot.Pixel(10, 0), 0xFF000000u);
}

TEST_F(DesktopTest, ChildWindowsShowInsideTheirParentAndTakeTheirInput) {
  HWND parent = MakeWindow(Bounds(10, 10, 20, 20));
  // Child positions are relative to the parent, so this one starts at screen (25, 15) and would
  // reach x 34, but the parent ends at x 29.
  HWND child = MakeWindow(Bounds(15, 5, 10, 5), WS_CHILD | WS_VISIBLE, 0, parent);
  auto paint = [](HWND wnd, uint32_t color) {
    HDC dc = GetDC(wnd);
    TGPSurface surface;
    ASSERT_TRUE(GetDCSurface(dc, surface));
    for (int y = 0; y < surface.Height; ++y)
      for (int x = 0; x < surface.Width; ++x) std::memcpy(surface.Row(y) + x * 4, &color, 4);
    EXPECT_EQ(ReleaseDC(wnd, dc), 1);
  };
  // The pending default erase has to happen first, or it would paint over the colours below.
  Pump();
  paint(parent, 0xFF000080);
  paint(child, 0xFF800000);
  const auto shot = desktop.Screenshot(0xFF000000, Bounds(0, 0, 40, 40));
  EXPECT_EQ(shot.Pixel(12, 12), 0xFF000080u);
  EXPECT_EQ(shot.Pixel(25, 15), 0xFF800000u);
  EXPECT_EQ(shot.Pixel(29, 19), 0xFF800000u);
  EXPECT_EQ(shot.Pixel(30, 15), 0xFF000000u);  // clipped by the parent
  EXPECT_EQ(WindowFromPoint({26, 16}), child);
  desktop.Click(26, 16);
  // Drops everything logged so far, so that the check sees just what this Pump delivers. Screen
  // (26, 16) arrives as (1, 1) in the child's client area.
  log.clear();
  Pump();
  EXPECT_EQ(Only({WM_LBUTTONDOWN}),
            (std::vector<Received>{{child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1)}}));
}

TEST_F(DesktopTest, WindowStateMirrorsTheWindowManager) {
  HWND wnd = MakeWindow(Bounds(1, 2, 3, 4), WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
  SetWindowTextW(wnd, u"Skin");
  auto state = desktop.Window(wnd);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->Bounds, Bounds(1, 2, 3, 4));
  EXPECT_FALSE(state->Visible);
  EXPECT_TRUE(state->Layered);
  EXPECT_FALSE(state->HasPicture);
  EXPECT_EQ(state->Title, "Skin");
  ShowWindow(wnd, SW_SHOW);
  SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The state is a snapshot, so it is fetched again after the window changes.
  state = desktop.Window(wnd);
  EXPECT_TRUE(state->Visible);
  EXPECT_TRUE(state->Topmost);
  EXPECT_EQ(desktop.Stacking().front(), HandleValue(wnd));
  DestroyWindow(wnd);
  EXPECT_FALSE(desktop.Window(wnd).has_value());
  EXPECT_TRUE(std::find(desktop.Stacking().begin(), desktop.Stacking().end(), HandleValue(wnd)) ==
              desktop.Stacking().end());
}

TEST_F(DesktopTest, IdleAdvanceLetsAMessageLoopRunThroughVirtualTime) {
  HWND wnd = MakeWindow(Bounds(0, 0, 1, 1), WS_POPUP);
  // Static because a timer callback cannot capture; the reset below keeps repeated runs in one
  // process independent.
  static int ticks = 0;
  ticks = 0;
  SetTimer(wnd, 1, 100, [](HWND, UINT, UINT_PTR, DWORD) {
    if (++ticks == 5) PostQuitMessage(9);
  });
  desktop.SetIdleAdvance(true);
  const uint64_t start = desktop.Now();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  EXPECT_EQ(msg.wParam, 9u);
  EXPECT_EQ(ticks, 5);
  // Five periods of 100 pass on the virtual clock, which moves only as far as the timer needs.
  EXPECT_EQ(desktop.Now() - start, 500u);
}

TEST_F(DesktopTest, TheIdleHandlerRunsWhenTheLoopHasNothingToDo) {
  HWND wnd = MakeWindow(Bounds(10, 10, 50, 50), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  SourceDC source(50, 50, 0xFF000000);
  Push(wnd, source, 50, 50);
  int idles = 0;
  // The first idle call queues a click, which gives the loop two more messages; the second ends
  // it. The exact list below also shows that nothing else was queued.
  desktop.SetIdleHandler([&] {
    if (++idles == 1)
      desktop.Click(20, 20);
    else
      PostQuitMessage(0);
  });
  MSG msg;
  std::vector<UINT> got;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) got.push_back(msg.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(idles, 2);
}

TEST_F(DesktopTest, AnotherThreadWakesASleepingLoop) {
  HWND wnd = MakeWindow(Bounds(0, 0, 1, 1), WS_POPUP);
  std::thread poster([wnd] { PostMessageW(wnd, WM_USER + 7, 0, 0); });
  MSG msg;
  // Passes whether the post comes before or during the wait; the filter admits just this message.
  ASSERT_EQ(GetMessageW(&msg, wnd, WM_USER + 7, WM_USER + 7), 1);
  poster.join();
  EXPECT_EQ(msg.message, WM_USER + 7u);
}

TEST_F(DesktopTest, ALoopNobodyDrivesFailsInsteadOfHanging) {
  desktop.SetStallLimit(20);
  MSG msg;
  try {
    GetMessageW(&msg, nullptr, 0, 0);
    ADD_FAILURE() << "GetMessageW returned";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("nothing to wake it"), std::string::npos);
  }
}

TEST_F(DesktopTest, DefaultsAfterReset) {
  // Each setting is moved off its default first, so the checks below can pass only if Reset
  // restores it.
  desktop.SetDoubleClickTime(100);
  desktop.PlaceCursor(5, 6);
  desktop.SetCapabilities(0);
  desktop.Reset();
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{0, 0}));
  EXPECT_EQ(desktop.Capabilities(), wcLayeredWindows | wcMonitors);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work, Rect(0, 0, 1920, 1040));
  EXPECT_EQ(ActiveWidgetset().Name(), "headless");
}

TEST_F(DesktopTest, FileDialogsAreAnsweredByTheScriptAndRecorded) {
  HWND owner = MakeWindow();
  TFileDialogRequest request;
  request.Kind = fdSave;
  request.Title = "Save";
  request.Filters = {{"PNG", "*.png"}};
  struct Case {
    const char* Name;
    headless::Desktop::FileDialogScript Script;
    bool Accepted;
    std::vector<std::string> Files;
  };
  const Case cases[] = {
      {"no script: cancelled", nullptr, false, {}},
      {"the script chooses",
       [](const TFileDialogRequest& r) {
         TFileDialogAnswer a;
         // Acceptance depends on the request, so an accepted answer proves that the title and the
         // owner reached the script. The test never sets Owner itself; RunFileDialog fills it in.
         a.Accepted = r.Title == "Save" && r.Owner != 0;
         a.Files = {"/tmp/x.png"};
         return a;
       },
       true,
       {"/tmp/x.png"}},
      {"the script cancels",
       [](const TFileDialogRequest&) { return TFileDialogAnswer{}; },
       false,
       {}},
  };
  // Counting starts from the current value, and every run must add one, including those cancelled
  // or without a script.
  int32_t count = desktop.LastFileDialog().Count;
  for (const Case& c : cases) {
    desktop.SetFileDialogScript(c.Script);
    const TFileDialogAnswer answer = RunFileDialog(owner, request);
    EXPECT_EQ(answer.Accepted, c.Accepted) << c.Name;
    EXPECT_EQ(answer.Files, c.Files) << c.Name;
    EXPECT_EQ(desktop.LastFileDialog().Count, ++count) << c.Name;
    EXPECT_EQ(desktop.LastFileDialog().Request.Owner, HandleValue(owner)) << c.Name;
    EXPECT_EQ(desktop.LastFileDialog().Request.Kind, fdSave) << c.Name;
  }
  desktop.Reset();
  EXPECT_EQ(desktop.LastFileDialog().Count, 0);
}

}  // namespace
}  // namespace vitrel::testing
