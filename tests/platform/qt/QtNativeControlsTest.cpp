// The standard controls as real Qt widgets on a real X server: each window
// control is the Qt widget of its kind inside the form's window, showing the
// control's state as the program changes it, and what the user does to it
// with the real pointer and keyboard (xdotool) comes back as the control's
// state and events. Run under scripts/desktop-session.sh; skipped with a
// message where no X server can be reached. Nothing sleeps: each step waits
// for what the last one did, with a generous limit.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "XDesktopSupport.h"
#include "platform/controls/Application.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Memo.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TrackBar.h"
#include "platform/windows/Windows.h"

namespace vitrel {
namespace {

using namespace xdesktop;

// The desktop of the whole suite; null where none can be reached.
qt::TQtWidgetset* widgetset = nullptr;

// The desktop is picked once for the suite and shared through widgetset. Tests act either on the
// model or through xdotool, then call Settle until the other side has followed, because neither Qt
// nor the model handles X events until messages are pumped.
class QtNativeControlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { widgetset = xdesktop::SelectQtDesktop(); }

  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the tests and helpers
    // below may use widgetset without a null check.
    if (!widgetset) GTEST_SKIP() << xdesktop::NoDesktopReason();
    Application->ProcessMessages();
  }

  static void Xdotool(const std::string& actions) {
    // The string goes through the shell, so quoting and && work in it. The call returns when
    // xdotool exits, by which time the input is sent but not yet handled by this process. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << "xdotool " << actions;
  }

  // The condition is passed to PumpUntil together with the application's own message pump, so
  // waiting also drives the program. The result has to be checked by the caller, as running out of
  // patience does not throw.
  static bool Settle(const std::function<bool()>& done) {
    return PumpUntil(
        *widgetset, [] { Application->ProcessMessages(); }, done);
  }

  template <class W>
  static W* WidgetOf(TWinControl* control) {
    // The cast gives null when the widget is of another class, which tests use to show that a
    // control has no native widget of that kind. Asking for QWidget accepts whatever widget there
    // is.
    return qobject_cast<W*>(widgetset->WidgetOf(HandleValue(control->Handle())));
  }

  // The pointer clicks the middle of a widget (or the point given in it).
  static void Click(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    // A negative x stands for "no point given", so a caller's own point needs x of 0 or more. For
    // a 150 by 24 widget the middle is (74, 11).
    if (at.x() < 0) at = widget->rect().center();
    // xdotool takes screen positions, so a point relative to the widget has to be mapped first.
    const QPoint p = widget->mapToGlobal(at);
    Xdotool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " click 1");
  }
};

// A dialog of one control of each kind, in tab order: edit, check box, two
// radio buttons, combo box, list box, OK (default), Cancel, bit button.
struct Dialog {
  // Form must stay the first member: members are initialised in the order they are declared, and
  // each control below is constructed with Form.get() as its owner.
  std::unique_ptr<TForm> Form{new TForm(nullptr)};
  TEdit* Edit = new TEdit(Form.get());
  TCheckBox* Check = new TCheckBox(Form.get());
  TRadioButton* First = new TRadioButton(Form.get());
  TRadioButton* Second = new TRadioButton(Form.get());
  TComboBox* Combo = new TComboBox(Form.get());
  TListBox* List = new TListBox(Form.get());
  TButton* Ok = new TButton(Form.get());
  TButton* Cancel = new TButton(Form.get());
  TBitBtn* Glyph = new TBitBtn(Form.get());
  TProgressBar* Progress = new TProgressBar(Form.get());
  TTrackBar* Track = new TTrackBar(Form.get());
  TMemo* Memo = new TMemo(Form.get());
  // What the handlers recorded, as "Name.Event" in the order fired. Tests clear it before a step
  // and compare it whole, so an extra, missing or misplaced event fails.
  std::vector<std::string> Events;

