/*
 * Reads a form from text registered as a resource and checks what comes out: bound fields and
 * handlers, a nested menu, the text written back, a failing read, and a form created through
 * Application. The fixture registers the classes and the text first, since NewForm needs both to
 * turn names into objects. Handlers and Loaded append to one shared Journal, so a test checks the
 * order of events by comparing that list, and clears it before a step whose entries should stand
 * alone.
 */
#include <string>
#include <vector>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/FormResources.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/Screen.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Stream.h"

namespace vitrel::testing {
namespace {

// Shared by the tests, so SetUp empties it; an entry left by an earlier test would break the
// whole-list comparisons.
std::vector<std::string> Journal;

// A published swatch that notes when it is loaded.
class TLoadedSwatch : public TSwatch {
  VITREL_CLASS(TLoadedSwatch, TSwatch)

  explicit TLoadedSwatch(TComponent* AOwner) : TSwatch(AOwner) {}
  // A property the form text sets on a swatch has to be published under that name. The bounds are
  // not listed here, so reading them relies on what the ancestors publish.
  static void Publish(TPublisher<TLoadedSwatch>& p) {
    PublishCaption(p);
    PublishPopupMenu(p);
    PublishVisible(p);
    PublishClickEvents(p);
  }
  // Noting the parent's name proves that the swatch is already placed in a named parent when
  // Loaded runs; "-" would mean it has none yet.
  void Loaded() override {
    TSwatch::Loaded();
    Journal.push_back("Loaded " + Name() + " parent " + (Parent() ? Parent()->Name() : "-"));
  }
};

// An application form: its components and handlers, bound by name.
class TTestForm : public TForm {
  VITREL_CLASS(TTestForm, TForm)

  explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}

  // Null until the reader finds an object of the same name. The pointers do not own anything: the
  // components belong to the form.
  TLoadedSwatch* Swatch1 = nullptr;
  TLoadedSwatch* Swatch2 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Open1 = nullptr;
  TMenuItem* Recent1 = nullptr;
  TMenuItem* File1 = nullptr;

  // The strings must match the object and handler names in the form text. An event naming a
  // handler that is not registered here makes the read fail with EReadError.
  static void Publish(TPublisher<TTestForm>& p) {
    p.Field("Swatch1", &TTestForm::Swatch1)
        .Field("Swatch2", &TTestForm::Swatch2)
        .Field("PopupMenu1", &TTestForm::PopupMenu1)
        .Field("Open1", &TTestForm::Open1)
        .Field("Recent1", &TTestForm::Recent1)
        .Field("File1", &TTestForm::File1)
        .Handler("MenuClick", &TTestForm::MenuClick)
        .Handler("FormCreate", &TTestForm::FormCreate)
        .Handler("SwatchClick", &TTestForm::SwatchClick);
  }

  // The entry "FormCreate self with Swatch1" proves two things at once: the sender is the form,
  // and its fields were bound before the event.
  void FormCreate(TObject* Sender) {
    Journal.push_back(std::string("FormCreate ") + (Sender == this ? "self" : "other") +
                      (Swatch1 ? " with Swatch1" : ""));
  }
  void MenuClick(TObject* Sender) {
    Journal.push_back("MenuClick " + static_cast<TComponent*>(Sender)->Name());
  }
  // Serves both swatches, so the sender's name tells the entries apart. The cast is unchecked:
  // bind this to events of components only.
  void SwatchClick(TObject* Sender) {
    Journal.push_back("SwatchClick " + static_cast<TComponent*>(Sender)->Name());
  }
};

// The tests depend on these numbers: Swatch1 starts at 300 + 10, 200 + 20 on the screen, so a
// click at (315, 225) lands 5 pixels inside it. Swatch1 also names PopupMenu1 before that object
// appears, which makes the reader resolve a forward reference.
constexpr const char* kForm = R"(object TestForm: TTestForm
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Test'
  ClientHeight = 80
  ClientWidth = 120
  Color = 16777215
  Visible = True
  OnCreate = FormCreate
  object Swatch1: TLoadedSwatch
    Left = 10
    Top = 20
    Width = 30
    Height = 40
    Caption = 'One'
    PopupMenu = PopupMenu1
    OnClick = SwatchClick
  end
  object Swatch2: TLoadedSwatch
    Left = 50
    Top = 20
    Width = 30
    Height = 40
    Visible = False
    OnDblClick = SwatchClick
  end
  object PopupMenu1: TPopupMenu
    object Open1: TMenuItem
      Caption = 'Open'
      OnClick = MenuClick
    end
    object Recent1: TMenuItem
      Caption = 'Recent'
      object File1: TMenuItem
        Caption = 'File'
        Checked = True
        OnClick = MenuClick
      end
    end
  end
end
)";

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

class FormFileTest : public ControlsTest {
 protected:
  // The desktop is reset before anything is registered. The resource goes by the class name, which
  // is how NewForm finds it.
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterClasses<TTestForm, TLoadedSwatch, TPopupMenu, TMenuItem>();
    RegisterFormResource("TTestForm", Bytes(kForm));
    Journal.clear();
  }
  // The popup script and the resource would otherwise carry over into the next test.
  void TearDown() override {
    desktop.SetPopupScript(nullptr);
    UnRegisterFormResource("TTestForm");
    ControlsTest::TearDown();
  }
};

