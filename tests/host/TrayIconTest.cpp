// The tray icon and balloon hints of the host, on the headless desktop's
// notification area.
#include <functional>
#include <string>
#include <vector>

#include "host/LayersTestSupport.h"
#include "platform/graphics/canvas/Icon.h"
#include "platform/widgetset/Diagnostics.h"

namespace vitrel::testing {
namespace {

// A form with a host whose tip and Icon are stored with it: a 16 x 16 picture
// whose pixel (x, y) is red 16x, green 16y, blue 0x80, opaque.
class TTrayForm : public TForm {
  VITREL_CLASS(TTrayForm, TForm)

  explicit TTrayForm(TComponent* AOwner) : TForm(AOwner) {}

  // Filled in by name when the stored form is read, through the field published below; null in a
  // form built in code.
  TVitrel* Vitrel1 = nullptr;

  static void Publish(TPublisher<TTrayForm>& p) { p.Field("Vitrel1", &TTrayForm::Vitrel1); }
};

// Several tests rely on these values: the position and client size are the bounds expected after
// restoring, 'Vitrel tray' is the expected tip, and the picture supplies the pixel compared in the
// first test.
const char kTrayForm[] = R"(object TrayForm: TTrayForm
  Left = 400
  Top = 300
  Caption = 'Tray'
  ClientHeight = 60
  ClientWidth = 90
  Visible = True
  object Vitrel1: TVitrel
    Hint = 'Vitrel tray'
    Icon.Data = {
      89504E470D0A1A0A0000000D49484452000000100000001008060000001FF3FF
      61000001274944415478DA15CCC18045210000C087F011420821841042082184
      10420821841042C860773ACC75BEEF6B7F3F029144A65069740693C5E670F9BE
      9F8040249129541A9DC164B139DCDF0B828040249129541A9DC164B139DCF082
      28201049640A95466730596C0E37BE20090844129942A5D1194C169BC34D2FC8
      02029144A65069740693C5E670F30B8A8040249129541A9DC164B139DCF2822A
      201049640A95466730596C0EB7BEA0090844129942A5D1194C169BC36D2FE802
      029144A65069740693C5E670FB0B868040249129541A9DC164B139DCF1822920
      1049640A95466730596C0E77BE60090844129942A5D1194C169BC35D2FD80202
      9144A65069740693C5E670F70B8E8040249129541A9DC164B139DCF3822B2010
      49640A95466730596C0E977F4E4B6F1F16F6155B0000000049454E44AE426082}
  end
end
)";

// Four bytes in UTF-8 but two units in UTF-16, so it can straddle the end of a field whose length
// is counted in units.
const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

// Uses its own form and leaves the base fixture's form null. host points into tray, so it must not
// be used once tray is freed or the host is deleted.
class TrayIconTest : public LayersTest {
 protected:
  TTrayForm* tray = nullptr;
  TVitrel* host = nullptr;

