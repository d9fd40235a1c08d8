#include <string>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/PopupMenu.h"

namespace vitrel::testing {
namespace {

class PopupMenuTest : public ControlsTest {
 protected:
  std::unique_ptr<TForm> form{MakeForm(100, 100, 200, 150)};
  TSwatch* swatch = nullptr;
  TPopupMenu* menu = nullptr;
  std::vector<std::string> chosen;

  void SetUp() override {
    ControlsTest::SetUp();
    swatch = new TSwatch(form.get());
    swatch->SetParent(form.get());
    swatch->SetBounds(10, 10, 50, 50);
    menu = new TPopupMenu(form.get());
    for (const char* caption : {"Open", "-", "Disabled", "Quit"}) {
      auto* item = new TMenuItem(form.get());
      item->SetCaption(caption);
      item->SetEnabled(std::string(caption) != "Disabled");
      item->OnClick = [this](TObject* s) {
        chosen.push_back(static_cast<TMenuItem*>(s)->Caption());
      };
      menu->Items()->Add(item);
    }
    swatch->SetPopupMenu(menu);
    form->Show();
    Pump();
  }

  TPoint Centre(int index) const {
    const TRect r = menu->ItemRect(index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

TEST_F(PopupMenuTest, ARightClickPopsTheMenuUpAtTheCursorAndAClickChoosesAnEntry) {
  desktop.Click(130, 140, mbRight);
  Pump();
  ASSERT_NE(menu->PopupWindow(), nullptr);
  EXPECT_EQ(menu->PopupComponent(), swatch);
  EXPECT_EQ(menu->PopupPoint(), Point(130, 140));
  const auto window = desktop.Window(menu->PopupWindow());
  ASSERT_TRUE(window.has_value());
  EXPECT_TRUE(window->Visible);
  EXPECT_EQ(window->Bounds.Left, 130);
  EXPECT_EQ(window->Bounds.Top, 140);
  // Rows stack downwards; the separator row is thinner than an entry.
  EXPECT_EQ(menu->ItemRect(0).Top, 140);
  EXPECT_EQ(menu->ItemRect(1).Top, menu->ItemRect(0).Bottom);
  EXPECT_LT(menu->ItemRect(1).Height(), menu->ItemRect(0).Height());

  const TPoint quit = Centre(3);
  desktop.Click(quit.X, quit.Y);
  Pump();
  EXPECT_EQ(chosen, std::vector<std::string>{"Quit"});
  EXPECT_EQ(menu->PopupWindow(), nullptr);
}

TEST_F(PopupMenuTest, DisabledEntriesAndSeparatorsAreNotChosenAndAClickOutsideCloses) {
  menu->Popup(300, 300);
  ASSERT_NE(menu->PopupWindow(), nullptr);
  for (int index : {1, 2}) {
    const TPoint p = Centre(index);
    desktop.Click(p.X, p.Y);
    Pump();
  }
  EXPECT_TRUE(chosen.empty());
  ASSERT_NE(menu->PopupWindow(), nullptr);
  desktop.Click(50, 50);
  Pump();
  EXPECT_EQ(menu->PopupWindow(), nullptr);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(PopupMenuTest, NearTheScreenEdgeTheMenuMovesIntoTheWorkArea) {
  desktop.SetScreens({{Rect(0, 0, 800, 600), Rect(0, 0, 800, 560), true}});
  menu->Popup(790, 555);
  const auto window = desktop.Window(menu->PopupWindow());
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->Bounds.Right, 800);
  EXPECT_EQ(window->Bounds.Bottom, 560);
  menu->ClosePopup();
}

TEST_F(PopupMenuTest, WithoutAutoPopupARightClickShowsNothing) {
  menu->SetAutoPopup(false);
  desktop.Click(130, 140, mbRight);
  Pump();
  EXPECT_EQ(menu->PopupWindow(), nullptr);
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

TEST_F(PopupMenuTest, FreeingTheMenuClearsTheControlsReference) {
  delete menu;
  EXPECT_EQ(swatch->PopupMenu(), nullptr);
  desktop.Click(130, 140, mbRight);
  Pump();
}

}  // namespace
}  // namespace vitrel::testing