  Dialog() {
    Form->SetCaption("vitrel-native");
    Form->SetBounds(120, 100, 420, 340);
    auto place = [this](TControl* c, const char* name, int l, int t, int w, int h) {
      // The name is what ends up in Events, not the field's name: the button in Ok is called "OK"
      // and logs "OK.OnClick".
      c->SetName(name);
      c->SetParent(Form.get());
      c->SetBounds(l, t, w, h);
    };
    // Keep the controls in this order: the keyboard test expects Tab to go from Edit to Check, the
    // radio buttons and then Combo.
    place(Edit, "Edit", 10, 10, 150, 24);
    place(Check, "Check", 10, 44, 150, 22);
    place(First, "First", 10, 72, 150, 22);
    place(Second, "Second", 10, 100, 150, 22);
    place(Combo, "Combo", 180, 10, 150, 26);
    place(List, "List", 180, 46, 150, 120);
    place(Ok, "OK", 10, 250, 80, 30);
    place(Cancel, "Cancel", 100, 250, 80, 30);
    place(Glyph, "Glyph", 190, 250, 80, 30);
    place(Progress, "Progress", 10, 180, 150, 20);
    place(Track, "Track", 10, 210, 150, 30);
    place(Memo, "Memo", 180, 175, 150, 60);
    Edit->SetText("start");
    Check->SetCaption("Check");
    First->SetCaption("First");
    Second->SetCaption("Second");
    First->SetChecked(true);
    Combo->SetStyle(csDropDownList);
    for (const char* item : {"red", "green", "blue"}) Combo->Items()->Add(item);
    Combo->SetItemIndex(0);
    for (const char* item : {"one", "two", "three", "four"}) List->Items()->Add(item);
    Ok->SetCaption("OK");
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    Glyph->SetCaption("Glyph");
    Progress->SetPosition(40);
    auto note = [this](const char* what) {
      // The handler keeps the bare pointer in what, which is sound for string literals only. It
      // also captures this, so a Dialog has to stay at the address where it was built.
      return [this, what](TObject* sender) {
        Events.push_back(dynamic_cast<TComponent*>(sender)->Name() + "." + what);
      };
    };
    // Handlers are attached after all the initial values are set, so that Events starts empty.
    // Attached earlier, SetText("start") would already log an Edit.OnChange.
    Edit->OnChange = note("OnChange");
    Check->OnClick = note("OnClick");
    First->OnClick = note("OnClick");
    Second->OnClick = note("OnClick");
    Combo->OnChange = note("OnChange");
    Combo->OnSelect = note("OnSelect");
    List->OnClick = note("OnClick");
    List->OnDblClick = note("OnDblClick");
    Ok->OnClick = note("OnClick");
    Cancel->OnClick = note("OnClick");
    Track->OnChange = note("OnChange");
    Memo->OnChange = note("OnChange");
  }

  // Shown, active, with the focus on Focus.
  bool ShownWithFocusOn(TWinControl* focus) {
    // Used before real input, which goes to whatever window and widget have the focus. It returns
    // true only once the form is the active window and Qt's focus widget is that of the given
    // control.
    Form->Show();
    focus->SetFocus();
    QWidget* window = widgetset->WidgetOf(HandleValue(Form->Handle()));
    return PumpUntil(
        *widgetset, [] { Application->ProcessMessages(); },
        [&] {
          // Activation is requested again on each pass for as long as the window is visible
          // without being active, since the window system grants it in its own time.
          if (window && window->isVisible() && !window->isActiveWindow()) window->activateWindow();
          QWidget* native = widgetset->WidgetOf(HandleValue(focus->Handle()));
          return window && window->isActiveWindow() && QApplication::focusWidget() == native;
        });
  }
};

