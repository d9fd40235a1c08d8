/*
 * Exercises Shell_NotifyIconW against the headless notification area: adding, changing and
 * deleting icons, the texts and pictures they show, the mouse messages they post back, and a
 * restart of the tray. A test fills a record, passes it to the call, and compares the result with
 * what the desktop says is shown. An icon is identified by its window together with its uID, so
 * the record used to change or delete it must repeat both. Callback messages are posted, so they
 * show up in the log only after Pump.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

// Above WM_USER (0x0400), so it cannot be mistaken for a system window message in the log.
constexpr UINT kCallback = 2029;

class ShellIconTest : public WindowTest {
 protected:
  HWND owner = nullptr;
  void SetUp() override {
    WindowTest::SetUp();
    owner = MakeWindow(Bounds(0, 0, 10, 10), WS_POPUP);
  }
  // Fields not set here keep the defaults of the struct; the tests count on those being an
  // accepted cbSize, no icon and empty texts. uCallbackMessage is filled in whatever the flags
  // say, and counts only with NIF_MESSAGE.
  NOTIFYICONDATAW Record(UINT flags = NIF_MESSAGE | NIF_ICON | NIF_TIP) const {
    NOTIFYICONDATAW data;
    data.hWnd = owner;
    data.uID = 1;
    data.uFlags = flags;
    data.uCallbackMessage = kCallback;
    return data;
  }
  // Clears the whole field first, so a shorter text leaves no tail of the one before when a record
  // is reused. A text of N units or more is cut to N and leaves no terminator.
  template <size_t N>
  static void Fill(WCHAR (&field)[N], const std::u16string& text) {
    std::fill(std::begin(field), std::end(field), 0);
    std::copy_n(text.begin(), std::min(text.size(), N), field);
  }
  // Looks for uID 1, the one Record gives; empty when that icon is not there.
  std::optional<headless::TrayIcon> Shown() const { return desktop.TrayIconOf(owner, 1); }
};

TEST_F(ShellIconTest, ModifyAndDeleteOfAnIconNeverAddedFail) {
  NOTIFYICONDATAW data = Record();
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));  // already there
  // Same window but another uID is another icon, and that one was never added.
  data.uID = 2;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
  data.uID = 1;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(Shown().has_value());
}

TEST_F(ShellIconTest, BadRecordsAreRefused) {
  struct Case {
    const char* Name;
    std::function<void(NOTIFYICONDATAW&)> Spoil;
  };
  // Each case spoils one field of an otherwise good record, so a refusal can only come from that
  // field.
  const Case cases[] = {
      {"size", [](NOTIFYICONDATAW& d) { d.cbSize = 88; }},
      {"window", [](NOTIFYICONDATAW& d) { d.hWnd = HandleFromValue(0x5555); }},
      {"icon", [](NOTIFYICONDATAW& d) { d.hIcon = reinterpret_cast<HICON>(uintptr_t{0x99}); }},
  };
  for (const Case& c : cases) {
    NOTIFYICONDATAW data = Record();
    c.Spoil(data);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data)) << c.Name;
    // A refused add must leave nothing behind, not even an icon without its picture.
    EXPECT_TRUE(desktop.TrayIcons().empty()) << c.Name;
  }
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
}

TEST_F(ShellIconTest, TipBalloonAndIconReachTheNotificationArea) {
  // Four pixels of four bytes, alpha last. They are compared byte for byte later, so even the
  // pixel with alpha 0 must keep its 7, 8, 9.
  const uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12, 64};
  HICON icon = CreateIconFromPixels(2, 2, pixels);
  ASSERT_NE(icon, nullptr);
  NOTIFYICONDATAW data = Record();
  data.hIcon = icon;
  Fill(data.szTip, u"Tip \u00fc");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  DestroyIcon(icon);  // the notification area keeps its own copy
  auto shown = Shown();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->Data.Tip, "Tip \xc3\xbc");
  EXPECT_EQ(shown->Data.IconWidth, 2);
  EXPECT_EQ(std::vector<uint8_t>(shown->Data.IconPixels),
            std::vector<uint8_t>(std::begin(pixels), std::end(pixels)));
  // The record had no NIF_INFO, so adding the icon brings up no balloon.
  EXPECT_FALSE(shown->Data.BalloonVisible);

  struct Case {
    std::u16string Title, Text;
    DWORD InfoFlags;
    bool Visible;
    TBalloonKind Kind;
  };
  // The cases run in order on one icon: the third starts with the second's balloon showing, which
  // is what lets it prove that an empty text removes it. An empty title does not hide a balloon.
  const Case cases[] = {
      {u"Title", u"Text", NIIF_WARNING, true, bkWarning},
      {u"", u"Other", NIIF_ERROR, true, bkError},
      {u"T", u"", NIIF_INFO, false, bkInfo},  // an empty text takes the balloon away
      {u"T", u"x", NIIF_NONE, true, bkNone},
  };
  for (const Case& c : cases) {
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    // Together with NIF_ICON, a null icon takes the earlier picture away, which the check after
    // the loop relies on.
    data.hIcon = nullptr;
    Fill(data.szInfoTitle, c.Title);
    Fill(data.szInfo, c.Text);
    data.dwInfoFlags = c.InfoFlags;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
    shown = Shown();
    EXPECT_EQ(shown->Data.BalloonVisible, c.Visible);
    EXPECT_EQ(shown->Data.BalloonText, Utf16ToUtf8(c.Text));
    EXPECT_EQ(shown->Data.BalloonTitle, Utf16ToUtf8(c.Title));
    EXPECT_EQ(shown->Data.BalloonKind, c.Kind);
  }
  EXPECT_EQ(shown->Data.IconWidth, 0);  // NIF_ICON with no icon
}

// A record without an icon shows the application's; its own icon wins, and
// a new application icon reaches the icons that show it at once.
TEST_F(ShellIconTest, AnIconlessRecordShowsTheApplicationsIcon) {
  // The bytes are in blue, green, red, alpha order.
  const uint8_t blue[4] = {200, 0, 0, 255}, red[4] = {0, 0, 200, 255}, own[4] = {0, 200, 0, 255};
  HICON first = CreateIconFromPixels(1, 1, blue), second = CreateIconFromPixels(1, 1, red);
  HICON mine = CreateIconFromPixels(1, 1, own);
  const auto pixels = [](const uint8_t(&p)[4]) { return std::vector<uint8_t>(p, p + 4); };
  NOTIFYICONDATAW data = Record();
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_EQ(Shown()->Data.IconWidth, 0) << "no application icon: nothing to show";
  SetApplicationIcon(first);
  DestroyIcon(first);  // a copy is kept
  EXPECT_EQ(std::vector<uint8_t>(Shown()->Data.IconPixels), pixels(blue));
  data.hIcon = mine;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_EQ(std::vector<uint8_t>(Shown()->Data.IconPixels), pixels(own));
  // The icon shows its own picture now, so the new application icon must not replace it.
  SetApplicationIcon(second);
  EXPECT_EQ(std::vector<uint8_t>(Shown()->Data.IconPixels), pixels(own));
  data.hIcon = nullptr;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  // Dropping its own icon brings up the application icon of the moment, red, not the blue one
  // shown before.
  EXPECT_EQ(std::vector<uint8_t>(Shown()->Data.IconPixels), pixels(red));
  SetApplicationIcon(nullptr);
  EXPECT_EQ(Shown()->Data.IconWidth, 0);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  DestroyIcon(second);
  DestroyIcon(mine);
}

TEST_F(ShellIconTest, ModifyChangesOnlyWhatItsFlagsName) {
  NOTIFYICONDATAW data = Record();
  Fill(data.szTip, u"first");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  // Only NIF_INFO is set, so the tip filled in below must be left unread and "first" must stay.
  NOTIFYICONDATAW change = Record(NIF_INFO);
  Fill(change.szTip, u"ignored");
  Fill(change.szInfo, u"balloon");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &change));
  EXPECT_EQ(Shown()->Data.Tip, "first");
  EXPECT_TRUE(Shown()->Data.BalloonVisible);
  // The flag is set and the tip is empty, so the tip is cleared; without NIF_INFO the balloon
  // stays up.
  NOTIFYICONDATAW tipOnly = Record(NIF_TIP);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &tipOnly));
  EXPECT_EQ(Shown()->Data.Tip, "");
  EXPECT_TRUE(Shown()->Data.BalloonVisible);
}

TEST_F(ShellIconTest, TextsEndAtTheEndOfTheirFieldWithoutTerminator) {
  NOTIFYICONDATAW data = Record(NIF_TIP | NIF_INFO);
  // Every unit is filled, leaving no terminating zero. The results must have the full 128, 256 and
  // 64 characters: the last unit is not lost, and reading does not run on into the next field.
  std::fill(std::begin(data.szTip), std::end(data.szTip), u'a');
  std::fill(std::begin(data.szInfo), std::end(data.szInfo), u'b');
  std::fill(std::begin(data.szInfoTitle), std::end(data.szInfoTitle), u'c');
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_EQ(Shown()->Data.Tip, std::string(128, 'a'));
  EXPECT_EQ(Shown()->Data.BalloonText, std::string(256, 'b'));
  EXPECT_EQ(Shown()->Data.BalloonTitle, std::string(64, 'c'));
}

TEST_F(ShellIconTest, MouseOverTheIconPostsTheCallbackMessage) {
  NOTIFYICONDATAW data = Record();
  // Differs from the usual 1 so that the check of WParam shows the uID really comes back.
  data.uID = 7;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  struct Case {
    const char* Name;
    std::function<void()> Act;
    std::vector<LPARAM> Expected;
  };
  // LParam carries the mouse message. A double click gives four: the second press comes as
  // WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN. Clicking uID 8, which was never added,
  // posts nothing.
  const Case cases[] = {
      {"click", [&] { desktop.ClickTrayIcon(owner, 7); }, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
      {"right click",
       [&] { desktop.ClickTrayIcon(owner, 7, mbRight); },
       {WM_RBUTTONDOWN, WM_RBUTTONUP}},
      {"double click",
       [&] { desktop.DoubleClickTrayIcon(owner, 7); },
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {"move", [&] { desktop.MoveOverTrayIcon(owner, 7); }, {WM_MOUSEMOVE}},
      {"another icon", [&] { desktop.ClickTrayIcon(owner, 8); }, {}},
  };
  for (const Case& c : cases) {
    log.clear();
    c.Act();
    Pump();
    std::vector<LPARAM> got;
    for (const Received& r : Only({kCallback})) {
      EXPECT_EQ(r.WParam, 7u) << c.Name;
      got.push_back(r.LParam);
    }
    EXPECT_EQ(got, c.Expected) << c.Name;
  }
}

TEST_F(ShellIconTest, WithoutCallbackMessageNothingIsPosted) {
  // The record still holds kCallback, but without NIF_MESSAGE it is not taken up.
  NOTIFYICONDATAW data = Record(NIF_TIP);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  log.clear();
  desktop.DoubleClickTrayIcon(owner, 1);
  Pump();
  EXPECT_TRUE(Only({kCallback}).empty());
}

TEST_F(ShellIconTest, ARestartForgetsEveryIconAndTellsEveryWindow) {
  std::vector<UINT> utilityGot;
  HWND utility = AllocateHWnd([&](TMessage& m) { utilityGot.push_back(m.Msg); });
  NOTIFYICONDATAW data = Record();
  // The icon belongs to the utility window, so owner has none and shows that windows without icons
  // are told too.
  data.hWnd = utility;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  const UINT taskbarCreated = RegisterWindowMessageW(u"TaskbarCreated");
  // Registered messages get numbers from 0xC000 up.
  EXPECT_GE(taskbarCreated, 0xC000u);
  desktop.RestartTray();
  EXPECT_TRUE(desktop.TrayIcons().empty());
  // The icons are gone at once, but the announcement is still queued: clearing the log here loses
  // nothing, and Pump delivers it.
  log.clear();
  Pump();
  EXPECT_EQ(std::count(utilityGot.begin(), utilityGot.end(), taskbarCreated), 1);
  EXPECT_EQ(Numbers({taskbarCreated}), (std::vector<UINT>{taskbarCreated}));
  // The restarted tray no longer knows the icon, so a program has to add it again rather than
  // modify it.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  DeallocateHWnd(utility);
  EXPECT_TRUE(desktop.TrayIcons().empty());  // a window that goes takes its icons along
}

}  // namespace
}  // namespace vitrel::testing
