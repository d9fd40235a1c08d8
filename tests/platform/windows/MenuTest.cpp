/*
 * Builds a popup menu, shows it through TrackPopupMenu and checks what the backend was given and
 * how its answer reaches the caller. A script set on the desktop plays the user and returns a
 * command number, with 0 for no choice. The answer comes back as the return value or as a posted
 * WM_COMMAND, depending on TPM_RETURNCMD.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class MenuTest : public WindowTest {
 protected:
  HMENU menu = nullptr;
  HWND owner = nullptr;
  void SetUp() override {
    WindowTest::SetUp();
    owner = MakeWindow(Bounds(0, 0, 10, 10), WS_POPUP);
    menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 30, u"Deep");
    AppendMenuW(menu, MF_STRING, 10, u"Open");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 20, u"Close");
    // The submenu now belongs to menu, so TearDown destroys menu alone.
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  }
  void TearDown() override {
    DestroyMenu(menu);
    WindowTest::TearDown();
  }
};

TEST_F(MenuTest, TheBackendSeesTheMenuAsBuilt) {
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, owner, nullptr);
  const auto& shown = desktop.LastPopupMenu();
  ASSERT_EQ(shown.Items.size(), 4u);
  EXPECT_EQ(shown.At, (TPoint{5, 6}));
  EXPECT_EQ(shown.Owner, HandleValue(owner));
  EXPECT_EQ(shown.Items[0].Text, "Open");
  EXPECT_EQ(shown.Items[0].Command, 10u);
  EXPECT_TRUE(shown.Items[1].Separator);
  EXPECT_FALSE(shown.Items[2].Enabled);
  ASSERT_EQ(shown.Items[3].Items.size(), 1u);
  EXPECT_EQ(shown.Items[3].Items[0].Command, 30u);
}

TEST_F(MenuTest, OnlyAnEnabledItemCanBeChosen) {
  struct Case {
    uint32_t Answer;
    BOOL Returned;
  };
  // 30 sits in the submenu and is still found; 20 is grayed and 99 is not in the menu, so both
  // count as no choice.
  const Case cases[] = {{10, 10}, {30, 30}, {20, 0}, {99, 0}, {0, 0}};
  for (const Case& c : cases) {
    desktop.SetPopupScript([&](const std::vector<TPopupMenuItem>&, TPoint) { return c.Answer; });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), c.Returned) << c.Answer;
  }
}

TEST_F(MenuTest, WithoutReturnCmdTheChoiceArrivesAsCommand) {
  desktop.SetPopupScript([](const std::vector<TPopupMenuItem>&, TPoint) { return 10u; });
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 0, 0, 0, owner, nullptr));
  // Clearing log here loses nothing, since the command is posted and arrives with Pump.
  log.clear();
  Pump();
  EXPECT_EQ(Only({WM_COMMAND}), (std::vector<Received>{{owner, WM_COMMAND, 10, 0}}));
  desktop.SetPopupScript(nullptr);
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, HandleFromValue(0x4444), nullptr));
}

TEST_F(MenuTest, DestroyingAMenuDestroysItsSubmenus) {
  HMENU parent = CreatePopupMenu();
  HMENU child = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(child), u"Sub"));
  // A menu inside itself would make destruction go round in a circle.
  EXPECT_FALSE(AppendMenuW(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(parent), u"Self"));
  EXPECT_TRUE(DestroyMenu(parent));
  EXPECT_EQ(GetMenuItemCount(child), -1);
  EXPECT_FALSE(DestroyMenu(child));
}

}  // namespace
}  // namespace vitrel::testing
