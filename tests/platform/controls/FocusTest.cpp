/*
 * Exercises keyboard focus on one dialog with five windowed controls: tab order, arrow keys,
 * default and cancel buttons, key preview, and enter and exit events. The fixture builds and shows
 * the dialog, so a test starts with A focused. Simulated input waits in the desktop's queue until
 * Pump, or the loop inside ShowModal, handles it, while SetFocus and SetActiveControl act at once.
 * Handlers installed by the fixture append to one shared log, which a test can clear before the
 * part it wants to compare.
 */
#include <functional>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/Screen.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// A windowed control that takes the focus and logs its key events by name.
class TKeyBox : public TWinControl {
  VITREL_CLASS(TKeyBox, TWinControl)

  explicit TKeyBox(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }
  LRESULT Wants = 0;  // what WM_GETDLGCODE answers

 protected:
  // Reads the field at each query, so a test can change the answer of a live control between two
  // keys.
  LRESULT WantKeys() override { return Wants; }
};

// A dialog at (100, 100): three boxes A, B, C and the OK (default) and
// Cancel buttons, created in the order A, OK, B, Cancel, C.
class FocusTest : public ControlsTest {
 protected:
  // Must stay the first member: the initializers below create controls owned by and parented to
  // this form. Their declaration order is also the creation order, on which the default tab order
  // A, OK, B, Cancel, C rests.
  std::unique_ptr<TForm> form{MakeForm(100, 100, 300, 200)};
  TKeyBox* a = Box("A", 10);
  TButton* ok = Button("OK", 40, true, false, mrOk);
  TKeyBox* b = Box("B", 70);
  TButton* cancel = Button("Cancel", 100, false, true, mrCancel);
  TKeyBox* c = Box("C", 130);
  std::vector<std::string> log;

  TKeyBox* Box(const char* name, int32_t y) {
    auto* box = new TKeyBox(form.get());
    box->SetName(name);
    box->SetParent(form.get());
    box->SetBounds(10, y, 100, 20);
    Record(box);
    return box;
  }
  // The click handler keeps the name pointer itself and not a copy of the text, so the name has to
  // outlive the button; the callers pass literals.
  TButton* Button(const char* name, int32_t y, bool isDefault, bool isCancel, TModalResult r) {
    auto* button = new TButton(form.get());
    button->SetName(name);
    button->SetParent(form.get());
    button->SetBounds(150, y, 75, 25);
    button->SetDefault(isDefault);
    button->SetCancel(isCancel);
    button->SetModalResult(r);
    button->OnClick = [this, name](TObject*) { log.push_back(std::string("click ") + name); };
    Record(button);
    return button;
  }
  // Installs handlers that only log and leave key and character unchanged, so the control still
  // acts on them. The name is copied here, so set it before calling; a key-down of X on B logs
  // "down B 88".
  void Record(TWinControl* control) {
    const std::string name = control->Name();
    control->OnEnter = [this, name](TObject*) { log.push_back("enter " + name); };
    control->OnExit = [this, name](TObject*) { log.push_back("exit " + name); };
    control->OnKeyDown = [this, name](TObject*, WORD& key, TShiftState) {
      log.push_back("down " + name + " " + std::to_string(key));
    };
    control->OnKeyPress = [this, name](TObject*, char16_t& ch) {
      log.push_back("press " + name + " " + std::string(1, static_cast<char>(ch)));
    };
  }
  // Asks for both the form's active control and the real focus. A control that the form merely
  // remembers as active, without the focus, gives "-", just as no active control does.
  std::string FocusedName() const {
    TWinControl* active = form->ActiveControl();
    return active && active->Focused() ? active->Name() : "-";
  }
  void SetUp() override {
    ControlsTest::SetUp();
    form->SetName("Dialog");
    form->Show();
    Pump();
  }
  // The modal test leaves an idle handler that refers to its own local variables, so it is removed
  // before the base class tears down the rest.
  void TearDown() override {
    desktop.SetIdleHandler(nullptr);
    ControlsTest::TearDown();
  }
};

TEST_F(FocusTest, ShowingTheFormFocusesTheFirstTabStop) {
  EXPECT_EQ(FocusedName(), "A");
  EXPECT_EQ(log, std::vector<std::string>{"enter A"});
  EXPECT_EQ(Screen->ActiveForm(), form.get());
  EXPECT_EQ(Screen->ActiveControl(), a);
  form->Hide();
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
}