TEST_F(QtNativeControlsTest, EachWindowControlIsTheQtWidgetOfItsKindShowingTheModelsState) {
  Dialog d;
  d.Form->Show();
  // These pointers are kept for all the cases below, so no change made there may give one of these
  // controls a new widget.
  auto* edit = WidgetOf<QLineEdit>(d.Edit);
  auto* check = WidgetOf<QCheckBox>(d.Check);
  auto* first = WidgetOf<QRadioButton>(d.First);
  auto* second = WidgetOf<QRadioButton>(d.Second);
  auto* combo = WidgetOf<QComboBox>(d.Combo);
  auto* list = WidgetOf<QListWidget>(d.List);
  auto* ok = WidgetOf<QPushButton>(d.Ok);
  auto* progress = WidgetOf<QProgressBar>(d.Progress);
  auto* track = WidgetOf<QSlider>(d.Track);
  // Stops the test here if a control has no widget or one of another class, as the conditions
  // below dereference them all.
  ASSERT_TRUE(edit && check && first && second && combo && list && ok && progress && track);
  // The bit button draws its glyph itself: a painted window, no Qt button.
  EXPECT_EQ(WidgetOf<QPushButton>(d.Glyph), nullptr);
  // All inside the form's own window, where the model put them.
  for (TWinControl* c : std::initializer_list<TWinControl*>{d.Edit, d.Combo, d.List, d.Ok}) {
    QWidget* w = widgetset->WidgetOf(HandleValue(c->Handle()));
    EXPECT_EQ(w->window(), widgetset->WidgetOf(HandleValue(d.Form->Handle()))) << c->Name();
    // A Qt geometry is relative to the parent widget, so this also requires the parent's origin to
    // be the point from which the model counts Left and Top.
    EXPECT_EQ(w->geometry(), QRect(c->Left(), c->Top(), c->Width(), c->Height())) << c->Name();
  }

  struct Case {
    const char* Name;
    std::function<void()> Change;  // by the program
    std::function<bool()> Shown;   // on the widget
  };
  const Case cases[] = {
      {"the first state", [] {},
       [&] {
         return edit->text() == "start" && first->isChecked() && !second->isChecked() &&
                !check->isChecked() && combo->count() == 3 && combo->currentText() == "red" &&
                list->count() == 4 && list->currentRow() == -1 && ok->text() == "OK" &&
                progress->value() == 40;
       }},
      {"an edit's text", [&] { d.Edit->SetText("changed"); },
       [&] { return edit->text() == "changed"; }},
      {"read-only", [&] { d.Edit->SetReadOnly(true); }, [&] { return edit->isReadOnly(); }},
      {"a check box checked", [&] { d.Check->SetChecked(true); },
       [&] { return check->checkState() == Qt::Checked; }},
      {"a grayed check box",
       [&] {
         d.Check->SetAllowGrayed(true);
         d.Check->SetState(cbGrayed);
       },
       [&] { return check->checkState() == Qt::PartiallyChecked; }},
      {"the other radio button of the group", [&] { d.Second->SetChecked(true); },
       [&] { return second->isChecked() && !first->isChecked(); }},
      {"a combo box entry", [&] { d.Combo->SetItemIndex(2); },
       [&] { return combo->currentIndex() == 2 && combo->currentText() == "blue"; }},
      {"a combo box entry added", [&] { d.Combo->Items()->Add("black"); },
       [&] { return combo->count() == 4 && combo->itemText(3) == "black"; }},
      {"a list line chosen", [&] { d.List->SetItemIndex(1); },
       [&] { return list->currentRow() == 1 && list->item(1)->isSelected(); }},
      {"a list line renamed", [&] { d.List->Items()->Put(0, "ONE"); },
       [&] { return list->item(0)->text() == "ONE" && list->item(1)->isSelected(); }},
      {"a disabled control", [&] { d.Combo->SetEnabled(false); },
       [&] { return !combo->isEnabled(); }},
      {"a hidden control", [&] { d.Check->Hide(); }, [&] { return !check->isVisible(); }},
      {"a moved control", [&] { d.List->SetBounds(190, 50, 140, 100); },
       [&] { return list->geometry() == QRect(190, 50, 140, 100); }},
      {"a progress bar's position", [&] { d.Progress->SetPosition(75); },
       [&] { return progress->value() == 75; }},
      {"a track bar's position", [&] { d.Track->SetPosition(3); },
       [&] { return track->value() == 3; }},
      {"a caption", [&] { d.Ok->SetCaption("Fine"); }, [&] { return ok->text() == "Fine"; }},
      {"a memo's lines",
       [&] {
         // Each Add fires its own OnChange, hence two Memo.OnChange entries at the end.
         // toPlainText puts a break between the lines and none after the last.
         d.Memo->Lines()->Add("first");
         d.Memo->Lines()->Add("second");
       },
       [&] { return WidgetOf<QPlainTextEdit>(d.Memo)->toPlainText() == "first\nsecond"; }},
  };
  // Events is not cleared between cases, so the comparison after the loop covers them all: one
  // text change, the check box going to checked and then to grayed, one track bar move and two
  // memo lines. Choosing a radio button, combo box entry or list line from code logs nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change();
    EXPECT_TRUE(Settle(c.Shown));
  }
  // The program's own changes are no user actions: only the events they
  // always fire (OnClick of a check box's state, OnChange of a text, a
  // track bar's position).
  EXPECT_EQ(d.Events,
            (std::vector<std::string>{"Edit.OnChange", "Check.OnClick", "Check.OnClick",
                                      "Track.OnChange", "Memo.OnChange", "Memo.OnChange"}));
}

