// Shortcuts of menu entries and actions: a key combination pressed anywhere in
// the form runs the entry or action that has it, in the classic order (the
// focused control's pop-up menus, the form's menu bar, its action lists),
// before the control or the form's key preview sees the key; what is
// disabled or invisible does not run.
#include <string>
#include <vector>

#include "platform/controls/ActionList.h"
#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MainMenu.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ShortCut.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// Ctrl+S is 16467, Ctrl+F 16454, F5..F8 116..119, Ctrl+P 16464.
constexpr const char* kForm = R"(object F: TForm
  Left = 100
  Top = 100
  BorderStyle = bsNone
  ClientHeight = 120
  ClientWidth = 200
  KeyPreview = True
  Menu = MainMenu1
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 120
    Height = 21
    PopupMenu = PopupMenu1
    TabOrder = 0
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      object Save1: TMenuItem
        Caption = 'Save'
        ShortCut = 16467
      end
      object Open1: TMenuItem
        Caption = 'Open'
        ShortCut = 'Ctrl+O'
      end
      object Hidden1: TMenuItem
        Caption = 'Hidden'
        ShortCut = 116
        Visible = False
      end
      object Off1: TMenuItem
        Caption = 'Off'
        Enabled = False
        ShortCut = 117
      end
      object Find1: TMenuItem
        Action = FindAction
      end
    end
  end
  object PopupMenu1: TPopupMenu
    object Print1: TMenuItem
      Caption = 'Print'
      ShortCut = 16464
    end
  end
  object ActionList1: TActionList
    object SaveAction: TAction
      Caption = 'Save'
      ShortCut = 16467
    end
    object FindAction: TAction
      Caption = 'Find'
      ShortCut = 16454
    end
    object OffAction: TAction
      Caption = 'Off'
      Enabled = False
      ShortCut = 117
    end
    object HiddenAction: TAction
      Caption = 'Hidden'
      ShortCut = 118
      Visible = False
    end
    object UpdatedAction: TAction
      Caption = 'Updated'
      ShortCut = 119
    end
  end
end
)";

