// The settings dialog of examples/settings as its user meets it on the
// headless desktop: it writes back as read, resizes by its anchors, tabs in
// tab order, and ends with Enter (OK) and Escape (Cancel).
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/ToolBar.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// Reads the settings form from its form file and drives it through the simulated desktop. SetUp
// keeps both the file's text and the form made from it, so that the written form can be compared
// with its source. The tests find controls by name through Named, act by sizes, keys and clicks,
// and then read the controls' state. The modal test runs its steps from the idle handler, because
// ShowModal does not return in between.
class SettingsDialogTest : public ControlsTest {
 protected:
  std::string text;
  std::unique_ptr<TForm> form;

  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStandardControls();
    // The form file is found from the source tree's root. Without the variable the set-up stops at
    // the assertion, before a null pointer reaches std::string.
    const char* root = std::getenv("VITREL_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    TStringStream file;
    file.LoadFromFile(std::string(root) + "/examples/settings/settings.dfm");
    text = file.DataString();
    TStringStream in(text);
    form.reset(dynamic_cast<TForm*>(ReadRootComponent(in)));
    ASSERT_TRUE(form);
  }
  void TearDown() override {
    // A handler still set here would refer to locals of a test body that has already ended, so it
    // goes before the form does.
    desktop.SetIdleHandler(nullptr);
    form.reset();
    ControlsTest::TearDown();
  }
  TControl* Named(const std::string& name) {
    auto* c = dynamic_cast<TControl*>(form->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
};

TEST_F(SettingsDialogTest, TheExampleWritesBackTheBytesItWasReadFrom) {
  TStringStream out;
  WriteComponent(out, form.get(), sofText);
  EXPECT_EQ(out.DataString(), text);
  auto* view = dynamic_cast<TListView*>(Named("LayerView"));
  ASSERT_EQ(view->Items()->Count(), 3);
  EXPECT_EQ(view->Items()->Item(2)->SubItems()->Strings(0), "100 %");
  EXPECT_EQ(dynamic_cast<TToolBar*>(Named("ToolBar1"))->Images()->Count(), 3);
}

TEST_F(SettingsDialogTest, GrowingTheDialogMovesAndStretchesByTheAnchors) {
  form->Show();
  Pump();
  struct Before {
    const char* Name;
    TRect Bounds;
  };
  std::vector<Before> before;
  for (const char* name : {"NameEdit", "TopmostCheck", "LayerView", "OkButton", "NameLabel"})
    before.push_back({name, Named(name)->BoundsRect()});
  // Two different amounts, 40 across and 30 down, make a mix-up of the axes show in the expected
  // rectangles.
  form->SetClientWidth(form->ClientWidth() + 40);
  form->SetClientHeight(form->ClientHeight() + 30);
  Pump();
  const auto now = [&](const char* name) { return Named(name)->BoundsRect(); };
  const auto was = [&](const char* name) {
    for (const Before& b : before)
      if (std::string(b.Name) == name) return b.Bounds;
    return TRect{};
  };
  // Left and right anchors stretch; right alone moves; all four stretch both ways.
  EXPECT_EQ(now("NameEdit"), Rect(was("NameEdit").Left, was("NameEdit").Top,
                                  was("NameEdit").Right + 40, was("NameEdit").Bottom));
  TRect moved = was("TopmostCheck");
  OffsetRect(moved, 40, 0);
  EXPECT_EQ(now("TopmostCheck"), moved);
  EXPECT_EQ(now("LayerView"), Rect(was("LayerView").Left, was("LayerView").Top,
                                   was("LayerView").Right + 40, was("LayerView").Bottom + 30));
  moved = was("OkButton");
  OffsetRect(moved, 40, 30);
  EXPECT_EQ(now("OkButton"), moved);
  EXPECT_EQ(now("NameLabel"), was("NameLabel"));
}

TEST_F(SettingsDialogTest, TabVisitsTheControlsInTabOrder) {
  form->Show();
  Pump();
  std::vector<std::string> visited;
  // The active control is noted before Tab is pressed, so the first entry is the one focused on
  // showing. Seven controls and eight rounds let the last entry show the wrap back to NameEdit.
  for (int i = 0; i < 8; ++i) {
    visited.push_back(form->ActiveControl() ? form->ActiveControl()->Name() : "-");
    desktop.Key(VK_TAB);
    Pump();
  }
  EXPECT_EQ(visited,
            (std::vector<std::string>{"NameEdit", "SkinCombo", "TopmostCheck", "PositionList",
                                      "LayerView", "OkButton", "CancelButton", "NameEdit"}));
}

struct EndCase {
  const char* Name;
  WORD Key;
  TModalResult Expected;
};

TEST_F(SettingsDialogTest, EnterEndsWithOkAndEscapeWithCancelAfterTheUserWorkedInIt) {
  const EndCase cases[] = {{"Enter", VK_RETURN, mrOk}, {"Escape", VK_ESCAPE, mrCancel}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();  // a fresh dialog each time
    // Where the dialog's client area is once it is shown (centred).
    const auto at = [&](int32_t x, int32_t y) { return form->ClientToScreen(TPoint{x, y}); };
    // One step at each idle: keys go to the window focused when they are typed.
    const std::vector<std::function<void()>> steps = {
        [&] { desktop.Click(at(100, 80).X, at(100, 80).Y); },
        [&] {
          // End puts the caret behind the text, so the typing appends to it. Tab then moves on to
          // SkinCombo, which gets the next step's Up.
          desktop.Key(VK_END);
          desktop.Type(" 2");
          desktop.Key(VK_TAB);
        },
        [&] { desktop.Key(VK_UP); },
        [&] {
          // Four lines of 13 lie above the fifth, so y is 98 + 2 + 52 + 5 = 157. The ItemIndex of
          // 4 checked below is this line.
          const TPoint bottomRight = at(260, 98 + 2 + 13 * 4 + 5);  // the fifth line
          desktop.Click(bottomRight.X, bottomRight.Y);
        },
        [&] { desktop.Key(c.Key); },
        [&] { desktop.RequestClose(form->Handle()); },  // nothing ended it
    };
    size_t step = 0;
    // The index moves on before its step runs, so a handler entered again from within a step goes
    // on with the next one.
    desktop.SetIdleHandler([&] {
      if (step < steps.size()) steps[step++]();
    });
    EXPECT_EQ(form->ShowModal(), c.Expected);
    // Five of the six steps have run when the key ends the dialog, so step is 5; the closing step
    // would make it 6.
    EXPECT_EQ(step, steps.size() - 1);  // it ended with the key, not the close
    EXPECT_EQ(dynamic_cast<TEdit*>(Named("NameEdit"))->Text(), "My player 2");
    EXPECT_EQ(dynamic_cast<TComboBox*>(Named("SkinCombo"))->Text(), "Light");
    EXPECT_EQ(dynamic_cast<TListBox*>(Named("PositionList"))->ItemIndex(), 4);
    // The handler refers to this round's steps and counter, which end with the round.
    desktop.SetIdleHandler(nullptr);
  }
}

}  // namespace
}  // namespace vitrel::testing