TEST_F(FocusTest, TabAndShiftTabFollowTabOrderSkippingWhatCannotTakeTheFocus) {
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    uint32_t Modifiers;
    std::vector<std::string> Expected;  // focused after each Tab
  };
  // With C moved first the order is C, A, OK, B, Cancel. Starting from A, the Tabs therefore give
  // OK, B, Cancel, then wrap round to C and A, the same sequence as in creation order.
  const Case cases[] = {
      {"creation order", [] {}, 0, {"OK", "B", "Cancel", "C", "A"}},
      {"backwards", [] {}, imShift, {"C", "Cancel", "B", "OK", "A"}},
      {"C moved first", [this] { c->SetTabOrder(0); }, 0, {"OK", "B", "Cancel", "C", "A"}},
      {"B last", [this] { b->SetTabOrder(4); }, 0, {"OK", "Cancel", "C", "B", "A"}},
      {"B hidden", [this] { b->Hide(); }, 0, {"OK", "Cancel", "C", "A"}},
      {"B disabled", [this] { b->SetEnabled(false); }, 0, {"OK", "Cancel", "C", "A"}},
      {"B no tab stop", [this] { b->SetTabStop(false); }, 0, {"OK", "Cancel", "C", "A"}},
  };
  for (const Case& k : cases) {
    // Undoes what an earlier case hid, disabled or took out of the tab order; the cases share one
    // form.
    for (TKeyBox* box : {a, b, c}) {
      box->Show();
      box->SetEnabled(true);
      box->SetTabStop(true);
    }
    // An index past the end puts a control last, so moving all five in creation order rebuilds
    // that order. From C, A, OK, B, Cancel the first move gives C, OK, B, Cancel, A, and the fifth
    // ends with C last.
    for (TWinControl* w : std::initializer_list<TWinControl*>{a, ok, b, cancel, c})
      w->SetTabOrder(99);  // back to creation order
    a->SetFocus();
    Pump();
    k.Setup();
    std::vector<std::string> got;
    for (size_t i = 0; i < k.Expected.size(); ++i) {
      desktop.Key(VK_TAB, k.Modifiers);
      if (k.Modifiers & imShift) desktop.KeyUp(VK_SHIFT);
      Pump();
      got.push_back(FocusedName());
    }
    EXPECT_EQ(got, k.Expected) << k.Name;
  }
}

// Where no click is expected, mrCancel comes from the close request at the third idle. The empty
// Clicked is what tells this apart from the Cancel button, which gives the same result.
TEST_F(FocusTest, EnterAndEscapeEndAModalFormWithTheButtonsModalResults) {
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    WORD Key;
    uint32_t Modifiers;
    TModalResult Expected;
    std::string Clicked;
  };
  const Case cases[] = {
      {"Enter in a box: the default button", [] {}, VK_RETURN, 0, mrOk, "click OK"},
      {"Escape: the cancel button", [] {}, VK_ESCAPE, 0, mrCancel, "click Cancel"},
      {"Enter on the focused Cancel button", [this] { cancel->SetFocus(); }, VK_RETURN, 0, mrCancel,
       "click Cancel"},
      {"Enter with no default button: nothing until closed", [this] { ok->SetDefault(false); },
       VK_RETURN, 0, mrCancel, ""},
      {"Enter in a box that wants it", [this] { a->Wants = DLGC_WANTALLKEYS; }, VK_RETURN, 0,
       mrCancel, ""},
      {"Shift+Enter is no dialog key", [] {}, VK_RETURN, imShift, mrCancel, ""},
      {"the form previews and keeps the key",
       [this] {
         form->SetKeyPreview(true);
         form->OnKeyDown = [](TObject*, WORD& key, TShiftState) { key = 0; };
       },
       VK_RETURN, 0, mrCancel, ""},
  };
  for (const Case& k : cases) {
    // SetUp has already shown the form, and a visible form cannot be shown modally. Clearing the
    // active control further down lets the next showing focus A again, even after the case that
    // focused Cancel.
    form->Hide();
    ok->SetDefault(true);
    a->Wants = 0;
    form->SetKeyPreview(false);
    form->OnKeyDown = nullptr;
    form->SetActiveControl(nullptr);
    log.clear();
    int idles = 0;
    // Runs whenever the modal loop has nothing left to handle. The first idle sends the key, with
    // the form shown and its focus settled; the second leaves the key time to work; the third
    // closes a form that is still open, so a key without effect cannot hang the test.
    desktop.SetIdleHandler([&] {
      ++idles;
      if (idles == 1) {
        k.Setup();
        desktop.Key(k.Key, k.Modifiers);
      } else if (idles == 3) {
        // Nothing ended the loop: the user closes the window.
        desktop.RequestClose(form->Handle());
      }
    });
    EXPECT_EQ(form->ShowModal(), k.Expected) << k.Name;
    std::string clicked;
    for (const std::string& entry : log)
      if (entry.starts_with("click")) clicked = entry;
    EXPECT_EQ(clicked, k.Clicked) << k.Name;
  }
}