TEST_F(QtNativeControlsTest, ThePointerOnTheWidgetsChangesTheModelWithItsEvents) {
  Dialog d;
  ASSERT_TRUE(d.ShownWithFocusOn(d.Edit));
  // Act sends the input, Done tells from the model that it has arrived, and Events is the exact
  // log expected of that one case.
  struct Case {
    const char* Name;
    std::function<void()> Act;
    std::function<bool()> Done;  // in the model
    std::vector<std::string> Events;
  };
  const Case cases[] = {
      {"a check box clicked",
       [&] { Click(WidgetOf<QWidget>(d.Check)); },
       [&] { return d.Check->Checked(); },
       {"Check.OnClick"}},
      {"clicked again",
       [&] { Click(WidgetOf<QWidget>(d.Check)); },
       [&] { return !d.Check->Checked(); },
       {"Check.OnClick"}},
      {"the other radio button",
       [&] { Click(WidgetOf<QWidget>(d.Second)); },
       [&] { return d.Second->Checked() && !d.First->Checked(); },
       {"Second.OnClick"}},
      // A checked radio button stays checked, as the model has it.
      {"the checked radio button again",
       [&] { Click(WidgetOf<QWidget>(d.Second)); },
       [&] { return d.Second->Checked() && WidgetOf<QRadioButton>(d.Second)->isChecked(); },
       {"Second.OnClick"}},
      {"a list line",
       [&] {
         auto* list = WidgetOf<QListWidget>(d.List);
         // visualItemRect is relative to the viewport, so the viewport is the widget to click in;
         // mapping from the list itself would be off by its frame.
         Click(list->viewport(), list->visualItemRect(list->item(2)).center());
       },
       [&] { return d.List->ItemIndex() == 2 && d.List->Selected(2); },
       {"List.OnClick"}},
      {"a list line double-clicked",
       [&] {
         auto* list = WidgetOf<QListWidget>(d.List);
         const QPoint p =
             list->viewport()->mapToGlobal(list->visualItemRect(list->item(3)).center());
         // Both clicks come from one xdotool call, 60 ms apart, so that Qt takes them as a double
         // click. The first already selects the line, which is why this case waits for the second
         // event and not for the index.
         Xdotool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) +
                 " click --repeat 2 --delay 60 1");
       },
       [&] { return d.Events.size() >= 2; },
       {"List.OnClick", "List.OnDblClick"}},
      {"the Cancel button",
       [&] { Click(WidgetOf<QWidget>(d.Cancel)); },
       [&] { return d.Form->ModalResult() == mrCancel; },
       {"Cancel.OnClick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing first limits the comparison to this case's events; the dialog's state carries over,
    // so the second check box click starts from a checked box.
    d.Events.clear();
    c.Act();
    EXPECT_TRUE(Settle(c.Done));
    Settle([] { return true; });
    EXPECT_EQ(d.Events, c.Events);
  }
  // A click gave the list the focus, in the model too.
  EXPECT_EQ(d.Form->ActiveControl(), d.Cancel);
}

