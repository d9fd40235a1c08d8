/*
 * Opens a popup menu by right click or by a direct Popup call and checks what is shown, which
 * entry is clicked and which references remain. No user is present: a script installed on the
 * desktop receives the entries as shown and returns the command to choose. The chosen entry's
 * OnClick then adds its caption to a list the tests compare.
 */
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
  TMenuItem* more = nullptr;
  std::vector<std::string> chosen;

  // The separator and the disabled entry get the handler too, so a click wrongly passed to them
  // would show up in chosen. The form owns the entries.
  TMenuItem* Item(TMenuItem* parent, const char* caption, bool enabled = true) {
    auto* item = new TMenuItem(form.get());
    item->SetCaption(caption);
    item->SetEnabled(enabled);
    item->OnClick = [this](TObject* s) { chosen.push_back(static_cast<TMenuItem*>(s)->Caption()); };
    parent->Add(item);
    return item;
  }

  // Builds six top entries, one of them hidden, so five are shown; "Deep" sits one level down
  // under "More".
  void SetUp() override {
    ControlsTest::SetUp();
    swatch = new TSwatch(form.get());
    swatch->SetParent(form.get());
    swatch->SetBounds(10, 10, 50, 50);
    menu = new TPopupMenu(form.get());
    Item(menu->Items(), "Open");
    Item(menu->Items(), "-");
    Item(menu->Items(), "Disabled", false);
    Item(menu->Items(), "Hidden")->SetVisible(false);
    more = Item(menu->Items(), "More");
    Item(more, "Deep");
    Item(menu->Items(), "Quit")->SetChecked(true);
    swatch->SetPopupMenu(menu);
    form->Show();
    Pump();
  }
  void TearDown() override {
    desktop.SetPopupScript(nullptr);
    ControlsTest::TearDown();
  }

  // Chooses the entry with this text (searching submenus) when the menu shows.
  void Choose(const std::string& text) {
    // The script outlives this call and therefore holds its own copy of the text.
    desktop.SetPopupScript([text](const std::vector<TPopupMenuItem>& items, TPoint) {
      // A std::function, because the lambda has to call itself for submenus.
      std::function<uint32_t(const std::vector<TPopupMenuItem>&)> find =
          [&](const std::vector<TPopupMenuItem>& list) -> uint32_t {
        for (const TPopupMenuItem& i : list) {
          if (i.Text == text) return i.Command;
          // Zero means not found in this branch, so the search goes on with the next entry.
          if (uint32_t c = find(i.Items)) return c;
        }
        return 0;
      };
      return find(items);
    });
  }
};

TEST_F(PopupMenuTest, ARightClickShowsTheVisibleEntriesAtTheCursorAndClicksTheChosenOne) {
  Choose("Quit");
  // The swatch covers 110 to 159 on the screen, so the click hits it. The popup point stays in
  // screen coordinates.
  desktop.Click(130, 140, mbRight);
  Pump();
  EXPECT_EQ(chosen, std::vector<std::string>{"Quit"});
  EXPECT_EQ(menu->PopupComponent(), swatch);
  EXPECT_EQ(menu->PopupPoint(), Point(130, 140));
  const auto& shown = desktop.LastPopupMenu();
  EXPECT_EQ(shown.At, Point(130, 140));
  ASSERT_EQ(shown.Items.size(), 5u);  // the hidden entry is left out
  struct Row {
    const char* Text;
    bool Separator, Enabled, Checked;
    size_t Subitems;
  };
  const Row rows[] = {{"Open", false, true, false, 0},
                      {"", true, true, false, 0},
                      {"Disabled", false, false, false, 0},
                      {"More", false, true, false, 1},
                      {"Quit", false, true, true, 0}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(shown.Items[i].Text, rows[i].Text) << i;
    EXPECT_EQ(shown.Items[i].Separator, rows[i].Separator) << i;
    // Whether a separator counts as enabled is left open.
    if (!rows[i].Separator) {
      EXPECT_EQ(shown.Items[i].Enabled, rows[i].Enabled) << i;
    }
    EXPECT_EQ(shown.Items[i].Checked, rows[i].Checked) << i;
    EXPECT_EQ(shown.Items[i].Items.size(), rows[i].Subitems) << i;
  }
}

TEST_F(PopupMenuTest, SubmenuEntriesCanBeChosenAndDisabledOnesOrDismissalClickNothing) {
  struct Case {
    std::string Choice;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {{"Deep", {"Deep"}}, {"Disabled", {}}, {"", {}}};
  for (const Case& k : cases) {
    chosen.clear();
    Choose(k.Choice);
    // Popup returns after the choice has been handled, so no pump is needed.
    menu->Popup(300, 300);
    EXPECT_EQ(chosen, k.Expected) << k.Choice;
  }
}

TEST_F(PopupMenuTest, OnPopupRunsBeforeTheMenuShowsAndCanChangeIt) {
  menu->OnPopup = [this](TObject*) { more->SetVisible(false); };
  Choose("Open");
  menu->Popup(10, 10);
  // Hiding "More" in OnPopup leaves four of the five entries.
  EXPECT_EQ(desktop.LastPopupMenu().Items.size(), 4u);
  EXPECT_EQ(chosen, std::vector<std::string>{"Open"});
}

TEST_F(PopupMenuTest, WithoutAutoPopupARightClickShowsNothing) {
  menu->SetAutoPopup(false);
  // Compared with a later reading, so the test does not depend on the count starting at zero.
  const int32_t before = desktop.LastPopupMenu().Count;
  desktop.Click(130, 140, mbRight);
  Pump();
  EXPECT_EQ(desktop.LastPopupMenu().Count, before);
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

TEST_F(PopupMenuTest, FreeingTheMenuOrTheComponentClearsTheReferences) {
  menu->SetPopupComponent(swatch);
  // The form owns the swatch, and deleting it directly also takes it off the form's list.
  delete swatch;
  EXPECT_EQ(menu->PopupComponent(), nullptr);
  auto* other = new TSwatch(form.get());
  other->SetPopupMenu(menu);
  delete menu;
  EXPECT_EQ(other->PopupMenu(), nullptr);
}

}  // namespace
}  // namespace vitrel::testing
