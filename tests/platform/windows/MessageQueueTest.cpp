/*
 * Checks the order, filtering and lifetime of queued messages. Tests fill the queue by posting, by
 * simulated input, or by timers and painting, then empty it with Pump, PeekMessageW or
 * GetMessageW. Pump returns what it took from the queue while log holds what reached a window, and
 * the two differ for messages without a window. Tests that compare whole queues first pump away
 * what window creation left, or use hidden windows from Quiet.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

// Hidden windows: nothing to paint, so only what a test posts is queued.
class MessageQueueTest : public WindowTest {
 protected:
  // Leaves out WS_VISIBLE; a parent makes the window a child, which matters to window filters.
  HWND Quiet(HWND parent = nullptr) {
    return MakeWindow(Bounds(0, 0, 10, 10), parent ? WS_CHILD : WS_POPUP, 0, parent);
  }
};

TEST_F(MessageQueueTest, PostedMessagesArriveInPostingOrderWithTheirParameters) {
  HWND a = Quiet();
  HWND b = Quiet();
  ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 1, -1));
  ASSERT_TRUE(PostMessageW(b, WM_USER + 2, 2, -2));
  ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 3, -3));
  ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 3, 4, -4));
  log.clear();
  const auto taken = Pump();
  // Four messages are taken but three logged, because the one posted without a window has no
  // procedure to go to.
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[3].hwnd, nullptr);
  EXPECT_EQ(log, (std::vector<Received>{
                     {a, WM_USER + 1, 1, -1}, {b, WM_USER + 2, 2, -2}, {a, WM_USER + 1, 3, -3}}));
}

TEST_F(MessageQueueTest, PeekFiltersByRangeAndWindowAndKeepsWhatItSkips) {
  HWND a = Quiet();
  HWND b = Quiet();
  HWND child = Quiet(a);
  PostMessageW(a, WM_USER + 5, 0, 0);
  PostMessageW(b, WM_USER + 1, 0, 0);
  PostMessageW(child, WM_USER + 2, 0, 0);
  PostMessageW(a, WM_USER + 9, 0, 0);
  PostMessageW(nullptr, WM_USER + 3, 0, 0);

  // Both ends of the range are included, and 0 to 0 means no range limit. A window filter also
  // covers the window's children, so filtering on a finds three messages, one of them the child's.
  struct Case {
    HWND Filter;
    UINT First, Last;
    std::vector<UINT> Expected;  // taken one by one with PM_REMOVE
  };
  // Each case peeks at a fresh copy of the queue above.
  const Case cases[] = {
      {nullptr, WM_USER + 2, WM_USER + 5, {WM_USER + 5, WM_USER + 2, WM_USER + 3}},
      {a, 0, 0, {WM_USER + 5, WM_USER + 2, WM_USER + 9}},  // the child's too
      {child, 0, 0, {WM_USER + 2}},
      {b, WM_USER + 2, WM_USER + 9, {}},
      {HandleFromValue(static_cast<uintptr_t>(-1)), 0, 0, {WM_USER + 3}},  // thread messages only
      {nullptr, WM_USER + 9, WM_USER + 9, {WM_USER + 9}},
  };
  std::vector<MSG> queued;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) queued.push_back(msg);
  ASSERT_EQ(queued.size(), 5u);
  for (const Case& c : cases) {
    // The drained messages are posted again in their old order, so each case starts from the same
    // five.
    for (const MSG& m : queued) PostMessageW(m.hwnd, m.message, 0, 0);
    std::vector<UINT> got;
    while (PeekMessageW(&msg, c.Filter, c.First, c.Last, PM_REMOVE)) got.push_back(msg.message);
    EXPECT_EQ(got, c.Expected) << "filter " << HandleValue(c.Filter) << " range " << c.First;
    size_t left = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ++left;
    // Skipped messages must stay queued: filtering on the child takes one of five and leaves four.
    EXPECT_EQ(left, queued.size() - c.Expected.size());
  }
}

TEST_F(MessageQueueTest, NoRemoveLeavesTheMessageAtTheFront) {
  HWND a = Quiet();
  PostMessageW(a, WM_USER + 1, 7, 0);
  PostMessageW(a, WM_USER + 2, 8, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 8u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PriorityIsPostedThenInputThenQuitThenPaintThenTimer) {
  HWND layered = MakeWindow(Bounds(0, 0, 50, 50), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  HWND plain = MakeWindow(Bounds(300, 300, 50, 50));
  SourceDC source(50, 50, 0xFF102030);
  ASSERT_TRUE(Push(layered, source, 50, 50));
  Pump();  // the plain window paints once
  // The sources are set up in nearly the reverse of the expected order, so the order of setup
  // cannot explain the result.
  SetTimer(plain, 1, 10, nullptr);
  desktop.Advance(10);
  InvalidateRect(plain, nullptr, FALSE);
  desktop.Click(10, 10);  // input for the layered window
  PostMessageW(plain, WM_USER, 0, 0);
  PostQuitMessage(3);

  std::vector<UINT> order;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 3u);
      // The loop goes on after WM_QUIT, since painting and timers rank below it and are still to
      // come.
      continue;
    }
    // Dispatching lets the window paint; an undispatched WM_PAINT would be returned again by the
    // next peek and the loop would not end.
    DispatchMessageW(&msg);
    if (msg.message == WM_TIMER) KillTimer(plain, 1);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_QUIT, WM_PAINT,
                                      WM_TIMER}));
}

TEST_F(MessageQueueTest, MessagesOfADestroyedWindowAreDroppedAndPostingToItFails) {
  HWND a = Quiet();
  HWND b = Quiet();
  PostMessageW(a, WM_USER + 1, 0, 0);
  PostMessageW(b, WM_USER + 2, 0, 0);
  PostMessageW(a, WM_USER + 3, 0, 0);
  // A message already taken from the queue when its window goes is not delivered either.
  MSG early;
  // The narrow range takes this one message out and leaves the other two queued.
  ASSERT_TRUE(PeekMessageW(&early, a, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  ASSERT_TRUE(DestroyWindow(a));
  EXPECT_FALSE(IsWindow(a));
  SetLastError(0);
  EXPECT_FALSE(PostMessageW(a, WM_USER + 4, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  log.clear();
  EXPECT_EQ(DispatchMessageW(&early), 0);
  const auto taken = Pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].hwnd, b);
  EXPECT_EQ(log, (std::vector<Received>{{b, WM_USER + 2, 0, 0}}));
  EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 0);
}

// The way an effect step drains one window's mouse messages between two steps.
TEST_F(MessageQueueTest, AMousePumpTakesOnlyItsWindowsMouseMessagesInOrder) {
  HWND form = MakeWindow(Bounds(0, 0, 100, 100), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  HWND other = MakeWindow(Bounds(200, 0, 100, 100), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  SourceDC source(100, 100, 0xFF000000);
  Push(form, source, 100, 100);
  Push(other, source, 100, 100);
  Pump();
  PostMessageW(form, WM_USER, 0, 0);
  desktop.MoveMouse(10, 10);
  desktop.Click(250, 10);
  desktop.Press(20, 30);
  desktop.Wheel(20, 30, 120);  // beyond the pumped range
  desktop.MoveMouse(21, 31);
  std::vector<std::pair<UINT, LPARAM>> pumped;
  MSG msg;
  // WM_MBUTTONDBLCLK ends the range just below WM_MOUSEWHEEL, so the wheel message stays queued
  // although it lies between the press and the last move.
  while (PeekMessageW(&msg, form, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE))
    pumped.push_back({msg.message, msg.lParam});
  EXPECT_EQ(pumped, (std::vector<std::pair<UINT, LPARAM>>{{WM_MOUSEMOVE, MAKELPARAM(10, 10)},
                                                          {WM_LBUTTONDOWN, MAKELPARAM(20, 30)},
                                                          {WM_MOUSEMOVE, MAKELPARAM(21, 31)}}));
  std::vector<std::pair<HWND, UINT>> left;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) left.push_back({msg.hwnd, msg.message});
  EXPECT_EQ(
      left,
      (std::vector<std::pair<HWND, UINT>>{
          {form, WM_USER}, {other, WM_LBUTTONDOWN}, {other, WM_LBUTTONUP}, {form, WM_MOUSEWHEEL}}));
}

TEST_F(MessageQueueTest, ABusyQueueStillHandsTheDesktopItsNativeEventsEveryTenMilliseconds) {
  // An animation posts its next step while handling the last one, so the queue
  // never waits; the desktop's own events must still get through.
  HWND a = Quiet();
  MSG msg;
  // Ten milliseconds passing here makes the next GetMessageW hand over to the desktop, so the
  // count below starts at a known point of the interval.
  desktop.Advance(10);
  ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 0, 0));
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);  // pumps now: the interval has passed
  const uint64_t before = desktop.NativePumps();
  // Two messages are taken in each of 100 simulated milliseconds, one with GetMessageW and one
  // with PeekMessageW. The 200 calls must cause 100 / 10 = 10 native pumps, so the limit depends
  // on time and is shared by both functions.
  for (int ms = 0; ms < 100; ++ms) {
    desktop.Advance(1);
    ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 0, 0));
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PeekMessageW(&msg, a, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  }
  EXPECT_EQ(desktop.NativePumps() - before, 10u) << "once per 10 ms, however many messages";

  // Looking without taking asks nothing of the desktop.
  const uint64_t looked = desktop.NativePumps();
  desktop.Advance(50);
  ASSERT_TRUE(PostMessageW(a, WM_USER + 1, 0, 0));
  EXPECT_TRUE(PeekMessageW(&msg, a, 0, 0, PM_NOREMOVE));
  // 50 ms have passed by now, yet a peek with PM_NOREMOVE does not trigger a pump.
  EXPECT_EQ(desktop.NativePumps(), looked);
}

TEST_F(MessageQueueTest, GetMessageReturnsZeroForQuitAndMinusOneForABadFilter) {
  HWND a = Quiet();
  PostMessageW(a, WM_USER, 0, 0);
  PostQuitMessage(0);
  MSG msg;
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  // A loop that tests for nonzero would end on 0 but run on for -1, so the error value needs its
  // own check.
  EXPECT_EQ(GetMessageW(&msg, HandleFromValue(0x12345678), 0, 0), -1);
}

TEST_F(MessageQueueTest, ABroadcastReachesEveryTopLevelWindowButNoChild) {
  HWND a = MakeWindow();
  HWND hidden = MakeWindow(Bounds(0, 0, 5, 5), WS_POPUP);
  HWND child = MakeWindow(Bounds(0, 0, 5, 5), WS_CHILD, 0, a);
  const UINT message = RegisterWindowMessageW(u"VitrelTestBroadcast");
  EXPECT_GE(message, 0xC000u);
  // Names are matched without regard to case, so both spellings must share one number.
  EXPECT_EQ(RegisterWindowMessageW(u"vitreltestbroadcast"), message);
  ASSERT_TRUE(PostMessageW(HWND_BROADCAST, message, 5, 6));
  log.clear();
  Pump();
  auto got = Only({message});
  ASSERT_EQ(got.size(), 2u);
  // Either order is accepted: what counts is one copy for each top-level window, the hidden one
  // included.
  EXPECT_TRUE((got[0].Wnd == a && got[1].Wnd == hidden) ||
              (got[0].Wnd == hidden && got[1].Wnd == a));
  for (auto& r : got) EXPECT_NE(r.Wnd, child);
}

}  // namespace
}  // namespace vitrel::testing