  void SetUp() override {
    // Runs first because it resets the desktop and drops old messages; doing that after the form
    // was made would discard the form's own window and messages.
    LayersTest::SetUp();
    RegisterClasses<TTrayForm>();
    // The length leaves out the terminating zero of the literal, which is not part of the form
    // text.
    RegisterFormResource("TTrayForm",
                         std::vector<uint8_t>(kTrayForm, kTrayForm + sizeof kTrayForm - 1));
    tray = NewForm<TTrayForm>(nullptr);
    host = tray->Vitrel1;
    Pump();
  }
  void TearDown() override {
    // Freed before the base TearDown, whose Drain then throws away whatever the form's destruction
    // left in the queue.
    if (tray) tray->Free();
    tray = nullptr;
    LayersTest::TearDown();
  }
  // Looks the icon up by the utility window and id 1. The result is a copy, so a test calls this
  // again after each change; it is empty when no such icon is shown.
  std::optional<headless::TrayIcon> Icon() { return desktop.TrayIconOf(host->IconHandle(), 1); }
  // Requires the form's window to exist on the desktop, since the state is dereferenced without a
  // check.
  bool FormShown() { return desktop.Window(tray->Handle())->Visible; }
};

TEST_F(TrayIconTest, MinimizeToTrayHidesTheFormAndShowsTheIconWithItsTip) {
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(FormShown());
  EXPECT_EQ(host->IconHandle(), host->UtilityWindow());
  EXPECT_FALSE(Icon().has_value());
  // Taken while the form is still shown, to be compared at the end with the count after hiding.
  const int32_t presents = desktop.Window(tray->Handle())->PresentCount;

  host->MinimizeToTray();
  Pump();
  EXPECT_EQ(host->LayerState(), lsTray);
  EXPECT_TRUE(host->IconVisible());
  EXPECT_FALSE(FormShown());
  EXPECT_FALSE(tray->Visible());
  const auto icon = Icon();
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->Data.Tip, "Vitrel tray");
  ASSERT_EQ(icon->Data.IconWidth, 16);
  ASSERT_EQ(icon->Data.IconHeight, 16);
  // Rows are 16 pixels of 4 bytes, so the pixel starts at (5 * 16 + 3) * 4 = 332. Its red is 16 *
  // 3 = 0x30 and its green 16 * 5 = 0x50; with blue stored first the bytes read 80 50 30 FF.
  const size_t at = (5 * 16 + 3) * 4;  // pixel (3, 5): B, G, R, A
  EXPECT_EQ(std::vector<uint8_t>(icon->Data.IconPixels.begin() + at,
                                 icon->Data.IconPixels.begin() + at + 4),
            (std::vector<uint8_t>{0x80, 0x50, 0x30, 0xFF}));
  EXPECT_EQ(desktop.Window(tray->Handle())->PresentCount, presents) << "nothing is recomposed";
}

TEST_F(TrayIconTest, OnlyALeftDoubleClickOnTheIconRestoresTheWindow) {
  host->MinimizeToTray();
  Pump();
  HWND wnd = host->IconHandle();
  // Single clicks of all three buttons and a plain move are sent together and pumped once; if one
  // of them restored the window, the state below would no longer be lsTray.
  desktop.ClickTrayIcon(wnd, 1);
  desktop.ClickTrayIcon(wnd, 1, mbRight);
  desktop.ClickTrayIcon(wnd, 1, mbMiddle);
  desktop.MoveOverTrayIcon(wnd, 1);
  Pump();
  EXPECT_EQ(host->LayerState(), lsTray);
  EXPECT_TRUE(Icon().has_value());
  EXPECT_FALSE(FormShown());

  desktop.DoubleClickTrayIcon(wnd, 1);
  Pump();
  EXPECT_EQ(host->LayerState(), lsNormal);
  EXPECT_FALSE(host->IconVisible());
  EXPECT_FALSE(Icon().has_value());
  EXPECT_TRUE(FormShown());
  EXPECT_TRUE(tray->Visible());
  EXPECT_EQ(tray->WindowState(), wsNormal);
  // The window returns to exactly the position and client size stored with the form, and its
  // picture is available again at the full width of 90.
  EXPECT_EQ(desktop.Window(tray->Handle())->Bounds, Bounds(400, 300, 90, 60));
  EXPECT_EQ(desktop.WindowPicture(tray->Handle()).Width, 90);
}

TEST_F(TrayIconTest, TipsAreCutToTheirFieldWithoutSplittingACharacter) {
  host->MinimizeToTray();
  Pump();
  // The field holds 127 UTF-16 units. 126 letters plus the two-unit smile make 128, so the smile
  // goes whole; 125 plus the smile make exactly 127, so only the "b" is lost. The accented letters
  // take two bytes but one unit each, so 127 of them stay, which shows that units and not bytes
  // are counted.
  const struct {
    std::string Hint;
    bool Show;
    std::string Want;
  } cases[] = {
      {std::string(200, 'a'), true, std::string(127, 'a')},
      {std::string(126, 'a') + kSmile, true, std::string(126, 'a')},
      {std::string(125, 'a') + kSmile + "b", true, std::string(125, 'a') + kSmile},
      {[] {
         std::string s;
         for (int i = 0; i < 130; ++i) s += "\xC3\xA9";  // one unit each
         return s;
       }(),
       true,
       [] {
         std::string s;
         for (int i = 0; i < 127; ++i) s += "\xC3\xA9";
         return s;
       }()},
      {"hidden", false, ""},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    // Turning ShowHint off empties the tip of the shown icon but leaves Hint as it was set. Both
    // setters act at once, without a Pump.
    host->SetShowHint(c.Show);
    host->SetHint(c.Hint);
    EXPECT_EQ(host->Hint(), c.Hint) << "stored whole";
    EXPECT_EQ(Icon()->Data.Tip, c.Want) << c.Hint.size() << " bytes";
  }
}

