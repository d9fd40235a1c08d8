/*
 * Checks which window is active and which has the focus after windows are shown, hidden, moved,
 * clicked, minimized and destroyed. Windows start hidden, so each activation comes from a step of
 * the test. The messages are compared in one test, and the others ask for the resulting state. The
 * steps of the long table build on each other and have to run in their order.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class ActivationTest : public WindowTest {
 protected:
  HWND Hidden(DWORD exStyle = 0) { return MakeWindow(Bounds(0, 0, 50, 50), WS_POPUP, exStyle); }
};

TEST_F(ActivationTest, ShowingActivatesAndHandsTheFocusOver) {
  HWND a = Hidden();
  HWND b = Hidden();
  ShowWindow(a, SW_SHOW);
  // Drops the messages from showing a, so that only the handover to b is compared.
  log.clear();
  ShowWindow(b, SW_SHOWNORMAL);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  // Both activation messages come before both focus messages, and each names the other window
  // involved.
  EXPECT_EQ(Only({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}),
            (std::vector<Received>{{a, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(b)},
                                   {b, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(a)},
                                   {a, WM_KILLFOCUS, reinterpret_cast<WPARAM>(b), 0},
                                   {b, WM_SETFOCUS, reinterpret_cast<WPARAM>(a), 0}}));
}

TEST_F(ActivationTest, WhatActivatesAndWhatHandsActivationOn) {
  HWND a = Hidden();
  HWND b = Hidden();
  // Placed away from a and b, so that the press at 210, 210 can only meet this window. Its picture
  // is opaque, so the press does not fall through.
  HWND c = MakeWindow(Bounds(200, 200, 50, 50), WS_POPUP, WS_EX_LAYERED);
  SourceDC source(50, 50, 0xFF000000);
  Push(c, source, 50, 50);
  HWND passive = Hidden(WS_EX_NOACTIVATE);
  HWND utility = AllocateHWnd([](TMessage&) {});
  struct Case {
    const char* Name;
    std::function<void()> Act;
    HWND Active;
  };
  // Each row starts from the state the previous one left. When c is minimized the activation
  // returns to b, which was active before it, and hiding b passes it on to a.
  const Case cases[] = {
      {"show a", [&] { ShowWindow(a, SW_SHOW); }, a},
      {"show b without activating", [&] { ShowWindow(b, SW_SHOWNA); }, a},
      {"SetWindowPos without NOACTIVATE",
       [&] { SetWindowPos(b, nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, b},
      {"SetWindowPos with NOACTIVATE",
       [&] { SetWindowPos(a, nullptr, 2, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       b},
      {"a press on c",
       [&] {
         // Shown without activation, so that the press alone makes it active.
         ShowWindow(c, SW_SHOWNA);
         desktop.Click(210, 210);
       },
       c},
      {"minimizing c", [&] { ShowWindow(c, SW_MINIMIZE); }, b},
      {"hiding b", [&] { ShowWindow(b, SW_HIDE); }, a},
      {"never a window that refuses",
       [&] {
         ShowWindow(passive, SW_SHOW);
         SetActiveWindow(utility);
       },
       a},
      {"SetForegroundWindow",
       [&] {
         // b was hidden two rows earlier and is shown again without activation, which leaves that
         // to SetForegroundWindow.
         ShowWindow(b, SW_SHOWNA);
         SetForegroundWindow(b);
       },
       b},
      {"destroying b", [&] { DestroyWindow(b); }, a},
      {"destroying a leaves nothing that can be active", [&] { DestroyWindow(a); }, nullptr},
  };
  for (const Case& c : cases) {
    c.Act();
    // Goes on after a failure, so the name tells which step went wrong first.
    EXPECT_EQ(GetActiveWindow(), c.Active) << c.Name;
  }
  DeallocateHWnd(utility);
}

TEST_F(ActivationTest, FocusOnAChildActivatesItsWindow) {
  HWND a = Hidden();
  HWND b = Hidden();
  HWND child = MakeWindow(Bounds(0, 0, 5, 5), WS_CHILD | WS_VISIBLE, 0, a);
  ShowWindow(a, SW_SHOWNA);
  ShowWindow(b, SW_SHOW);
  ShowWindow(child, SW_HIDE);
  ShowWindow(child, SW_SHOW);  // showing a child activates nothing
  EXPECT_EQ(GetActiveWindow(), b);
  // SetFocus returns the window that had the focus before, here b, and activates the parent of the
  // child.
  EXPECT_EQ(SetFocus(child), b);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), child);
  DestroyWindow(child);
  // The focus is lost with the child and does not pass to its parent.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(HandleFromValue(0x3333)), nullptr);
}

}  // namespace
}  // namespace vitrel::testing