TEST_F(QtNativeControlsTest, KeysTypedIntoTheWidgetsGoThroughTheModelFirst) {
  Dialog d;
  d.Form->SetKeyPreview(true);
  std::u16string preview, pressed;
  // The form sees every key first and keeps x from the edit.
  d.Form->OnKeyPress = [&](TObject*, char16_t& key) {
    // The key is recorded before it may be set to 0, and it is a reference, so zeroing it swallows
    // the character. For "axb" the form sees all three, the edit's handler sees "ab", and only
    // those two reach the text.
    preview += key;
    if (key == u'x') key = 0;
  };
  d.Edit->OnKeyPress = [&](TObject*, char16_t& key) { pressed += key; };
  ASSERT_TRUE(d.ShownWithFocusOn(d.Edit));
  // AutoSelect chose the whole text on entering: typing replaces it.
  Xdotool("type --delay 30 'axb'");
  EXPECT_TRUE(Settle([&] { return d.Edit->Text() == "ab"; })) << d.Edit->Text();
  EXPECT_EQ(WidgetOf<QLineEdit>(d.Edit)->text(), "ab");
  EXPECT_EQ(preview, u"axb");
  EXPECT_EQ(pressed, u"ab");
  // Replacing the selected "start" with a counts as a single change, and b is the second.
  EXPECT_EQ(d.Events, (std::vector<std::string>{"Edit.OnChange", "Edit.OnChange"}));
  // The widget's own editing keys.
  Xdotool("key --delay 30 Home Delete");
  // Home puts the caret before the a of "ab" and Delete removes it, leaving "b".
  EXPECT_TRUE(Settle([&] { return d.Edit->Text() == "b"; })) << d.Edit->Text();

  // Tab follows the model's tab order, the Qt focus with it.
  struct Step {
    const char* Keys;
    TWinControl* Focus;
  };
  // Of the radio buttons only the checked one is a tab stop.
  const Step steps[] = {
      {"Tab", d.Check}, {"Tab", d.First}, {"shift+Tab", d.Check}, {"Tab Tab", d.Combo}};
  // The focus starts on Edit and each step goes on from the last: Check, First, back to Check,
  // then two Tabs by way of First to Combo, passing over the unchecked Second.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Keys);
    Xdotool(std::string("key --delay 30 ") + s.Keys);
    // Both sides must agree: the form's active control and the widget that really has Qt's focus.
    EXPECT_TRUE(Settle([&] {
      return d.Form->ActiveControl() == s.Focus &&
             QApplication::focusWidget() == widgetset->WidgetOf(HandleValue(s.Focus->Handle()));
    })) << (d.Form->ActiveControl() ? d.Form->ActiveControl()->Name() : "none");
  }
  // The arrows move through the combo box's entries natively, reported as picks.
  d.Events.clear();
  // Combo still has the focus from the last Tab step, with "red" at index 0 chosen, so one Down
  // leads to "green".
  Xdotool("key --delay 30 Down");
  EXPECT_TRUE(Settle([&] { return d.Combo->ItemIndex() == 1; }));
  EXPECT_EQ(d.Combo->Text(), "green");
  EXPECT_EQ(d.Events, (std::vector<std::string>{"Combo.OnChange", "Combo.OnSelect"}));
  // The list's own keys: Down moves the current line, Space keeps it.
  d.List->SetItemIndex(1);
  d.List->SetFocus();
  EXPECT_TRUE(Settle([&] { return QApplication::focusWidget() == WidgetOf<QWidget>(d.List); }));
  // Cleared only after the focus has settled, so the log holds nothing but what the keys cause.
  d.Events.clear();
  Xdotool("key --delay 30 Down");
  EXPECT_TRUE(Settle([&] { return d.List->ItemIndex() == 2; }));
  Xdotool("key --delay 30 space");
  Settle([] { return true; });
  EXPECT_EQ(d.List->ItemIndex(), 2);
  EXPECT_EQ(WidgetOf<QListWidget>(d.List)->currentRow(), 2);
  EXPECT_EQ(d.Events, std::vector<std::string>{"List.OnClick"});
  // A memo takes Enter as a line break; its lines follow what is typed.
  d.Memo->SetFocus();
  EXPECT_TRUE(Settle([&] { return QApplication::focusWidget() == WidgetOf<QWidget>(d.Memo); }));
  Xdotool("type --delay 30 'ab'");
  Xdotool("key --delay 30 Return");
  Xdotool("type --delay 30 'c'");
  EXPECT_TRUE(Settle([&] { return d.Memo->Lines()->Count() == 2; }));
  // Lines()->Text() ends every line with a break, the last one included, unlike the widget's
  // toPlainText.
  EXPECT_TRUE(Settle([&] { return d.Memo->Lines()->Text() == "ab\nc\n"; }))
      << d.Memo->Lines()->Text();
  // The caret counts from zero: behind the one character c, on the second line.
  EXPECT_EQ(d.Memo->CaretPos().X, 1);
  EXPECT_EQ(d.Memo->CaretPos().Y, 1);
  // Space on a focused button clicks it.
  d.Ok->SetFocus();
  EXPECT_TRUE(Settle([&] { return QApplication::focusWidget() == WidgetOf<QWidget>(d.Ok); }));
  d.Events.clear();
  Xdotool("key --delay 30 space");
  EXPECT_TRUE(Settle([&] { return d.Form->ModalResult() == mrOk; }));
  EXPECT_EQ(d.Events, std::vector<std::string>{"OK.OnClick"});
}