// Reads the form of kForm and gives its entries, actions and controls handlers that write into one
// journal, so a test compares both what ran and in which order. A key taken by a shortcut leaves
// the line of its entry or action; a key that goes on leaves a form line and then an edit line.
// The tests that press keys clear the journal first, so that lines from the set-up do not count.
class ShortCutTest : public ControlsTest {
 protected:
  std::unique_ptr<TForm> form;
  std::vector<std::string> journal;

  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStandardControls();
    TStringStream in(kForm);
    form.reset(dynamic_cast<TForm*>(ReadRootComponent(in)));
    ASSERT_TRUE(form);
    // Find1 is not in this list: it runs FindAction, whose own line shows that the shortcut got
    // there.
    for (const char* name : {"Save1", "Open1", "Hidden1", "Off1", "Print1"})
      Find<TMenuItem>(name)->OnClick = [this, name](TObject*) {
        journal.push_back(std::string("menu ") + name);
      };
    for (const char* name : {"SaveAction", "FindAction", "OffAction", "HiddenAction",
                             "UpdatedAction"})
      Find<TAction>(name)->OnExecute = [this, name](TObject*) {
        journal.push_back(std::string("action ") + name);
      };
    // The shortcut has to ask for this update before it decides whether the action may run. The
    // journal then has the update line followed by the key lines, and no line for the action
    // itself.
    Find<TAction>("UpdatedAction")->OnUpdate = [this](TObject*) {
      journal.push_back("update UpdatedAction");
      Find<TAction>("UpdatedAction")->SetEnabled(false);
    };
    // The Ctrl key itself reaches both, as any key does; it is left out.
    form->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
      // KeyPreview is True in kForm, so the form's handler sees a key before the edit's does.
      if (key != VK_CONTROL) journal.push_back("form key " + std::to_string(key));
    };
    Find<TEdit>("Edit1")->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
      if (key != VK_CONTROL) journal.push_back("edit key " + std::to_string(key));
    };
    form->Show();
    // The focus decides whose pop-up menu is searched and which control gets a key that no
    // shortcut takes.
    Find<TEdit>("Edit1")->SetFocus();
    Pump();
  }
  void TearDown() override {
    // The handlers write to this fixture's journal, so the form is destroyed while the journal
    // still exists.
    form.reset();
    ControlsTest::TearDown();
  }
  template <class T>
  T* Find(const char* name) {
    auto* c = dynamic_cast<T*>(form->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Ctrl is pressed before the key and released after it, and is also passed along in the
  // modifiers. Another modifier would be passed without a key press of its own. The pump at the
  // end lets the key be handled before the journal is compared.
  void Press(uint16_t vk, uint32_t modifiers) {
    if (modifiers & imControl) desktop.KeyDown(VK_CONTROL);
    desktop.Key(vk, modifiers);
    if (modifiers & imControl) desktop.KeyUp(VK_CONTROL);
    Pump();
  }
};

TEST_F(ShortCutTest, AKeyCombinationRunsTheEntryOrActionThatHasItInTheClassicOrder) {
  struct Case {
    const char* What;
    uint16_t Key;
    uint32_t Modifiers;
    std::vector<std::string> Journal;
  };
  // The function keys are offsets from VK_F1, which is 112: VK_F1 + 4 is 116, the shortcut of
  // Hidden1. The journal is compared as a whole, so a second handler for the same shortcut, or a
  // key line after it, fails the case. Save1 and SaveAction share 16467, and just the menu entry
  // may run.
  const Case cases[] = {
      {"the menu bar's entry before the action with the same shortcut", 'S', imControl,
       {"menu Save1"}},
      {"a shortcut written as text", 'O', imControl, {"menu Open1"}},
      {"an action's shortcut, its menu entry runs it", 'F', imControl, {"action FindAction"}},
      {"the focused control's pop-up menu", 'P', imControl, {"menu Print1"}},
      {"an invisible entry does not run: the key goes on", VK_F1 + 4, 0,
       {"form key 116", "edit key 116"}},
      {"a disabled entry and a disabled action do not run", VK_F1 + 5, 0,
       {"form key 117", "edit key 117"}},
      {"an invisible action does not run", VK_F1 + 6, 0, {"form key 118", "edit key 118"}},
      {"an action its update disables does not run", VK_F1 + 7, 0,
       {"update UpdatedAction", "form key 119", "edit key 119"}},
      {"a key without a shortcut", 'S', 0, {"form key 83", "edit key 83"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    journal.clear();
    Press(c.Key, c.Modifiers);
    EXPECT_EQ(journal, c.Journal);
  }
}

TEST_F(ShortCutTest, TheFormItselfWithTheFocusRunsShortcutsToo) {
  // With the edit disabled, the form's own window takes the focus. The edit's pop-up menu is then
  // out of the way, and the shortcut must be found through the form's menu bar or action list.
  Find<TEdit>("Edit1")->SetEnabled(false);
  form->SetFocus();
  Pump();
  journal.clear();
  Press('F', imControl);
  EXPECT_EQ(journal, std::vector<std::string>{"action FindAction"});
}

TEST_F(ShortCutTest, ShortcutsWriteBackAsTheClassicIntegers) {
  TStringStream out;
  WriteComponent(out, form.get(), sofText);
  const std::string text = out.DataString();
  // Open1 was read from the text 'Ctrl+O' but is written as a number: 16384 for Ctrl and 79 for
  // the letter O make 16463.
  EXPECT_NE(text.find("ShortCut = 16463"), std::string::npos) << "Ctrl+O as an integer";
  EXPECT_NE(text.find("ShortCut = 16467"), std::string::npos);
  // The entry of an action keeps the action's shortcut without storing it.
  EXPECT_EQ(Find<TMenuItem>("Find1")->ShortCut(), 16454);
  // Other entries and actions do write a ShortCut line, so the search is limited to the text
  // between the header of Find1 and the next "end".
  const size_t find1 = text.find("object Find1: TMenuItem");
  ASSERT_NE(find1, std::string::npos);
  EXPECT_EQ(text.substr(find1, text.find("end", find1) - find1).find("ShortCut"), std::string::npos);
}

// Checks both directions for each pair, so the texts are the exact spelling and modifier order
// that ShortCutToText gives.
TEST(ShortCutText, NamesAndValuesOfKeyCombinations) {
  struct Case {
    const char* Text;
    TShortCut Value;
  };
  // A value is a key code with modifier bits added: Ctrl+S is 16384 + 83 = 16467, the number used
  // in kForm.
  const Case cases[] = {
      {"Ctrl+S", scCtrl | 'S'},         {"Shift+Ctrl+Z", scShift | scCtrl | 'Z'},
      {"Alt+F4", scAlt | (VK_F1 + 3)},  {"Del", VK_DELETE},
      {"Shift+PgDn", scShift | VK_NEXT}, {"F12", VK_F12},
      {"Ctrl+0", scCtrl | '0'},         {"Ctrl+Enter", scCtrl | VK_RETURN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.Value), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
  }
  EXPECT_EQ(TextToShortCut("ctrl+s"), scCtrl | 'S');
  // A text that cannot be read gives scNone and no exception: here an empty text, a modifier
  // without a key, an unknown key name, a key before its modifier and an unknown modifier.
  for (const char* bad : {"", "Ctrl+", "Ctrl+Banana", "S+Ctrl", "Hyper+S"})
    EXPECT_EQ(TextToShortCut(bad), scNone) << bad;
}

}  // namespace
}  // namespace vitrel::testing