TEST_F(TrayIconTest, BalloonsCarryTheirTitleTextAndIconKind) {
  host->MinimizeToTray();
  Pump();
  // Titles hold 63 units and texts 255. In the third case 62 + 2 = 64 and 254 + 2 = 256 are each
  // one too many, so both smiles are dropped whole. An empty title is allowed as long as there is
  // a text.
  const struct {
    std::string Title, Text;
    TBalloonHintIcon Kind;
    std::string WantTitle, WantText;
    TBalloonKind WantKind;
  } cases[] = {
      {"Saved", "All is well", bitInfo, "Saved", "All is well", bkInfo},
      {std::string(100, 'T'), std::string(300, 'x'), bitWarning, std::string(63, 'T'),
       std::string(255, 'x'), bkWarning},
      {std::string(62, 't') + kSmile, std::string(254, 'y') + kSmile, bitError,
       std::string(62, 't'), std::string(254, 'y'), bkError},
      {"", "plain", bitNone, "", "plain", bkNone},
  };
  // Each balloon replaces the one before without being hidden first, and the tip must survive
  // every change.
  for (const auto& c : cases) {
    EXPECT_TRUE(host->ShowBalloonHint(c.Title, c.Text, c.Kind));
    const auto icon = Icon();
    EXPECT_TRUE(icon->Data.BalloonVisible);
    EXPECT_EQ(icon->Data.BalloonTitle, c.WantTitle);
    EXPECT_EQ(icon->Data.BalloonText, c.WantText);
    EXPECT_EQ(icon->Data.BalloonKind, c.WantKind);
    EXPECT_EQ(icon->Data.Tip, "Vitrel tray");
  }
  EXPECT_TRUE(host->HideBalloonHint());
  EXPECT_FALSE(Icon()->Data.BalloonVisible);
  // The hidden balloon stays hidden when the tip changes afterwards.
  host->SetHint("Later");
  EXPECT_FALSE(Icon()->Data.BalloonVisible);
  EXPECT_EQ(Icon()->Data.Tip, "Later");
}

TEST_F(TrayIconTest, WithoutTheIconShellCallsFailAndLeaveNoBalloonBehind) {
  // The icon has not been added yet, so there is nothing to modify and each call reports false.
  EXPECT_FALSE(host->ShowBalloonHint("Early", "Too early", bitInfo));
  EXPECT_FALSE(host->HideBalloonHint());
  EXPECT_FALSE(host->ModifyIcon());
  EXPECT_FALSE(host->HideIcon());
  // Hint and picture are kept by the host even while no icon is shown, and are used when it is
  // added later. A null icon empties the picture, hence the width of 0 below.
  host->SetHint("Set while hidden");
  host->SetIcon(nullptr);

  // Repeated directly before the icon is added, so a balloon remembered from the failed call would
  // show up with it.
  host->ShowBalloonHint("Early", "Too early", bitInfo);
  host->MinimizeToTray();
  Pump();
  const auto icon = Icon();
  ASSERT_TRUE(icon.has_value());
  EXPECT_FALSE(icon->Data.BalloonVisible) << "the failed balloon is not added with the icon";
  EXPECT_EQ(icon->Data.Tip, "Set while hidden");
  EXPECT_EQ(icon->Data.IconWidth, 0) << "the emptied icon";
}