TEST_F(QtNativeControlsTest, AReportListViewIsAQtTreeWidgetBothWays) {
  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetBounds(150, 120, 360, 240);
  auto* images = new TImageList(form.get());
  images->SetSize(16, 16);
  // One 16 by 16 image at 4 bytes a pixel, 1024 bytes in all. It becomes index 0, which the items
  // refer to below.
  images->AddPixels(std::vector<uint8_t>(16 * 16 * 4, 0xFF));  // opaque white
  auto* view = new TListView(form.get());
  view->SetName("View");
  view->SetParent(form.get());
  view->SetBounds(10, 10, 330, 180);
  view->SetViewStyle(vsReport);
  view->SetRowSelect(true);
  view->SetSmallImages(images);
  for (auto [caption, width] : {std::pair{"Layer", 150}, std::pair{"Value", 120}}) {
    TListColumn* column = view->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  for (auto [caption, value] : {std::pair{"Brightness", "70 %"}, std::pair{"Contrast", "55 %"},
                                std::pair{"Opacity", "100 %"}}) {
    TListItem* item = view->Items()->Add();
    item->SetCaption(caption);
    // The caption fills column 0 and the first sub-item column 1, so the second row reads
    // "Contrast" and "55 %".
    item->SubItems()->Add(value);
    item->SetImageIndex(0);
  }
  // All three handlers write to this one list, so the order between selection, click and column
  // events is checked as well.
  std::vector<std::string> events;
  view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
    events.push_back(item->Caption() + (selected ? " on" : " off"));
  };
  view->OnClick = [&](TObject*) {
    // The selection is read at the moment of the click, so "click Contrast" also shows that the
    // selection had changed before OnClick ran. Selected() is null when no row is chosen.
    events.push_back("click " + (view->Selected() ? view->Selected()->Caption() : "none"));
  };
  view->OnColumnClick = [&](TObject*, TListColumn* column) {
    events.push_back("column " + column->Caption());
  };
  form->Show();
  auto* tree = WidgetOf<QTreeWidget>(view);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->headerItem()->text(0), "Layer");
  EXPECT_EQ(tree->headerItem()->text(1), "Value");
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Contrast");
  EXPECT_EQ(tree->topLevelItem(1)->text(1), "55 %");
  EXPECT_FALSE(tree->topLevelItem(1)->icon(0).isNull());
  EXPECT_EQ(tree->columnWidth(0), 150);

  // The program selects: the widget shows it, with the model's events only.
  view->SetItemIndex(0);
  EXPECT_TRUE(Settle([&] { return tree->topLevelItem(0)->isSelected(); }));
  view->Items()->Item(2)->SetCaption("Alpha");
  EXPECT_TRUE(Settle([&] { return tree->topLevelItem(2)->text(0) == "Alpha"; }));
  // Selecting from code fires OnSelectItem but no OnClick, and changing a caption fires neither.
  EXPECT_EQ(events, std::vector<std::string>{"Brightness on"});

  // The user clicks a row, then a column header.
  events.clear();
  QWidget* window = widgetset->WidgetOf(HandleValue(form->Handle()));
  // The window is made active before the click, so the click has only the row to act on.
  ASSERT_TRUE(Settle([&] {
    if (!window->isActiveWindow()) window->activateWindow();
    return window->isActiveWindow();
  }));
  Click(tree->viewport(), tree->visualItemRect(tree->topLevelItem(1)).center());
  EXPECT_TRUE(Settle([&] { return view->Selected() == view->Items()->Item(1); }));
  EXPECT_EQ(view->ItemIndex(), 1);
  EXPECT_EQ(view->ItemFocused(), view->Items()->Item(1));
  const QHeaderView* header = tree->header();
  // Column 1 starts at 150, the width of column 0. Half its own width further on is clear of the
  // section edges, where a press would begin a resize.
  Click(tree->header()->viewport(),
        QPoint(header->sectionPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
  // The row click accounts for three entries, the old row going off, the new one on and the click,
  // and the header for the fourth.
  EXPECT_TRUE(Settle([&] { return events.size() >= 4; }));
  EXPECT_EQ(events, (std::vector<std::string>{"Brightness off", "Contrast on", "click Contrast",
                                              "column Value"}));
  EXPECT_EQ(form->ActiveControl(), view);

  // The other views draw themselves.
  view->SetViewStyle(vsList);
  // The widget is looked up afresh after the change of style; tree is not used from here on.
  EXPECT_EQ(WidgetOf<QTreeWidget>(view), nullptr);
}

// Qt reports a child as disabled when its window is, and would normally draw it grayed. The test
// takes the look before disabling the form and requires the same look afterwards, while a control
// disabled for itself must still change.
TEST_F(QtNativeControlsTest, TheOwnerOfAModalWindowTakesNoInputButKeepsItsLook) {
  Dialog d;
  d.Form->Show();
  QWidget* ok = WidgetOf<QWidget>(d.Ok);
  QWidget* edit = WidgetOf<QWidget>(d.Edit);
  ASSERT_TRUE(Settle([&] { return ok->isVisible(); }));
  // The picture is compared pixel by pixel later, so it is taken only once the form is visible.
  const QImage editLook = edit->grab().toImage();
  // The caption's colour as the button draws it now.
  const auto inked = [](QWidget* w) {
    // Qt draws a disabled widget from the Disabled colour group, so the group is chosen by the
    // widget's present state. The colour stays equal across disabling only if both groups hold the
    // same ButtonText.
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled,
                              QPalette::ButtonText);
  };
  const QColor okInk = inked(ok);
  // As ShowModal disables the windows it is modal to.
  EnableWindow(d.Form->Handle(), FALSE);
  // There is no Settle before these checks: EnableWindow has to take effect on the widgets before
  // it returns.
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(edit->grab().toImage(), editLook);
  EXPECT_EQ(inked(ok), okInk);
  // A control disabled itself shows it, whatever its window.
  d.Ok->SetEnabled(false);
  // The window is still disabled here, so the change of colour can come only from the button's own
  // state.
  EXPECT_NE(inked(ok), okInk);
  // Enabling the window does not enable Ok, which was disabled for itself; both calls are needed
  // before isEnabled holds again.
  EnableWindow(d.Form->Handle(), TRUE);
  d.Ok->SetEnabled(true);
  EXPECT_TRUE(ok->isEnabled() && edit->isEnabled());
  EXPECT_EQ(inked(ok), okInk);
  EXPECT_EQ(edit->grab().toImage(), editLook);
}