// The form logs too, so the log shows the order for the key-down and the character alike: the form
// first, then B.
TEST_F(FocusTest, KeysReachTheFocusedControlAfterTheFormsPreview) {
  form->SetKeyPreview(true);
  Record(form.get());
  b->SetFocus();
  Pump();
  log.clear();
  desktop.KeyDown('X');
  desktop.Type("x");
  Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"down Dialog 88", "down B 88", "press Dialog x",
                                           "press B x"}));
}

// The sibling order is A, OK, B, Cancel, C, and B gets the focus back before each key, so one step
// forward is Cancel and one step back is OK.
TEST_F(FocusTest, ArrowsStepAmongSiblingsUnlessTheControlWantsThem) {
  struct Case {
    const char* Name;
    WORD Key;
    LRESULT Wants;  // of B
    std::string Expected;
  };
  const Case cases[] = {
      {"right: the next sibling", VK_RIGHT, 0, "Cancel"},
      {"down: the next sibling", VK_DOWN, 0, "Cancel"},
      {"left: the one before", VK_LEFT, 0, "OK"},
      {"up: the one before", VK_UP, 0, "OK"},
      {"B wants arrows", VK_DOWN, DLGC_WANTARROWS, "B"},
  };
  for (const Case& k : cases) {
    b->Wants = k.Wants;
    b->SetFocus();
    Pump();
    desktop.Key(k.Key);
    Pump();
    EXPECT_EQ(FocusedName(), k.Expected) << k.Name;
  }
}

// The target of a key has to be found when the key is handled and not when it is queued: the first
// Tab goes from A to OK, the second to B, and Q (81) then arrives at B.
TEST_F(FocusTest, KeysTypedAheadGoWhereTheKeysBeforeThemMovedTheFocus) {
  log.clear();
  // All typed before the loop handles any of them.
  desktop.Key(VK_TAB);
  desktop.Key(VK_TAB);
  desktop.KeyDown('Q');
  Pump();
  EXPECT_EQ(FocusedName(), "B");
  EXPECT_EQ(log.back(), "down B 81");
}

TEST_F(FocusTest, FocusMovesWithClicksSetFocusAndActiveControlWithEnterAndExit) {
  log.clear();
  // The form's origin plus the client point (20, 75), which lies inside B's 10 to 110 by 70 to 90.
  desktop.Click(100 + 20, 100 + 75);  // on B
  Pump();
  EXPECT_EQ(FocusedName(), "B");
  c->SetFocus();
  form->SetActiveControl(ok);
  EXPECT_EQ(FocusedName(), "OK");
  EXPECT_EQ(log, (std::vector<std::string>{"exit A", "enter B", "exit B", "enter C", "exit C",
                                           "enter OK"}));
  c->Hide();
  EXPECT_THROW(c->SetFocus(), EInvalidOperation);
  EXPECT_FALSE(c->CanFocus());
}

TEST_F(FocusTest, ARemovedOrFreedActiveControlIsForgotten) {
  b->SetFocus();
  delete b;
  b = nullptr;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  // Tab has to find a control although there is no active one to start from; which control it
  // finds is left open.
  desktop.Key(VK_TAB);
  Pump();
  EXPECT_NE(FocusedName(), "-");
}

TEST_F(FocusTest, TheDefaultLookMovesToTheFocusedButton) {
  EXPECT_TRUE(ok->Active());
  EXPECT_FALSE(cancel->Active());
  cancel->SetFocus();
  EXPECT_FALSE(ok->Active());
  EXPECT_TRUE(cancel->Active());
  // C is no button, so the default look returns to the button marked as default.
  c->SetFocus();
  EXPECT_TRUE(ok->Active());
  EXPECT_FALSE(cancel->Active());
}

TEST_F(FocusTest, SpaceClicksTheFocusedButtonOnRelease) {
  ok->SetFocus();
  Pump();
  log.clear();
  desktop.KeyDown(VK_SPACE);
  Pump();
  EXPECT_TRUE(ok->Down());
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](auto& e) { return e == "click OK"; }));
  desktop.KeyUp(VK_SPACE);
  Pump();
  EXPECT_FALSE(ok->Down());
  EXPECT_EQ(log.back(), "click OK");
  // The click sets the form's result even though the form is not being shown modally.
  EXPECT_EQ(form->ModalResult(), mrOk);
}

}  // namespace
}  // namespace vitrel::testing