TEST_F(TrayIconTest, AnotherIconIsCopiedAndReachesTheShownIcon) {
  host->MinimizeToTray();
  Pump();
  // Two by three pixels of four bytes, 24 in all. The sides differ so that a swapped width and
  // height would be noticed.
  const std::vector<uint8_t> pixels(2 * 3 * 4, 0x40);
  TIcon other;
  other.SetHandle(CreateIconFromPixels(2, 3, pixels.data()));
  host->SetIcon(&other);
  // The host must have a handle of its own, because other is a local that ends with this test
  // while the host lives on until TearDown.
  EXPECT_NE(host->Icon()->Handle(), other.Handle()) << "a copy, not the same picture";
  EXPECT_EQ(host->Icon()->Width(), 2);
  ASSERT_EQ(Icon()->Data.IconWidth, 2);
  EXPECT_EQ(Icon()->Data.IconHeight, 3);
  EXPECT_EQ(Icon()->Data.IconPixels, pixels);
}

TEST_F(TrayIconTest, TheFormIsHiddenEvenWhenTheShellRefusesTheIcon) {
  // Something else holds the host's place in the notification area.
  NOTIFYICONDATAW other;
  // Same window and same id as the host would use, so the host's own attempt to add its icon is
  // refused.
  other.hWnd = host->IconHandle();
  other.uID = 1;
  other.uFlags = NIF_TIP;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &other));
  host->SetIconVisible(true);
  Pump();
  EXPECT_TRUE(host->IconVisible());
  EXPECT_FALSE(FormShown());
  // The host's tip would read "Vitrel tray"; an empty one shows that the first icon was neither
  // replaced nor changed.
  EXPECT_EQ(Icon()->Data.Tip, "") << "still the other icon";
  EXPECT_FALSE(host->ShowIcon());
}

TEST_F(TrayIconTest, ARestartedNotificationAreaGetsTheIconBack) {
  host->MinimizeToTray();
  Pump();
  // Changed after the icon was added, so the tip checked later proves that the icon is rebuilt
  // from the host's current values and not from those of the first add.
  host->SetHint("After restart");
  desktop.RestartTray();
  // The icon is gone at once and comes back only when messages are handled, so it must be missing
  // before the Pump and present after it.
  EXPECT_FALSE(Icon().has_value());
  Pump();
  ASSERT_TRUE(Icon().has_value());
  EXPECT_EQ(Icon()->Data.Tip, "After restart");
  EXPECT_EQ(Icon()->Data.IconWidth, 16);
  EXPECT_FALSE(FormShown());

  // Normalize takes the icon away first; a second restart must then leave the area without one.
  host->Normalize();
  Pump();
  desktop.RestartTray();
  Pump();
  EXPECT_FALSE(Icon().has_value()) << "a hidden icon is not brought back";
}

TEST_F(TrayIconTest, WithoutANotificationAreaMinimizeToTrayMinimisesToThePicture) {
  std::vector<std::string> said;
  // The old handler is kept because the new one writes into a local vector and must not outlast
  // this test.
  const TDiagnosticHandler previous =
      SetDiagnosticHandler([&](const std::string& text) { said.push_back(text); });
  desktop.SetNotificationArea(false);
  struct Case {
    const char* How;
    std::function<void()> Act;
    TLayerState State;  // where the host ends
  };
  // The cases run in order on one host, each starting from the state the last one left, which is
  // why the later two call Normalize first. MinimizeToTray falls back to lsMinimize, whereas
  // setting IconVisible leaves the state at lsNormal.
  const Case cases[] = {
      {"MinimizeToTray", [&] { host->MinimizeToTray(); }, lsMinimize},
      {"again after Normalize", [&] { host->Normalize(), host->MinimizeToTray(); }, lsMinimize},
      {"IconVisible set in the normal state",
       [&] { host->Normalize(), host->SetIconVisible(true); }, lsNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.How);
    c.Act();
    Pump();
    EXPECT_EQ(host->LayerState(), c.State);
    EXPECT_FALSE(host->IconVisible());
    EXPECT_FALSE(Icon().has_value());
    EXPECT_TRUE(FormShown()) << "the window must stay reachable";
    EXPECT_TRUE(tray->Visible());
  }
  // Restored before the ASSERT below, which returns from the test when it fails and would leave
  // the handler pointing at a dead vector.
  SetDiagnosticHandler(previous);
  // Counted over all three cases: repeated attempts must not repeat the message.
  ASSERT_EQ(said.size(), 1u) << "said once";
  EXPECT_NE(said[0].find("no notification area"), std::string::npos) << said[0];
}