TEST_F(QtNativeControlsTest, ARightClickOnAWidgetShowsItsControlsPopupMenu) {
  Dialog d;
  auto* menu = new TPopupMenu(d.Form.get());
  auto* entry = new TMenuItem(menu);
  entry->SetCaption("Clear");
  menu->Items()->Add(entry);
  d.Edit->SetPopupMenu(menu);
  ASSERT_TRUE(d.ShownWithFocusOn(d.Edit));
  bool shown = false;
  bool native = false;
  menu->OnPopup = [&](TObject*) {
    // The menu runs modally: look at it, then leave it with Escape.
    QTimer::singleShot(50, [&] {
      native = QApplication::activePopupWidget() != nullptr;
      Xdotool("key Escape");
    });
    shown = true;
  };
  Click(WidgetOf<QWidget>(d.Edit));
  QWidget* edit = WidgetOf<QWidget>(d.Edit);
  const QPoint p = edit->mapToGlobal(edit->rect().center());
  // Button 3 is the right one in X; the Click helper sends button 1 only.
  Xdotool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " click 3");
  EXPECT_TRUE(Settle([&] { return shown; }));
  // Waits until the menu has closed, so the timer has done its work before native is read.
  Settle([&] { return QApplication::activePopupWidget() == nullptr; });
  EXPECT_TRUE(native);
  EXPECT_EQ(menu->PopupComponent(), d.Edit);
}

