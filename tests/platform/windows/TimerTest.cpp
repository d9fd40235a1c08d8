/*
 * Checks SetTimer and KillTimer against the virtual clock of the headless desktop, so no test
 * waits for real time. Advancing the clock makes timers due, and pumping the queue then delivers
 * them, either to the callback or to the window procedure. The callback stores its arguments in a
 * list shared by the tests, which the fixture empties before each one.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

struct Fired {
  HWND Wnd;
  UINT Msg;
  UINT_PTR Id;
  DWORD Time;
  friend bool operator==(const Fired&, const Fired&) = default;
};
// Lives outside the fixture because a timer callback is a plain function pointer and has no access
// to the test object.
std::vector<Fired> fired;

void Record(HWND wnd, UINT msg, UINT_PTR id, DWORD time) {
  fired.push_back({wnd, msg, id, time});
}

class TimerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fired.clear();
  }
  // Created without WS_VISIBLE, so it stays hidden.
  HWND Quiet() { return MakeWindow(Bounds(0, 0, 10, 10), WS_POPUP); }
  // Advances the virtual clock step by step and dispatches at each step.
  void Run(uint64_t ms, uint64_t step = 1) {
    // Pumping at each step matters, as a late timer fires just once: 300 ms in steps of 10 give
    // three calls of a 100 ms timer, while a single jump would give one. The step must not be 0,
    // and a last step may overshoot: 25 ms in steps of 10 advance 30.
    for (uint64_t t = 0; t < ms; t += step) {
      desktop.Advance(step);
      Pump();
    }
  }
};

TEST_F(TimerTest, TimersFireFromTheVirtualClockOnlyWhenDue) {
  HWND wnd = Quiet();
  const DWORD start = GetTickCount();
  ASSERT_EQ(SetTimer(wnd, 7, 100, &Record), 7u);
  desktop.Advance(99);
  Pump();
  EXPECT_TRUE(fired.empty());
  desktop.Advance(1);
  Pump();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0], (Fired{wnd, WM_TIMER, 7, start + 100}));
  // Pumping again at the same time must not repeat the call.
  Pump();
  EXPECT_EQ(fired.size(), 1u);
  Run(300, 10);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TimerTest, ALateTimerFiresOnceAndRestartsItsPeriod) {
  HWND wnd = Quiet();
  SetTimer(wnd, 1, 100, &Record);
  // Ten periods pass before the queue is looked at, but they are not made up for. The next call is
  // due 100 ms after this one.
  desktop.Advance(1000);
  Pump();
  EXPECT_EQ(fired.size(), 1u);
  desktop.Advance(99);
  Pump();
  EXPECT_EQ(fired.size(), 1u);
  desktop.Advance(1);
  Pump();
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTest, DueTimersComeInDueOrderThenSettingOrder) {
  HWND wnd = Quiet();
  SetTimer(wnd, 1, 50, &Record);
  SetTimer(wnd, 2, 30, &Record);
  SetTimer(wnd, 3, 50, &Record);
  // Belongs to no window, so destroying windows does not end it; it is killed below.
  const UINT_PTR thread = SetTimer(nullptr, 0, 30, &Record);
  desktop.Advance(60);
  Pump();
  KillTimer(nullptr, thread);
  std::vector<UINT_PTR> ids;
  std::vector<HWND> wnds;
  for (auto& f : fired) {
    ids.push_back(f.Id);
    wnds.push_back(f.Wnd);
  }
  // Due at 30 are timer 2 and then the thread timer, which was set later; due at 50 are 1 and then
  // 3. The second identifier is chosen by the system, so its null window is checked instead.
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[0], 2u);
  EXPECT_EQ(wnds[1], nullptr);  // the thread timer, set later with the same period
  EXPECT_EQ(ids[2], 1u);
  EXPECT_EQ(ids[3], 3u);
}

TEST_F(TimerTest, KillAndReArm) {
  HWND wnd = Quiet();
  struct Case {
    const char* Name;
    std::function<void()> Act;
    uint64_t Advance;
    size_t Expected;
  };
  // The cases share one window and build on each other, so their order matters. Re-arming at 90 ms
  // moves the due time to 190; 99 ms later nothing has fired, and the next case adds the missing
  // millisecond. The timer then keeps running, which gives the one call in the case after that.
  const Case cases[] = {
      {"kill before due",
       [&] {
         SetTimer(wnd, 1, 100, &Record);
         KillTimer(wnd, 1);
       },
       200, 0},
      {"re-arm restarts the period",
       [&] {
         SetTimer(wnd, 1, 100, &Record);
         desktop.Advance(90);
         SetTimer(wnd, 1, 100, &Record);
       },
       99, 0},
      {"re-armed timer then fires", [] {}, 1, 1},
      {"kill of an unknown timer fails", [&] { EXPECT_FALSE(KillTimer(wnd, 99)); }, 100, 1},
      {"a destroyed window loses its timers",
       [&] {
         HWND other = Quiet();
         SetTimer(other, 5, 10, &Record);
         DestroyWindow(other);
         // Timer 1 is still running from the cases above and would add a call of its own.
         KillTimer(wnd, 1);
       },
       100, 0},
  };
  for (const Case& c : cases) {
    fired.clear();
    c.Act();
    desktop.Advance(c.Advance);
    Pump();
    EXPECT_EQ(fired.size(), c.Expected) << c.Name;
  }
}

TEST_F(TimerTest, WindowTimersWithoutCallbackReachTheWindowProcedure) {
  HWND wnd = Quiet();
  SetTimer(wnd, 2040, 100, nullptr);
  const UINT_PTR thread = SetTimer(nullptr, 0, 5, nullptr);
  EXPECT_NE(thread, 0u);
  desktop.Advance(100);
  log.clear();
  const auto taken = Pump();
  KillTimer(nullptr, thread);
  // The thread timer comes back to the loop with no window.
  EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                          [](const MSG& m) { return m.message == WM_TIMER && !m.hwnd; }),
            1);
  // Without a callback the message carries the timer number in WParam and 0 in LParam.
  EXPECT_EQ(Only({WM_TIMER}), (std::vector<Received>{{wnd, WM_TIMER, 2040, 0}}));
  EXPECT_EQ(SetTimer(HandleFromValue(0x4242), 1, 10, &Record), 0u);
}

TEST_F(TimerTest, ThreadTimersGetDistinctIdentifiers) {
  const UINT_PTR a = SetTimer(nullptr, 0, 10, &Record);
  const UINT_PTR b = SetTimer(nullptr, 0, 10, &Record);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  // A known identifier keeps its timer and changes the period; 0 asks for a new one.
  EXPECT_EQ(SetTimer(nullptr, a, 20, &Record), a);  // re-arms
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_TRUE(KillTimer(nullptr, b));
}

TEST_F(TimerTest, AForgedTimerMessageCallsNothing) {
  HWND wnd = Quiet();
  // WM_TIMER carries the callback's address in LParam. With no such timer set, dispatching must
  // not jump to an address that was merely posted.
  PostMessageW(wnd, WM_TIMER, 1, reinterpret_cast<LPARAM>(&Record));
  Pump();
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, ShortPeriodsAreRaisedToTheMinimum) {
  HWND wnd = Quiet();
  // A period of 0 behaves like USER_TIMER_MINIMUM: nothing one millisecond before it, one call on
  // reaching it.
  SetTimer(wnd, 1, 0, &Record);
  desktop.Advance(USER_TIMER_MINIMUM - 1);
  Pump();
  EXPECT_TRUE(fired.empty());
  desktop.Advance(1);
  Pump();
  EXPECT_EQ(fired.size(), 1u);
}

}  // namespace
}  // namespace vitrel::testing