TEST_F(FormFileTest, ReadingTheFormFileBindsFieldsAndHandlersThenLoadsThenCreates) {
  TTestForm* form = NewForm<TTestForm>(nullptr);
  ASSERT_NE(form->Swatch1, nullptr);
  ASSERT_NE(form->Swatch2, nullptr);
  EXPECT_EQ(form->Name(), "TestForm");
  EXPECT_EQ(form->Swatch1->Parent(), form);
  EXPECT_EQ(form->Swatch1->BoundsRect(), Bounds(10, 20, 30, 40));
  EXPECT_EQ(form->Swatch1->Caption(), "One");
  EXPECT_FALSE(form->Swatch2->Visible());
  // The text gives a client size; without a border the outer bounds are the same 120 x 80.
  EXPECT_EQ(form->BoundsRect(), Bounds(300, 200, 120, 80));
  EXPECT_EQ(form->BorderStyle(), bsNone);
  // Every component read is loaded before OnCreate, which sees the fields.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Loaded Swatch1 parent TestForm",
                                               "Loaded Swatch2 parent TestForm",
                                               "FormCreate self with Swatch1"}));
  // Visible = True in the file: shown once created.
  EXPECT_TRUE(form->Visible());
  ASSERT_TRUE(desktop.Window(form->Handle()).has_value());
  EXPECT_TRUE(desktop.Window(form->Handle())->Visible);

  Journal.clear();
  desktop.Click(315, 225);
  Pump();
  // Swatch2 is hidden and gets no mouse input, so the message is handed to it directly.
  form->Swatch2->Perform(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(Journal, (std::vector<std::string>{"SwatchClick Swatch1", "SwatchClick Swatch2"}));
  form->Free();
}

TEST_F(FormFileTest, MenuEntriesAreReadIntoTheirMenuAndAContextMenuRuns) {
  std::unique_ptr<TTestForm> form(NewForm<TTestForm>(nullptr));
  ASSERT_NE(form->PopupMenu1, nullptr);
  EXPECT_EQ(form->Swatch1->PopupMenu(), form->PopupMenu1);
  TMenuItem* items = form->PopupMenu1->Items();
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Items(0), form->Open1);
  EXPECT_EQ(items->Items(1), form->Recent1);
  ASSERT_EQ(form->Recent1->Count(), 1);
  EXPECT_EQ(form->Recent1->Items(0), form->File1);
  EXPECT_EQ(form->File1->GetParentMenu(), form->PopupMenu1);
  EXPECT_TRUE(form->File1->Checked());
  // Even an entry nested in a submenu is owned by the form, not by its parent entry.
  EXPECT_EQ(form->File1->Owner(), form.get());

  desktop.SetPopupScript([](const std::vector<TPopupMenuItem>& menu, TPoint) {
    return menu.at(1).Items.at(0).Command;  // Recent, File
  });
  Journal.clear();
  desktop.Click(315, 225, mbRight);
  Pump();
  // A single entry also shows that the right button does not raise Swatch1's OnClick.
  EXPECT_EQ(Journal, std::vector<std::string>{"MenuClick File1"});
  EXPECT_EQ(form->PopupMenu1->PopupComponent(), form->Swatch1);
}

TEST_F(FormFileTest, WritingTheFormGivesTheHandlerNamesAndThePropertiesBack) {
  std::unique_ptr<TTestForm> form(NewForm<TTestForm>(nullptr));
  TMemoryStream out;
  WriteComponent(out, form.get(), sofText);
  const std::string text(out.Bytes().begin(), out.Bytes().end());
  // The last fragment includes line breaks and indentation, so it checks the nesting of File1 in
  // Recent1 and not just their presence.
  for (const char* expected :
       {"object TestForm: TTestForm", "BorderStyle = bsNone", "ClientWidth = 120",
        "OnCreate = FormCreate", "object Swatch1: TLoadedSwatch", "OnClick = SwatchClick",
        "OnDblClick = SwatchClick", "Visible = False", "PopupMenu = PopupMenu1",
        "    object Recent1: TMenuItem\n      Caption = 'Recent'\n      object File1: TMenuItem"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // A form's size is its client size; it is stored once.
  EXPECT_EQ(text.find("  Width = 120"), std::string::npos) << text;
}

TEST_F(FormFileTest, AFormFileNamingAMissingHandlerFailsAndLeavesNoForm) {
  std::string broken = kForm;
  // The count of 21 is the length of "OnClick = SwatchClick"; the first match is the one in
  // Swatch1.
  broken.replace(broken.find("OnClick = SwatchClick"), 21, "OnClick = NoSuchHandler");
  // Takes the place of the text registered in SetUp under the same name.
  RegisterFormResource("TTestForm", Bytes(broken));
  const int forms = Screen->FormCount();
  try {
    NewForm<TTestForm>(nullptr);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("NoSuchHandler"), std::string::npos) << e.Message();
  }
  // The half-built form must be gone from the screen's list again.
  EXPECT_EQ(Screen->FormCount(), forms);
  // With a start position of 0, rfind matches only at the beginning, so this tests for a prefix.
  EXPECT_TRUE(Journal.empty() || Journal.back().rfind("FormCreate", 0) != 0);
}

TEST_F(FormFileTest, ApplicationCreateFormOwnsTheFormAndMakesTheFirstOneMain) {
  TTestForm* form = nullptr;
  ASSERT_EQ(Application->MainForm(), nullptr);
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), Application);
  EXPECT_EQ(Application->MainForm(), form);
  EXPECT_TRUE(form->HandleAllocated());
  int destroyed = 0;
  form->OnDestroy = [&](TObject*) { ++destroyed; };
  // Freed here although Application owns it, so that the main form is cleared again for later
  // tests.
  form->Free();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
}  // namespace vitrel::testing
