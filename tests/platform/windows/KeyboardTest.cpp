/*
 * Checks how key input on the headless desktop turns into window messages: which message and key
 * data arrive, which window gets them, and what GetKeyState reports meanwhile. Each test injects
 * input through the desktop, calls Pump to deliver what was queued, then looks at what the windows
 * received. The first two tests read the fixture's shared log, which is cleared before each case,
 * while the last one records key states from inside a window method.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class KeyboardTest : public WindowTest {
 protected:
  // Leaves out whatever else the log holds, such as focus messages, so the tests can compare exact
  // counts.
  std::vector<Received> Keys() const {
    return Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
  }
};

TEST_F(KeyboardTest, KeyInputBecomesKeyMessagesWithTheClassicKeyData) {
  struct Case {
    const char* Name;
    std::function<void(headless::Desktop&)> Input;
    std::vector<std::pair<UINT, WPARAM>> Expected;
    std::vector<LPARAM> Data;
  };
  // The low word is the repeat count, 1 here; a key-up also carries the bits for "was down before"
  // and "is being released".
  const LPARAM up = KF_REPEAT_BIT | KF_UP_BIT | 1;
  // Expected and Data run in parallel, one entry per message. In the UTF-16 case, the four bytes
  // F0 9F 98 80 are U+1F600, which needs two WM_CHAR messages: 0xD83D, then 0xDE00.
  const Case cases[] = {
      {"a key", [](auto& d) { d.Key('A'); }, {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}, {1, up}},
      {"auto-repeat",
       [](auto& d) {
         d.KeyDown(VK_DOWN);
         // The repeat arrives as a message of its own with KF_REPEAT_BIT set; its count stays 1.
         d.KeyDown(VK_DOWN, 0, true);
         d.KeyUp(VK_DOWN);
       },
       {{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_DOWN}},
       {1, KF_REPEAT_BIT | 1, up}},
      {"Alt makes system keys",
       [](auto& d) { d.Key('F', imAlt); },
       {{WM_SYSKEYDOWN, 'F'}, {WM_SYSKEYUP, 'F'}},
       {KF_ALTDOWN_BIT | 1, up | KF_ALTDOWN_BIT}},
      {"Alt with Control does not",
       [](auto& d) { d.Key('Q', imAlt | imControl); },
       {{WM_KEYDOWN, 'Q'}, {WM_KEYUP, 'Q'}},
       {KF_ALTDOWN_BIT | 1, up | KF_ALTDOWN_BIT}},
      {"F10 is a system key",
       [](auto& d) { d.Key(VK_F10); },
       {{WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}},
       {1, up}},
      {"characters as UTF-16 units",
       [](auto& d) { d.Type("a\xC3\xA9\xF0\x9F\x98\x80"); },
       {{WM_CHAR, 'a'}, {WM_CHAR, 0xE9}, {WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}},
       {1, 1, 1, 1}},
      {"a character with Alt",
       [](auto& d) { d.Type("x", imAlt); },
       {{WM_SYSCHAR, 'x'}},
       {KF_ALTDOWN_BIT | 1}},
  };
  HWND wnd = MakeWindow();
  ASSERT_EQ(GetFocus(), wnd);
  for (const Case& c : cases) {
    log.clear();
    c.Input(desktop);
    Pump();
    const auto got = Keys();
    // Must stop the test on a mismatch, since the loop below indexes Expected and Data by the
    // position in got.
    ASSERT_EQ(got.size(), c.Expected.size()) << c.Name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Wnd, wnd) << c.Name;
      EXPECT_EQ(got[i].Msg, c.Expected[i].first) << c.Name << " #" << i;
      EXPECT_EQ(got[i].WParam, c.Expected[i].second) << c.Name << " #" << i;
      EXPECT_EQ(got[i].LParam, c.Data[i]) << c.Name << " #" << i;
    }
  }
}

TEST_F(KeyboardTest, KeysGoToTheFocusedWindowElseTheActiveOneAndNeverToADisabledOne) {
  HWND top = MakeWindow(Bounds(0, 0, 200, 200));
  HWND child = MakeWindow(Bounds(10, 10, 50, 20), WS_CHILD | WS_VISIBLE, 0, top);
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    HWND Expected;  // null: nobody
  };
  const Case cases[] = {
      {"the child has the focus", [&] { SetFocus(child); }, child},
      {"the top-level window has it", [&] { SetFocus(top); }, top},
      {"nobody has it: the active window", [&] { SetFocus(nullptr); }, top},
      {"the focused window is disabled",
       [&] {
         SetFocus(child);
         EnableWindow(child, FALSE);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    // Undoes the disabling done by the last case, so that the order of the cases does not matter.
    EnableWindow(child, TRUE);
    c.Setup();
    log.clear();
    desktop.Key(VK_RETURN);
    Pump();
    const auto got = Keys();
    // With the focused child disabled the key is dropped; it does not fall back to the active
    // top-level window.
    if (!c.Expected) {
      EXPECT_TRUE(got.empty()) << c.Name;
      continue;
    }
    ASSERT_EQ(got.size(), 2u) << c.Name;
    EXPECT_EQ(got[0].Wnd, c.Expected) << c.Name;
  }
}

TEST_F(KeyboardTest, KeyStateFollowsTheInputMessagesTakenFromTheQueue) {
  HWND wnd = MakeWindow();
  // What a handler of each message sees: the keys held when it was queued.
  std::vector<std::pair<bool, bool>> seen;  // B down, Shift down
  SetWindowMethod(wnd, [&](TMessage& m) {
    if (m.Msg == WM_KEYDOWN || m.Msg == WM_KEYUP || m.Msg == WM_MOUSEMOVE)
      seen.push_back({GetKeyState('B') < 0, GetKeyState(VK_SHIFT) < 0});
    m.Result = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam);
  });
  desktop.KeyDown('B');
  desktop.KeyDown(VK_SHIFT, imShift);
  desktop.KeyUp('B', imShift);
  // Shift gets no key-up of its own: the move's empty modifiers alone make it read as released,
  // the last pair expected below.
  desktop.MoveMouse(105, 105);  // no modifiers any more
  EXPECT_EQ(GetKeyState('B'), 0) << "nothing taken yet";
  Pump();
  const std::vector<std::pair<bool, bool>> expected = {
      {true, false}, {true, true}, {false, true}, {false, false}};
  EXPECT_EQ(seen, expected);
  // Codes outside the 0 to 255 range of virtual keys read as not pressed.
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetKeyState(300), 0);
  DestroyWindow(wnd);  // its method refers to this test's locals
}

}  // namespace
}  // namespace vitrel::testing
