/*
 * Drives a simulated desktop with scripted mouse input and checks which window gets which message,
 * with which key flags and coordinates. A test queues input through desktop, calls Pump to deliver
 * it, and reads the result from log through Buttons, Only or Numbers. Input waits in the queue
 * until Pump, so clearing log just before Pump discards earlier traffic without losing the input
 * under test. Tests move the clock with Advance, so timing limits can be hit to the millisecond.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class InputTest : public WindowTest {
 protected:
  std::vector<Received> Buttons() const {
    return Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                 WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK});
  }
};

TEST_F(InputTest, DoubleClicksComeFromPressTimingAndDistance) {
  struct Case {
    const char* Name;
    uint32_t DoubleClickTime;
    uint64_t Delay;
    int Dx, Dy;
    TMouseButton Second;
    UINT Expected;  // what the second press becomes
  };
  const Case cases[] = {
      {"same point at once", 500, 0, 0, 0, mbLeft, WM_LBUTTONDBLCLK},
      {"at the time limit", 500, 500, 0, 0, mbLeft, WM_LBUTTONDBLCLK},
      {"one millisecond late", 500, 501, 0, 0, mbLeft, WM_LBUTTONDOWN},
      {"shorter setting", 200, 201, 0, 0, mbLeft, WM_LBUTTONDOWN},
      {"two pixels right", 500, 10, 2, 0, mbLeft, WM_LBUTTONDBLCLK},
      {"three pixels right", 500, 10, 3, 0, mbLeft, WM_LBUTTONDOWN},
      {"two pixels up", 500, 10, 0, -2, mbLeft, WM_LBUTTONDBLCLK},
      {"three pixels up", 500, 10, 0, -3, mbLeft, WM_LBUTTONDOWN},
      {"other button", 500, 10, 0, 0, mbRight, WM_RBUTTONDOWN},
      {"middle after left", 500, 10, 1, 1, mbMiddle, WM_MBUTTONDOWN},
  };
  HWND wnd = MakeWindow(Bounds(100, 100, 200, 150), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  SourceDC source(200, 150, 0xFF000000);
  // A layered window is hit through its picture, so an opaque one has to be pushed before the
  // clicks.
  ASSERT_TRUE(Push(wnd, source, 200, 150));
  for (const Case& c : cases) {
    desktop.SetDoubleClickTime(c.DoubleClickTime);
    desktop.Advance(10000);  // no sequence carries over from the case before
    desktop.Click(150, 150);
    desktop.Advance(c.Delay);
    // Limits are inclusive: a delay of 500 with a setting of 500 still pairs and 501 does not; an
    // offset of 2 pixels pairs and 3 does not. The button must match too, so a right press after a
    // left click arrives as a plain WM_RBUTTONDOWN.
    desktop.Press(150 + c.Dx, 150 + c.Dy, c.Second);
    desktop.Release(150 + c.Dx, 150 + c.Dy, c.Second);
    log.clear();
    Pump();
    const auto got = Buttons();
    // The four entries are the first press and release, then the second press at index 2 and its
    // release.
    ASSERT_EQ(got.size(), 4u) << c.Name;
    EXPECT_EQ(got[0].Msg, WM_LBUTTONDOWN) << c.Name;
    EXPECT_EQ(got[2].Msg, c.Expected) << c.Name;
    EXPECT_EQ(got[2].LParam, MAKELPARAM(50 + c.Dx, 50 + c.Dy)) << c.Name;
  }
}

TEST_F(InputTest, AThirdPressStartsANewSequence) {
  HWND wnd = MakeWindow(Bounds(0, 0, 50, 50), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  SourceDC source(50, 50, 0xFF000000);
  Push(wnd, source, 50, 50);
  // No time passes between the clicks, so all four qualify by time and distance. A double click
  // uses up its sequence, which makes the third press a plain one for the fourth to pair with.
  for (int i = 0; i < 4; ++i) desktop.Click(10, 10);
  log.clear();
  Pump();
  EXPECT_EQ(
      Numbers({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
      (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

TEST_F(InputTest, FullyTransparentPixelsLetTheMouseThroughToTheWindowBelow) {
  HWND below = MakeWindow(Bounds(0, 0, 300, 300));
  // Topmost: a click through it activates the window below, which would then come up.
  HWND top =
      MakeWindow(Bounds(50, 50, 100, 100), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED | WS_EX_TOPMOST);
  SourceDC source(100, 100, 0xFF808080);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) source.Set(x, y, 0);  // left half fully transparent
  source.Set(60, 10, 0x01010101);                      // nearly transparent still hits
  ASSERT_TRUE(Push(top, source, 100, 100));

  struct Case {
    const char* Name;
    int X, Y;
    BYTE ConstantAlpha;
    HWND Expected;
    POINT Client;
  };
  // Client is relative to the window expected to be hit: (120, 60) is (70, 10) in top, whose
  // origin is (50, 50), but stays (120, 60) in below. With constant alpha 0 even an opaque pixel
  // lets the press through.
  const Case cases[] = {
      {"opaque pixel", 120, 60, 255, top, {70, 10}},
      {"transparent pixel", 60, 60, 255, below, {60, 60}},
      {"alpha 1", 110, 60, 255, top, {60, 10}},
      {"outside the picture", 200, 200, 255, below, {200, 200}},
      {"constant alpha 0", 120, 60, 0, below, {120, 60}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Push(top, source, 100, 100, c.ConstantAlpha));
    Pump();
    log.clear();
    desktop.Press(c.X, c.Y);
    desktop.Release(c.X, c.Y);
    Pump();
    const auto got = Only({WM_LBUTTONDOWN});
    ASSERT_EQ(got.size(), 1u) << c.Name;
    EXPECT_EQ(got[0].Wnd, c.Expected) << c.Name;
    EXPECT_EQ(PointFromLParam(got[0].LParam), c.Client) << c.Name;
    EXPECT_EQ(WindowFromPoint({c.X, c.Y}), c.Expected) << c.Name;
    desktop.Advance(1000);
  }
}

TEST_F(InputTest, ALayeredWindowWithoutPictureAndHiddenWindowsAreNotHit) {
  HWND below = MakeWindow(Bounds(0, 0, 300, 300));
  MakeWindow(Bounds(0, 0, 100, 100), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  HWND hidden = MakeWindow(Bounds(0, 0, 100, 100), WS_POPUP);
  EXPECT_EQ(WindowFromPoint({10, 10}), below);
  ShowWindow(hidden, SW_SHOWNA);
  EXPECT_EQ(WindowFromPoint({10, 10}), hidden);
  ShowWindow(hidden, SW_MINIMIZE);
  EXPECT_EQ(WindowFromPoint({10, 10}), below);
}

TEST_F(InputTest, KeyFlagsAndWheel) {
  HWND wnd = MakeWindow(Bounds(10, 10, 100, 100));
  desktop.Press(20, 20, mbLeft, imShift);
  desktop.MoveMouse(30, 30, imControl);
  desktop.Press(30, 30, mbRight);
  desktop.Release(30, 30, mbLeft);
  desktop.Release(30, 30, mbRight);
  desktop.Wheel(40, 50, -240, imShift);
  log.clear();
  Pump();
  // The button flags describe the state after the event: releasing left while right is held gives
  // MK_RBUTTON, and releasing right then gives 0. Shift and Control belong to the single event.
  // The wheel message has its delta in the high word of wParam and keeps screen coordinates, (40,
  // 50), where client ones would be (30, 40).
  EXPECT_EQ(Only({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP,
                  WM_MOUSEWHEEL}),
            (std::vector<Received>{
                {wnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(10, 10)},
                {wnd, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(20, 20)},
                {wnd, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(20, 20)},
                {wnd, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(20, 20)},
                {wnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 20)},
                {wnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -240), MAKELPARAM(40, 50)},
            }));
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor, (POINT{40, 50}));
}

TEST_F(InputTest, CaptureTakesInputAnywhereWithSignedClientCoordinates) {
  HWND below = MakeWindow(Bounds(0, 0, 300, 300));
  HWND top = MakeWindow(Bounds(100, 100, 50, 50));
  EXPECT_EQ(SetCapture(top), nullptr);
  EXPECT_EQ(GetCapture(), top);
  desktop.MoveMouse(10, 20);
  // Capture is released before anything is pumped, yet the first move still arrives at top. The
  // target window is therefore fixed when the input happens, not when the message is taken.
  ASSERT_TRUE(ReleaseCapture());
  desktop.MoveMouse(10, 20);
  log.clear();
  Pump();
  EXPECT_EQ(Only({WM_MOUSEMOVE}),
            (std::vector<Received>{{top, WM_MOUSEMOVE, 0, MAKELPARAM(-90, -80)},
                                   {below, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)}}));
  // The coordinate is a signed 16-bit word; read as unsigned, -90 would come out as 65446.
  EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-90, -80)), -90);
}

TEST_F(InputTest, DisabledWindowsAndTheBareDesktopReceiveNothing) {
  HWND wnd = MakeWindow(Bounds(0, 0, 100, 100));
  // EnableWindow returns whether the window was disabled before the call, hence FALSE here and
  // TRUE below.
  EXPECT_FALSE(EnableWindow(wnd, FALSE));
  EXPECT_FALSE(IsWindowEnabled(wnd));
  desktop.Click(10, 10);
  desktop.Click(500, 500);
  log.clear();
  Pump();
  EXPECT_TRUE(Buttons().empty());
  EXPECT_TRUE(EnableWindow(wnd, TRUE));
  desktop.Click(10, 10);
  Pump();
  EXPECT_EQ(Buttons().size(), 2u);
}

TEST_F(InputTest, MouseLeaveIsPostedOnceWhenTheMouseGoesElsewhere) {
  HWND a = MakeWindow(Bounds(0, 0, 100, 100));
  HWND b = MakeWindow(Bounds(200, 0, 100, 100));
  desktop.MoveMouse(10, 10);
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&track));
  desktop.MoveMouse(20, 20);  // still inside
  desktop.MoveMouse(250, 20);
  // The move out of a used up the request, so a further move outside must not post a second leave
  // message.
  desktop.MoveMouse(900, 900);
  log.clear();
  Pump();
  EXPECT_EQ(Only({WM_MOUSELEAVE}), (std::vector<Received>{{a, WM_MOUSELEAVE, 0, 0}}));
  // Asked for while the mouse is elsewhere: at once. Cancelled: never.
  ASSERT_TRUE(TrackMouseEvent(&track));
  track.hwndTrack = b;
  desktop.MoveMouse(250, 20);
  ASSERT_TRUE(TrackMouseEvent(&track));
  track.dwFlags = TME_LEAVE | TME_CANCEL;
  ASSERT_TRUE(TrackMouseEvent(&track));
  desktop.MoveMouse(20, 20);
  log.clear();
  Pump();
  // The one entry is the immediate answer for a, which was still queued when log was cleared;
  // leaving b after the cancel adds nothing.
  EXPECT_EQ(Only({WM_MOUSELEAVE}), (std::vector<Received>{{a, WM_MOUSELEAVE, 0, 0}}));
  track.dwFlags = 1;  // hover is not offered
  EXPECT_FALSE(TrackMouseEvent(&track));
}

}  // namespace
}  // namespace vitrel::testing
