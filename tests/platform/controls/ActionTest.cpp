/*
 * Tests how actions drive buttons and menu entries on a form loaded from text. The form is read
 * from kForm, which ties object names to fields and event names to handlers through Publish.
 * Clicks, idle passes and menu openings then run those handlers, which append a line to the shared
 * Journal, and the tests compare its lines and their order. Since forms and messages depend on the
 * simulated desktop, the fixture registers classes and the form text before it creates the form.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ActionList.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/FormResources.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Stream.h"

namespace vitrel::testing {
namespace {

// Shared by the form's handlers and the lambdas set in tests. It has to be cleared right before
// the step under test, or notes from loading and showing the form would be counted too.
std::vector<std::string> Journal;

// An editor-like form: two buttons on actions of one list, the first with a
// caption of its own, and handlers that note what runs.
class TActionForm : public TForm {
  VITREL_CLASS(TActionForm, TForm)

  explicit TActionForm(TComponent* AOwner) : TForm(AOwner) {}

  // Set while the form text is read, by matching object names with the Field entries in Publish. A
  // test that deletes one of these objects must also reset its field.
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* Action1 = nullptr;
  TAction* Action2 = nullptr;
  bool ListHandles = false;  // the list's OnUpdate handles Action2
  bool Action1Enabled = true;

  // The strings must equal the object and event names in kForm, because the link between text and
  // code is made by name.
  static void Publish(TPublisher<TActionForm>& p) {
    p.Field("Button1", &TActionForm::Button1)
        .Field("Button2", &TActionForm::Button2)
        .Field("ActionList1", &TActionForm::ActionList1)
        .Field("Action1", &TActionForm::Action1)
        .Field("Action2", &TActionForm::Action2)
        .Handler("ActionList1Update", &TActionForm::ActionList1Update)
        .Handler("Action1Execute", &TActionForm::Action1Execute)
        .Handler("Action2Execute", &TActionForm::Action2Execute)
        .Handler("Action2Update", &TActionForm::Action2Update)
        .Handler("FormKeyDown", &TActionForm::FormKeyDown);
  }
  void FormKeyDown(TObject*, WORD& Key, TShiftState) {
    Journal.push_back("form key " + std::to_string(Key));
  }
  // Runs once per action in a pass and sets Action1's state on either call. Setting Handled for
  // Action2 stops that action's own OnUpdate from running.
  void ActionList1Update(TBasicAction* Action, bool& Handled) {
    Journal.push_back("list " + Action->Name());
    Action1->SetEnabled(Action1Enabled);
    if (Action == Action2) Handled = ListHandles;
  }
  // Sender is the action itself; the control that was clicked is found through ActionComponent,
  // which is null when code calls Execute directly. The "-" covers that case.
  void Action1Execute(TObject* Sender) {
    Journal.push_back("execute Action1 from " + static_cast<TComponent*>(Sender)->Name() + " by " +
                      (Action1->ActionComponent() ? Action1->ActionComponent()->Name() : "-"));
  }
  void Action2Execute(TObject*) { Journal.push_back("execute Action2"); }
  void Action2Update(TObject*) { Journal.push_back("update Action2"); }
};

// Serves as input and as the expected output, so property order, indentation and the final line
// break all matter. The buttons name actions that are defined further down, so these links can't
// be completed until the whole form has been read. Button1 has its own caption and Button2 has
// none, and Button1 is active though Button2 comes first in tab order.
const char* const kForm = R"(object ActionForm: TActionForm
  Left = 100
  Top = 100
  ActiveControl = Button1
  BorderStyle = bsNone
  ClientHeight = 120
  ClientWidth = 200
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  PixelsPerInch = 96
  TextHeight = 13
  OnKeyDown = FormKeyDown
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Action = Action1
    Caption = 'Ok'
    ModalResult = 1
    TabOrder = 1
  end
  object Button2: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    Action = Action2
    TabOrder = 0
  end
  object ActionList1: TActionList
    OnUpdate = ActionList1Update
    Left = 120
    Top = 8
    object Action1: TAction
      Caption = 'Yes'
      OnExecute = Action1Execute
    end
    object Action2: TAction
      Caption = 'Delete'
      OnExecute = Action2Execute
      OnUpdate = Action2Update
    end
  end
end
)";

class ActionTest : public ControlsTest {
 protected:
  TActionForm* form = nullptr;

  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStandardControls();
    RegisterClasses<TActionForm>();
    // strlen leaves out the terminating null, so the resource holds just the text. It must be
    // registered before NewForm looks it up by class name.
    RegisterFormResource("TActionForm", std::vector<uint8_t>(kForm, kForm + std::strlen(kForm)));
    Journal.clear();
    form = NewForm<TActionForm>(nullptr);
    form->Show();
    Pump();
  }
  // The form is freed while the base fixture's desktop is still there. It may be null if SetUp
  // stopped early.
  void TearDown() override {
    if (form) form->Free();
    desktop.SetIdleHandler(nullptr);
    UnRegisterFormResource("TActionForm");
    ControlsTest::TearDown();
  }
  // One pass of the message loop with nothing queued: the idle update.
  void Idle() {
    // Waiting messages are handled first so that HandleMessage finds an empty queue and does its
    // idle work. The journal is cleared after that, leaving the notes of this one pass.
    Pump();
    desktop.SetIdleHandler([] {});
    Journal.clear();
    Application->HandleMessage();
    desktop.SetIdleHandler(nullptr);
  }
};

// SetUp has shown the form, while kForm has no Visible entry. Hiding it restores the state it was
// read in, so the text can match exactly.
TEST_F(ActionTest, TheFormFileWritesBackAsItWasRead) {
  form->Hide();
  TStringStream text;
  WriteComponent(text, form, sofText);
  EXPECT_EQ(text.DataString(), kForm);
}

// Button2 takes "Delete" from its action while Button1 keeps "Ok" over the action's "Yes". The
// ModalResult of 1 in the text is mrOk.
TEST_F(ActionTest, AFormFileLinksControlsToActionsAndOwnCaptionsWin) {
  EXPECT_EQ(form->ActionList1->ActionCount(), 2);
  EXPECT_EQ(form->Action2->ActionList(), form->ActionList1);
  EXPECT_EQ(form->Button1->Action(), form->Action1);
  EXPECT_EQ(form->Button1->Caption(), "Ok");
  EXPECT_EQ(form->Button2->Caption(), "Delete");
  EXPECT_EQ(form->Button2->TabOrder(), 0);
  EXPECT_EQ(form->Button1->ModalResult(), mrOk);
  EXPECT_TRUE(form->KeyPreview());
  EXPECT_TRUE(form->Button1->Focused())
      << "the form's ActiveControl, though not first in tab order";

  // A caption equal to the action's follows it; one of the control's own stays.
  form->Action2->SetCaption("Remove");
  // Button2 matches its action's caption and changes with it. Button1 differs from its action, so
  // the new caption "No" does not reach it.
  form->Action1->SetCaption("No");
  EXPECT_EQ(form->Button2->Caption(), "Remove");
  EXPECT_EQ(form->Button1->Caption(), "Ok");

  // Written back: the own caption is stored, the linked one is not, and the
  // text reads back to the same text.
  TStringStream text;
  WriteComponent(text, form, sofText);
  const std::string written = text.DataString();
  EXPECT_NE(written.find("Caption = 'Ok'"), std::string::npos) << written;
  // The line break, four blanks and TabOrder single out a caption stored in Button2. The action's
  // own caption is followed by OnExecute, so it doesn't match here.
  EXPECT_EQ(written.find("Caption = 'Remove'\n    TabOrder"), std::string::npos) << written;
  EXPECT_NE(written.find("Caption = 'Remove'"), std::string::npos) << "the action's own";
  EXPECT_NE(written.find("OnUpdate = ActionList1Update"), std::string::npos) << written;
}

// Both actions pass through the list's handler first. Action1 has no OnUpdate of its own and
// leaves one note; Action2 leaves a second note unless the list has handled it.
TEST_F(ActionTest, TheIdlePassUpdatesEveryActionWithTheListsOnUpdateFirst) {
  struct Case {
    const char* Name;
    bool ListHandles;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"the list leaves the update unhandled",
       false,
       {"list Action1", "list Action2", "update Action2"}},
      {"the list handles Action2", true, {"list Action1", "list Action2"}},
  };
  for (const Case& k : cases) {
    form->ListHandles = k.ListHandles;
    Idle();
    EXPECT_EQ(Journal, k.Expected) << k.Name;
  }
  // No idle pass while messages are waiting, nor for a hidden form.
  Journal.clear();
  // Pumping an empty queue doesn't count as an idle pass, so nothing is noted.
  Pump();
  EXPECT_TRUE(Journal.empty());
  form->Hide();
  Idle();
  EXPECT_TRUE(Journal.empty());
}

// The flag travels through three objects: the list's OnUpdate copies it to Action1, and Action1
// passes it on to the linked Button1.
TEST_F(ActionTest, TheUpdateDrivesTheLinkedControlsEnabledState) {
  form->Action1Enabled = false;
  Idle();
  EXPECT_FALSE(form->Action1->Enabled());
  EXPECT_FALSE(form->Button1->Enabled());
  form->Action1Enabled = true;
  Idle();
  EXPECT_TRUE(form->Button1->Enabled());
}

TEST_F(ActionTest, ClicksExecuteTheActionUnlessItIsDisabled) {
  form->Button1->Click();
  // The action is the sender and Button1 its ActionComponent. That link lasts only as long as the
  // execution, as the null check below shows.
  EXPECT_EQ(Journal, std::vector<std::string>{"execute Action1 from Action1 by Button1"});
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_EQ(form->Action1->ActionComponent(), nullptr);
  Journal.clear();
  // A disabled action refuses both ways in: Execute returns false, and a click on the linked
  // button runs nothing.
  form->Action2->SetEnabled(false);
  EXPECT_FALSE(form->Action2->Execute());
  form->Button2->Click();
  EXPECT_TRUE(Journal.empty());
  // A handler of the control's own wins over the action.
  form->Button2->OnClick = [](TObject*) { Journal.push_back("own click"); };
  // Action2 is still disabled here, which shows that the button's own handler does not depend on
  // the action's state.
  form->Button2->Click();
  EXPECT_EQ(Journal, std::vector<std::string>{"own click"});
}

// Menu and entry are owned by the form and are released with it. The image index is set after
// linking, so it reaches the entry as a change passed on by the action.
TEST_F(ActionTest, MenuEntriesFollowTheirActionsAndExecuteThem) {
  auto* menu = new TPopupMenu(form);
  auto* del = new TMenuItem(form);
  del->SetName("Delete1");
  menu->Items()->Add(del);
  del->SetAction(form->Action2);
  form->Action2->SetImageIndex(1);
  EXPECT_EQ(del->Caption(), "Delete");
  EXPECT_EQ(del->ImageIndex(), 1);
  // The state shown is the one the update gives just before the menu opens.
  form->Action2->OnUpdate = [&](TObject*) { form->Action2->SetEnabled(false); };
  // Plays the user's part: chooses the first entry if it is enabled, otherwise returns 0 for no
  // choice.
  desktop.SetPopupScript([](const std::vector<TPopupMenuItem>& items, TPoint) {
    return items.empty() || !items[0].Enabled ? 0u : items[0].Command;
  });
  Journal.clear();
  menu->Popup(10, 10);
  ASSERT_EQ(desktop.LastPopupMenu().Items.size(), 1u);
  EXPECT_EQ(desktop.LastPopupMenu().Items[0].Text, "Delete");
  EXPECT_FALSE(desktop.LastPopupMenu().Items[0].Enabled);
  // Opening the menu updates Action2 but not Action1, which no entry uses. There is no "update
  // Action2" because the lambda has replaced the form's handler.
  EXPECT_EQ(Journal, std::vector<std::string>{"list Action2"}) << "only the entry's action; "
                                                                  "a disabled entry is not chosen";
  form->Action2->OnUpdate = [&](TObject*) { form->Action2->SetEnabled(true); };
  Journal.clear();
  menu->Popup(10, 10);
  // Now the update enables the action before the menu is shown, so the script returns the entry's
  // command and the action runs.
  EXPECT_EQ(Journal, (std::vector<std::string>{"list Action2", "execute Action2"}));
  desktop.SetPopupScript(nullptr);
}

// Deleting in either order must leave no dangling links: an action clears itself from its button
// and list, and a list clears itself from the actions it held.
TEST_F(ActionTest, AFreedActionUnlinksItsControlsAndLeavesItsList) {
  delete form->Action2;
  form->Action2 = nullptr;
  EXPECT_EQ(form->Button2->Action(), nullptr);
  EXPECT_EQ(form->ActionList1->ActionCount(), 1);
  form->Button2->Click();  // nothing to run
  // Action1 outlives its list. Deleting the list just resets the action's link to it.
  delete form->ActionList1;
  form->ActionList1 = nullptr;
  EXPECT_EQ(form->Action1->ActionList(), nullptr);
  // No control is involved this time, so the handler runs with a null ActionComponent and notes
  // "-".
  EXPECT_TRUE(form->Action1->Execute());  // its own handler still runs
}

}  // namespace
}  // namespace vitrel::testing