TEST_F(QtNativeControlsTest, EnterInTheNativeEditRunsTheDefaultButtonOfAModalDialog) {
  for (const char* key : {"Return", "Escape"}) {
    SCOPED_TRACE(key);
    Dialog d;
    bool typed = false;
    const auto start = Clock::now();
    // Declared after the dialog and the variables its callback uses, so it is destroyed before
    // them and cannot fire into a dead dialog.
    QTimer typist;
    // ShowModal does not return until the dialog closes, so the typing has to be done from inside
    // its loop. Each tick returns without effect until the window is active and the edit has the
    // focus; then the keys are sent once.
    QObject::connect(&typist, &QTimer::timeout, [&] {
      if (typed) return;
      if (Clock::now() - start > kPatience) {
        // mrAbort is neither of the results expected below, so giving up shows as a failure.
        d.Form->SetModalResult(mrAbort);  // never typed: fail, do not hang
        // WM_NULL asks for nothing itself; as a posted message it wakes the modal loop, which can
        // then notice the result.
        PostMessageW(d.Form->Handle(), WM_NULL, 0, 0);
        return;
      }
      QWidget* window = widgetset->WidgetOf(HandleValue(d.Form->Handle()));
      if (!window || !window->isVisible() || !window->isActiveWindow()) {
        if (window && window->isVisible()) window->activateWindow();
        return;
      }
      if (QApplication::focusWidget() != widgetset->WidgetOf(HandleValue(d.Edit->Handle()))) return;
      typed = true;
      // One shell command sends the character and then the key, the second only if the first
      // succeeded.
      Xdotool(std::string("type --delay 30 'z' && xdotool key ") + key);
    });
    typist.start(20);
    // Set before ShowModal so that the dialog opens with the focus in the edit, which the timer
    // waits for.
    d.Form->SetActiveControl(d.Edit);
    // Return reaches OK as the default button and gives mrOk; Escape reaches Cancel and gives
    // mrCancel.
    EXPECT_EQ(d.Form->ShowModal(), std::string(key) == "Return" ? mrOk : mrCancel);
    EXPECT_TRUE(typed);
    // The z replaced the selected "start", and neither Return nor Escape left anything in the
    // text.
    EXPECT_EQ(d.Edit->Text(), "z");
  }
}

}  // namespace
}  // namespace vitrel