TEST_F(TrayIconTest, DestroyingTheHostRemovesItsIconAndShowsTheForm) {
  host->MinimizeToTray();
  Pump();
  // Kept because the host cannot be asked for its window once it is deleted; for the same reason
  // the checks below query the desktop directly instead of using Icon().
  HWND utility = host->IconHandle();
  ASSERT_TRUE(Icon().has_value());
  delete host;
  // The host was deleted behind the form's back, so the field is cleared before the form is used
  // again.
  tray->Vitrel1 = nullptr;
  EXPECT_FALSE(desktop.TrayIconOf(utility, 1).has_value());
  EXPECT_TRUE(desktop.TrayIcons().empty());
  EXPECT_TRUE(FormShown());
}

TEST_F(TrayIconTest, DestroyingTheFormRemovesTheIconOfItsHost) {
  host->MinimizeToTray();
  Pump();
  ASSERT_FALSE(desktop.TrayIcons().empty());
  tray->Free();
  // Keeps TearDown from freeing the form twice. The host went with the form, so only the desktop's
  // own list of icons is consulted from here on.
  tray = nullptr;
  Pump();
  EXPECT_TRUE(desktop.TrayIcons().empty());
}

TEST_F(TrayIconTest, TheUtilityWindowOutlivesRequestsToGo) {
  HWND utility = host->IconHandle();
  // Each of these is sent straight to the window procedure, which must answer 1 and leave the
  // window standing, because the tray icon's messages arrive there.
  for (UINT msg : {WM_DESTROY, WM_CLOSE, WM_QUERYENDSESSION, WM_QUIT, WM_USERCHANGED, WM_NCDESTROY})
    EXPECT_EQ(SendMessageW(utility, msg, 0, 0), 1) << msg;
  EXPECT_TRUE(IsWindow(utility));
  // The first parameter is the icon's id and the second the mouse message. A single left press is
  // answered with 0 and restores nothing.
  EXPECT_EQ(SendMessageW(utility, WM_TRAYICON, 1, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(SendMessageW(utility, WM_USER + 7, 0, 0), 0);

  // The icon still works afterwards.
  host->MinimizeToTray();
  Pump();
  // Uses the handle taken at the start, so it also shows that the host still works with the same
  // window.
  desktop.DoubleClickTrayIcon(utility, 1);
  Pump();
  EXPECT_EQ(host->LayerState(), lsNormal);
}

TEST_F(TrayIconTest, TrayPropertiesArePublishedWithTheirDefaults) {
  const TPropertyTable& table = PublishedProperties(host);
  const TPropInfo* icon = table.Find("Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Kind, tkClass);
  EXPECT_EQ(icon->TypeName, "TIcon");
  const TPropInfo* hint = table.Find("Hint");
  ASSERT_NE(hint, nullptr);
  // The form text sets a hint, so the value differs from the default and has to be stored.
  EXPECT_FALSE(hint->IsDefault(host)) << "the stored hint is written";
  const TPropInfo* show = table.Find("ShowHint");
  ASSERT_NE(show, nullptr);
  // Nothing in the stored form sets ShowHint or IconVisible, so both are still at their defaults
  // here.
  EXPECT_TRUE(show->IsDefault(host));
  const TPropInfo* visible = table.Find("IconVisible");
  ASSERT_NE(visible, nullptr);
  EXPECT_TRUE(visible->IsDefault(host));
  host->SetShowHint(false);
  // The same property record is asked again: IsDefault reads the host's present value, so
  // switching ShowHint off changes the answer.
  EXPECT_FALSE(show->IsDefault(host));
}

}  // namespace
}  // namespace vitrel::testing
