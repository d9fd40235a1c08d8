/*
 * Checks the emulated window calls: creation and destruction, position and size, stacking, stored
 * data, utility windows and painting. Most tests change a window through the Win32 interface and
 * compare three views of the result: the messages its procedure received, what the Win32 getters
 * return and what the headless desktop holds. Tests with a case table often reuse one window, so a
 * case starts from the state its predecessor left.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class WindowLifeTest : public WindowTest {};

TEST_F(WindowLifeTest, DestroySendsDestroyThenNcDestroyParentBeforeChildren) {
  HWND parent = MakeWindow(Bounds(0, 0, 100, 100), WS_POPUP);
  HWND child = MakeWindow(Bounds(10, 10, 20, 20), WS_CHILD, 0, parent);
  HWND owned = MakeWindow(Bounds(0, 0, 10, 10), WS_POPUP, 0, parent);
  log.clear();
  ASSERT_TRUE(DestroyWindow(parent));
  // The owned window goes completely before its owner gets the first message. The child, in
  // contrast, goes between the two messages of its parent, so a parent can still reach its
  // children in WM_DESTROY but not in WM_NCDESTROY.
  EXPECT_EQ(Only({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<Received>{{owned, WM_DESTROY, 0, 0},
                                   {owned, WM_NCDESTROY, 0, 0},
                                   {parent, WM_DESTROY, 0, 0},
                                   {child, WM_DESTROY, 0, 0},
                                   {child, WM_NCDESTROY, 0, 0},
                                   {parent, WM_NCDESTROY, 0, 0}}));
  for (HWND wnd : {parent, child, owned}) EXPECT_FALSE(IsWindow(wnd));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_FALSE(headless::Desktop::Current().Window(parent).has_value());
}

TEST_F(WindowLifeTest, TheWindowIsStillValidWhileItReceivesItsDestroyMessages) {
  HWND wnd = MakeWindow(Bounds(0, 0, 10, 10), WS_POPUP);
  std::vector<bool> valid;
  // Takes the place of the logging method, so it has to pass messages on to DefWindowProcW itself.
  SetWindowMethod(wnd, [&, wnd](TMessage& m) {
    if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) valid.push_back(IsWindow(wnd));
    m.Result = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam);
  });
  DestroyWindow(wnd);
  EXPECT_EQ(valid, (std::vector<bool>{true, true}));
}

TEST_F(WindowLifeTest, HandlesAreNeverHandedOutTwice) {
  HWND first = MakeWindow();
  DestroyWindow(first);
  HWND second = MakeWindow();
  // Since the number is not used again, a stale handle cannot silently refer to a newer window.
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(WindowLifeTest, CloseDestroysThroughDefaultHandling) {
  HWND wnd = MakeWindow();
  // Only queues the request. Pumping delivers WM_SYSCOMMAND, whose default handling leads to
  // WM_CLOSE, whose default handling in turn destroys the window.
  desktop.RequestClose(wnd);
  Pump();
  EXPECT_EQ(Numbers({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(wnd));
}

class WindowPosTest : public WindowTest {};

// Positions are packed as signed 16-bit halves; negative coordinates must survive.
TEST_F(WindowPosTest, PositionChangeBecomesMoveWithPackedSignedClientOrigin) {
  struct Case {
    int X, Y;
  };
  // The last but one pair holds both limits of a signed 16-bit value. Neighbouring entries must
  // differ, and the first must differ from the starting position, because an unchanged position
  // sends no messages.
  const Case cases[] = {{0, 0}, {-1, -1}, {-1920, 40}, {300, -200}, {32767, -32768}, {1, 2}};
  HWND wnd = MakeWindow(Bounds(5, 5, 50, 40), WS_POPUP);
  for (const Case& c : cases) {
    log.clear();
    ASSERT_TRUE(SetWindowPos(wnd, nullptr, c.X, c.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    const auto got = Only({WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    // SWP_NOSIZE makes the zero width and height irrelevant, so no WM_SIZE may follow.
    ASSERT_EQ(got.size(), 2u) << c.X << "," << c.Y;
    EXPECT_EQ(got[0].Msg, WM_WINDOWPOSCHANGED);
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(got[0].LParam);
    (void)pos;  // only valid during the call
    EXPECT_EQ(got[1].Msg, WM_MOVE);
    // For -1 the packed half is 0xFFFF. The signed macro gives back -1, while LOWORD gives 65535,
    // which is why the expected value is cast to WORD below.
    EXPECT_EQ(GET_X_LPARAM(got[1].LParam), c.X);
    EXPECT_EQ(GET_Y_LPARAM(got[1].LParam), c.Y);
    EXPECT_EQ(LOWORD(got[1].LParam), static_cast<WORD>(c.X));
    EXPECT_EQ(HIWORD(got[1].LParam), static_cast<WORD>(c.Y));
  }
}

TEST_F(WindowPosTest, EveryPathThatChangesBoundsSendsPositionChangedOnce) {
  HWND wnd = MakeWindow(Bounds(10, 20, 30, 40), WS_POPUP);
  struct Case {
    const char* Name;
    std::function<void()> Change;
    std::vector<UINT> Expected;
    TRect Result;
  };
  // The order matters: each result is the starting point of the next case, and "no change" depends
  // on the bounds set just before it. WM_MOVE and WM_SIZE appear only for the part that really
  // changed, always after the position message.
  const Case cases[] = {
      {"SetWindowPos move",
       [&] { SetWindowPos(wnd, nullptr, 11, 21, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       {WM_WINDOWPOSCHANGED, WM_MOVE},
       Bounds(11, 21, 30, 40)},
      {"SetWindowPos size",
       [&] { SetWindowPos(wnd, nullptr, 0, 0, 31, 41, SWP_NOMOVE | SWP_NOZORDER); },
       {WM_WINDOWPOSCHANGED, WM_SIZE},
       Bounds(11, 21, 31, 41)},
      {"MoveWindow both",
       [&] { MoveWindow(wnd, -5, -6, 7, 8, TRUE); },
       {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE},
       Bounds(-5, -6, 7, 8)},
      {"no change", [&] { MoveWindow(wnd, -5, -6, 7, 8, TRUE); }, {}, Bounds(-5, -6, 7, 8)},
      {"desktop move",
       [&] { desktop.MoveWindowTo(wnd, Bounds(100, 200, 7, 8)); },
       {WM_WINDOWPOSCHANGED, WM_MOVE},
       Bounds(100, 200, 7, 8)},
  };
  for (const Case& c : cases) {
    log.clear();
    c.Change();
    EXPECT_EQ(Numbers({WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), c.Expected) << c.Name;
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r, c.Result) << c.Name;
    // The desktop keeps its own record of the bounds, which must not drift from what GetWindowRect
    // says.
    EXPECT_EQ(desktop.Window(wnd)->Bounds, c.Result) << c.Name;
  }
  log.clear();
  MoveWindow(wnd, 1, 2, 3, 4, TRUE);
  auto sizes = Only({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].WParam, SIZE_RESTORED);
  // Width and height are packed into the low and the high half.
  EXPECT_EQ(sizes[0].LParam, MAKELPARAM(3, 4));
}

TEST_F(WindowPosTest, ClientAndScreenCoordinatesFollowTheWindowAndItsParent) {
  HWND top = MakeWindow(Bounds(-100, 50, 300, 300), WS_POPUP);
  HWND child = MakeWindow(Bounds(10, 20, 50, 50), WS_CHILD, 0, top);
  POINT p{0, 0};
  // The child's position is relative to its parent: -100 + 10 = -90 and 50 + 20 = 70. Converting
  // back with the parent gives the child's offset again.
  ClientToScreen(child, &p);
  EXPECT_EQ(p, (POINT{-90, 70}));
  ScreenToClient(top, &p);
  EXPECT_EQ(p, (POINT{10, 20}));
  RECT client;
  GetClientRect(child, &client);
  EXPECT_EQ(client, Rect(0, 0, 50, 50));
  RECT screen;
  // Gives screen coordinates for a child too, although it was created with parent coordinates.
  GetWindowRect(child, &screen);
  EXPECT_EQ(screen, Bounds(-90, 70, 50, 50));
}

TEST_F(WindowPosTest, ShowWindowCommandsChangeVisibilityAndState) {
  HWND wnd = MakeWindow(Bounds(10, 10, 100, 100), WS_POPUP);
  struct Case {
    int Command;
    bool WasVisible, Visible, Iconic;
  };
  // ShowWindow returns whether the window was visible before the call, so each WasVisible repeats
  // the Visible of the row above. A minimized window still counts as visible, and hiding it twice
  // reports FALSE the second time.
  const Case cases[] = {
      {SW_SHOW, false, true, false},      {SW_HIDE, true, false, false},
      {SW_SHOWNA, false, true, false},    {SW_MINIMIZE, true, true, true},
      {SW_RESTORE, true, true, false},    {SW_SHOWMINIMIZED, true, true, true},
      {SW_SHOWNORMAL, true, true, false}, {SW_HIDE, true, false, false},
      {SW_HIDE, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowWindow(wnd, c.Command) != FALSE, c.WasVisible) << c.Command;
    EXPECT_EQ(IsWindowVisible(wnd) != FALSE, c.Visible) << c.Command;
    EXPECT_EQ(IsIconic(wnd) != FALSE, c.Iconic) << c.Command;
    EXPECT_EQ(desktop.Window(wnd)->Visible, c.Visible) << c.Command;
    EXPECT_EQ(desktop.Window(wnd)->Minimized, c.Iconic) << c.Command;
  }
}

TEST_F(WindowPosTest, MinimizeAndRestoreReportTheirSizeKind) {
  HWND wnd = MakeWindow(Bounds(10, 10, 100, 80));
  log.clear();
  ShowWindow(wnd, SW_MINIMIZE);
  ShowWindow(wnd, SW_RESTORE);
  ShowWindow(wnd, SW_MAXIMIZE);
  const auto sizes = Only({WM_SIZE});
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0].WParam, SIZE_MINIMIZED);
  EXPECT_EQ(sizes[1].WParam, SIZE_RESTORED);
  EXPECT_EQ(sizes[1].LParam, MAKELPARAM(100, 80));
  EXPECT_EQ(sizes[2].WParam, SIZE_MAXIMIZED);
  // Maximizing fills the primary work area of the freshly reset desktop, not the full screen.
  EXPECT_EQ(sizes[2].LParam, MAKELPARAM(1920, 1040));  // the work area
  ShowWindow(wnd, SW_RESTORE);
  RECT r;
  GetWindowRect(wnd, &r);
  // The bounds from before must have been kept while the window was minimized and maximized.
  EXPECT_EQ(r, Bounds(10, 10, 100, 80));
}

TEST_F(WindowPosTest, StackingKeepsTopmostWindowsAboveTheOthers) {
  HWND a = MakeWindow();
  HWND b = MakeWindow();
  HWND c = MakeWindow();
  // Lists the three test windows from top to bottom and leaves out whatever else the desktop may
  // hold.
  auto order = [&] {
    std::vector<HWND> got;
    for (TPeerKey key : desktop.Stacking())
      for (HWND w : {a, b, c})
        if (HandleValue(w) == key) got.push_back(w);
    return got;
  };
  // A new window is placed on top of the earlier ones.
  EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  EXPECT_TRUE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  BringWindowToTop(b);  // stays below the topmost window
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  // Puts the window at the top of the ordinary ones. The order looks the same as before, so the
  // style bit checked below is what shows the change.
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  EXPECT_FALSE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The second argument names the window to go beneath, so a moves from above c to just below it.
  SetWindowPos(a, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
  log.clear();
  SetWindowPos(a, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // already there
  EXPECT_TRUE(Only({WM_WINDOWPOSCHANGED}).empty());
}

class WindowDataTest : public WindowTest {};

TEST_F(WindowDataTest, StylesUserDataAndTextRoundTrip) {
  HWND wnd = MakeWindow(Bounds(0, 0, 10, 10), WS_POPUP | WS_VISIBLE | WS_CAPTION);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE | WS_CAPTION);
  // Returns the former style. The new one lacks both WS_CAPTION and WS_VISIBLE, but only the
  // caption disappears.
  const LONG old = SetWindowLongW(wnd, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  EXPECT_EQ(static_cast<DWORD>(old), WS_POPUP | WS_VISIBLE | WS_CAPTION);
  // Visibility only changes through ShowWindow.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  // Adds the bit to the present value, since the call replaces the whole extended style.
  SetWindowLongW(wnd, GWL_EXSTYLE,
                 GetWindowLongW(wnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  EXPECT_TRUE(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(desktop.Window(wnd)->Layered);
  // Needs more than 32 bits, so a value cut down to a LONG on the way would be noticed.
  SetWindowLongPtrW(wnd, GWL_USERDATA, 0x1234567890);
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_USERDATA), 0x1234567890);
  ASSERT_TRUE(SetWindowTextW(wnd, u"Vitrel \u00e9"));
  WCHAR text[5];
  // A buffer of five units takes four characters and the terminator; the terminator is not counted
  // in the result. The full length is 8, and the title is one byte longer in UTF-8.
  EXPECT_EQ(GetWindowTextW(wnd, text, 5), 4);
  EXPECT_EQ(std::u16string(text), u"Vitr");
  EXPECT_EQ(GetWindowTextLengthW(wnd), 8);
  EXPECT_EQ(desktop.Window(wnd)->Title, "Vitrel \xc3\xa9");
  EXPECT_EQ(GetWindowLongW(HandleFromValue(0x999999), GWL_STYLE), 0);
}

TEST_F(WindowDataTest, UtilityWindowsRouteToTheirMethodAndAreNeverShown) {
  std::vector<UINT> got;
  HWND utility = AllocateHWnd([&](TMessage& m) {
    got.push_back(m.Msg);
    // The Result set here is what SendMessageW returns. The sent message arrives at once, the
    // posted one only with the pump.
    m.Result = m.Msg == WM_USER ? 42 : 0;
  });
  ASSERT_TRUE(IsWindow(utility));
  EXPECT_EQ(SendMessageW(utility, WM_USER, 0, 0), 42);
  PostMessageW(utility, WM_USER + 1, 0, 0);
  Pump();
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_USER + 1}));
  // Such a window accepts the command but stays invisible.
  ShowWindow(utility, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(utility));
  EXPECT_EQ(desktop.Window(utility)->Kind, pkUtility);
  DeallocateHWnd(utility);
  EXPECT_FALSE(IsWindow(utility));
}

TEST_F(WindowDataTest, PaintingShowsTheBackBufferOpaque) {
  HWND wnd = MakeWindow(Bounds(10, 10, 4, 3));
  SetWindowMethod(wnd, [wnd](TMessage& m) {
    if (m.Msg != WM_PAINT) {
      m.Result = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam);
      return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(wnd, &paint);
    TGPSurface surface;
    ASSERT_TRUE(GetDCSurface(dc, surface));
    for (int y = 0; y < surface.Height; ++y)
      for (int x = 0; x < surface.Width; ++x) {
        uint8_t* p = surface.Row(y) + x * 4;
        // The bytes lie in the order blue, green, red, alpha, so this pixel reads 0xFF102030 in
        // the screenshot.
        p[0] = 0x30, p[1] = 0x20, p[2] = 0x10, p[3] = 0xFF;
      }
    EndPaint(wnd, &paint);
  });
  InvalidateRect(wnd, nullptr, TRUE);
  Pump();
  RECT update;
  // BeginPaint has validated the area, so nothing is left to paint. Otherwise WM_PAINT would keep
  // coming.
  EXPECT_FALSE(GetUpdateRect(wnd, &update, FALSE));
  // The picture starts one column left of the window and ends one column right of it. Columns 0
  // and 5 therefore show the background, and 1 to 4 the window.
  const auto shot = desktop.Screenshot(0xFF000000, Bounds(9, 10, 6, 3));
  EXPECT_EQ(shot.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(shot.Pixel(1, 0), 0xFF102030u);
  EXPECT_EQ(shot.Pixel(4, 2), 0xFF102030u);
  EXPECT_EQ(shot.Pixel(5, 2), 0xFF000000u);
}

}  // namespace
}  // namespace vitrel::testing
