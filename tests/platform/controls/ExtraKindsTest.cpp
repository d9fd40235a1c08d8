// The kinds ordinary forms hold besides the editors' own: they read and
// write back as read, and behave as their users expect.
#include <memory>
#include <string>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/DataModule.h"
#include "platform/controls/MainMenu.h"
#include "platform/controls/Memo.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/RadioGroup.h"
#include "platform/controls/Shape.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Timer.h"
#include "platform/controls/TrackBar.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Brush.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// Compared byte for byte with what the writer produces, so the order of properties, the
// indentation and the final line break all matter. A property added here has to stand where the
// writer would put it, and one the writer leaves out would break the comparison.
constexpr const char* kExtras = R"(object ExtrasForm: TForm
  Left = 0
  Top = 0
  Caption = 'Extras'
  ClientHeight = 240
  ClientWidth = 320
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Menu = MainMenu1
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 150
    Height = 70
    Caption = 'Size'
    TabOrder = 0
    object RadioButton1: TRadioButton
      Left = 8
      Top = 20
      Width = 113
      Height = 17
      Caption = 'Small'
      TabOrder = 0
    end
    object RadioButton2: TRadioButton
      Left = 8
      Top = 40
      Width = 113
      Height = 17
      Caption = 'Large'
      Checked = True
      TabOrder = 1
      TabStop = True
    end
  end
  object Shape1: TShape
    Left = 170
    Top = 8
    Width = 40
    Height = 40
    Brush.Color = clYellow
    Shape = stCircle
  end
  object PaintBox1: TPaintBox
    Left = 220
    Top = 8
    Width = 40
    Height = 40
  end
  object StaticText1: TStaticText
    Left = 8
    Top = 90
    Width = 60
    Height = 17
    BorderStyle = sbsSunken
    Caption = 'Static'
    TabOrder = 1
  end
  object TrackBar1: TTrackBar
    Left = 8
    Top = 110
    Width = 150
    Height = 45
    Max = 20
    Position = 5
    TabOrder = 2
  end
  object ProgressBar1: TProgressBar
    Left = 8
    Top = 160
    Width = 150
    Height = 17
    Position = 40
    TabOrder = 3
  end
  object MainMenu1: TMainMenu
    Left = 280
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
    end
  end
  object Timer1: TTimer
    Interval = 250
    Left = 280
    Top = 40
  end
end
)";

// Read and Write are a pair for round trips: the text or binary form goes in, a component tree
// comes out, and writing it again must give the same bytes. Roots are held as TComponent rather
// than TForm, so that a data module can pass through the same path.
class ExtraKindsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The form texts name their classes, so the kinds are registered before any test reads one.
    RegisterStandardControls();
  }
  static std::unique_ptr<TComponent> Read(const std::string& text) {
    TStringStream in(text);
    return std::unique_ptr<TComponent>(ReadRootComponent(in));
  }
  static std::string Write(TComponent* root, TStreamOriginalFormat format) {
    TStringStream out;
    WriteComponent(out, root, format);
    return out.DataString();
  }
};

TEST_F(ExtraKindsTest, AFormWithTheCommonExtraKindsWritesBackTheSameBytes) {
  std::unique_ptr<TComponent> form = Read(kExtras);
  ASSERT_TRUE(form);
  EXPECT_EQ(Write(form.get(), sofText), kExtras);
  const std::string binary = Write(form.get(), sofBinary);
  // Read takes both formats without being told which. The temporary tree lives until the end of
  // the full expression, so the pointer passed to Write stays valid during the call.
  EXPECT_EQ(Write(Read(binary).get(), sofBinary), binary);
  auto* f = dynamic_cast<TForm*>(form.get());
  // The form names MainMenu1 before the menu's own object appears in the text, so this also checks
  // that a forward reference is resolved.
  EXPECT_EQ(f->Menu(), f->FindComponent("MainMenu1"));
  EXPECT_TRUE(dynamic_cast<TRadioButton*>(f->FindComponent("RadioButton2"))->Checked());
  EXPECT_FALSE(dynamic_cast<TRadioButton*>(f->FindComponent("RadioButton1"))->Checked());
  // A timer without a handler does not run.
  EXPECT_FALSE(dynamic_cast<TTimer*>(f->FindComponent("Timer1"))->Running());
}

// The root need not be a form: a data module goes through the same reader and writer, and its
// timer keeps its Left and Top although it is not a visual control.
TEST_F(ExtraKindsTest, ADataModuleIsARootOfNonVisualComponents) {
  const std::string text =
      "object DataModule1: TDataModule\n"
      "  Height = 150\n"
      "  Width = 215\n"
      "  object Timer1: TTimer\n"
      "    Enabled = False\n"
      "    Left = 24\n"
      "    Top = 16\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> module = Read(text);
  ASSERT_TRUE(dynamic_cast<TDataModule*>(module.get()));
  EXPECT_EQ(Write(module.get(), sofText), text);
}

// Checking one button clears its sibling under the same parent. The form has no border and stands
// at (100, 100), so the click at (115, 118) is (15, 18) in the form, inside the first button, and
// (115, 148) is (15, 48), inside the second.
TEST_F(ExtraKindsTest, RadioButtonsOfOneParentAreCheckedOneAtATime) {
  std::unique_ptr<TForm> form(MakeForm(100, 100, 200, 100));
  auto* a = new TRadioButton(form.get());
  a->SetParent(form.get());
  a->SetBounds(10, 10, 100, 17);
  auto* b = new TRadioButton(form.get());
  b->SetParent(form.get());
  b->SetBounds(10, 40, 100, 17);
  form->Show();
  Pump();
  desktop.Click(115, 118);
  Pump();
  EXPECT_TRUE(a->Checked());
  desktop.Click(115, 148);
  Pump();
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  desktop.Click(115, 148);  // a checked one stays checked
  Pump();
  EXPECT_TRUE(b->Checked());
}

TEST_F(ExtraKindsTest, ATrackBarMovesWithKeysAndPagesTowardsAClick) {
  std::unique_ptr<TForm> form(MakeForm(100, 100, 200, 100));
  auto* bar = new TTrackBar(form.get());
  bar->SetParent(form.get());
  bar->SetBounds(10, 10, 150, 45);
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  form->Show();
  Pump();
  const TRect thumb = bar->ThumbRect();
  // ThumbRect is relative to the bar, so the form's 100 and the bar's 10 are added to reach the
  // screen. The point lies 30 pixels right of the thumb, on the track, and so pages forward from 0
  // instead of dragging.
  desktop.Click(100 + 10 + thumb.Right + 30, 100 + 10 + thumb.Top + 3);
  Pump();
  EXPECT_EQ(bar->Position(), 2);  // one page
  desktop.Key(VK_RIGHT);
  Pump();
  EXPECT_EQ(bar->Position(), 3);
  desktop.Key(VK_END);
  Pump();
  // No maximum was set, so End goes to the default of 10.
  EXPECT_EQ(bar->Position(), 10);
  desktop.Key(VK_RIGHT);  // at the end already
  Pump();
  EXPECT_EQ(bar->Position(), 10);
  // The click, the first Right and End each count once; the Right at the end moved nothing and
  // raised no event.
  EXPECT_EQ(changes, 3);
  // A position below the minimum is clamped to it, not refused.
  bar->SetPosition(-5);
  EXPECT_EQ(bar->Position(), 0);
}

// The position is pulled back into range whichever side changes: 80 is cut to the maximum of 50,
// and raising the minimum to 40 lifts a position of 30 with it. StepIt adds the default step of
// 10, from 20 to 30.
TEST_F(ExtraKindsTest, AProgressBarKeepsItsPositionInRangeAndFillsItsShare) {
  TProgressBar bar(nullptr);
  bar.SetMax(50);
  bar.SetPosition(80);
  EXPECT_EQ(bar.Position(), 50);
  bar.SetPosition(20);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 30);
  bar.SetMin(40);
  EXPECT_EQ(bar.Position(), 40);
}

TEST_F(ExtraKindsTest, ATimerFiresOnTheDesktopsClockWhileEnabled) {
  TTimer timer(nullptr);
  int fired = 0;
  timer.SetInterval(100);
  timer.SetOnTimer(TNotifyEvent([&](TObject*) { ++fired; }));
  // Setting a handler is enough to start it, as a new timer is already enabled.
  EXPECT_TRUE(timer.Running());
  desktop.Advance(250);
  Pump();
  // Two intervals of 100 pass before the queue is handled, but the test asks for at least one
  // call, so it does not depend on whether each interval gets its own.
  EXPECT_GE(fired, 1);
  const int before = fired;
  timer.SetEnabled(false);
  // Five intervals long, so a timer that was still running would be noticed.
  desktop.Advance(500);
  Pump();
  EXPECT_EQ(fired, before);
}

TEST_F(ExtraKindsTest, AShapeFillsWithItsBrushInsideItsOutline) {
  std::unique_ptr<TForm> form(MakeForm(100, 100, 100, 100));
  auto* shape = new TShape(form.get());
  shape->SetParent(form.get());
  shape->SetBounds(10, 10, 40, 40);
  shape->SetShape(stCircle);
  shape->Brush()->SetColor(clRed);
  form->Show();
  Pump();
  // The picture covers exactly the form, so its pixels are form coordinates. The shape spans 10 to
  // 49 both ways with its centre near (30, 30); (11, 11) is inside these bounds but about 27
  // pixels from the centre, beyond the radius of 20, so the white form shows there.
  const auto shot = desktop.Screenshot(0xFF000000, Bounds(100, 100, 100, 100));
  EXPECT_EQ(shot.Pixel(30, 30), 0xFFFF0000u);  // the middle
  EXPECT_EQ(shot.Pixel(11, 11), 0xFFFFFFFFu);  // outside the circle: the form
  EXPECT_EQ(shot.Pixel(30, 10), 0xFF000000u);  // the pen's outline at the top
}

// Covers string lists in a form file and the state they lead to: the three items become three
// buttons, and ItemIndex 2 checks the last of them.
TEST_F(ExtraKindsTest, AMemoTakesLinesAndARadioGroupItsChoiceFromTheFormFile) {
  const std::string text =
      "object F: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  ClientHeight = 150\n"
      "  ClientWidth = 200\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object Memo1: TMemo\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 100\n"
      "    Height = 60\n"
      "    Lines.Strings = (\n"
      "      'first'\n"
      "      'second')\n"
      "    ScrollBars = ssVertical\n"
      "    TabOrder = 0\n"
      "  end\n"
      "  object RadioGroup1: TRadioGroup\n"
      "    Left = 8\n"
      "    Top = 72\n"
      "    Width = 180\n"
      "    Height = 70\n"
      "    Caption = 'Quality'\n"
      "    TabOrder = 1\n"
      "    Columns = 2\n"
      "    Items.Strings = (\n"
      "      'Low'\n"
      "      'Medium'\n"
      "      'High')\n"
      "    ItemIndex = 2\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root = Read(text);
  EXPECT_EQ(Write(root.get(), sofText), text);  // the group's buttons are not stored
  auto* form = dynamic_cast<TForm*>(root.get());
  auto* group = dynamic_cast<TRadioGroup*>(form->FindComponent("RadioGroup1"));
  // Stops the test here if buttons are missing, since the lines below index up to the third.
  ASSERT_EQ(group->ButtonCount(), 3);
  EXPECT_TRUE(group->Buttons(2)->Checked());
  // Two columns: the third button starts the second column.
  EXPECT_GT(group->Buttons(2)->Left(), group->Buttons(0)->Left());
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 200, 150);
  form->Show();
  Pump();
  int clicks = 0;
  // Attached only after loading, so the count holds just the user's click and not the choice read
  // from the file.
  group->OnClick = [&](TObject*) { ++clicks; };
  // The point is given inside the button and converted to the screen, so the test does not depend
  // on how the group lays out its columns.
  const TPoint low = group->Buttons(0)->ClientToScreen(TPoint{5, 8});
  desktop.Click(low.X, low.Y);
  Pump();
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_FALSE(group->Buttons(2)->Checked());
  EXPECT_EQ(clicks, 1);
}

// Follows one caret through a split and a join. Five steps right put it after "hello", so Enter
// leaves the space at the start of the second line; Backspace at column 0 there removes the break
// and restores the text.
TEST_F(ExtraKindsTest, AMemoBreaksAndJoinsLinesAsTheUserTypes) {
  std::unique_ptr<TForm> form(MakeForm(100, 100, 200, 100));
  auto* memo = new TMemo(form.get());
  memo->SetParent(form.get());
  memo->SetBounds(10, 10, 150, 80);
  memo->Lines()->Add("hello world");
  form->Show();
  Pump();
  desktop.Click(115, 118);  // the start of the first line
  Pump();
  // X is the column and Y the line, both from 0.
  EXPECT_EQ(memo->CaretPos(), (TPoint{0, 0}));
  for (int i = 0; i < 5; ++i) desktop.Key(VK_RIGHT);
  desktop.Key(VK_RETURN);
  Pump();
  // Text ends each line with a line break, the last one included.
  EXPECT_EQ(memo->Lines()->Text(), "hello\n world\n");
  EXPECT_EQ(memo->CaretPos(), (TPoint{0, 1}));
  desktop.Type("\b");  // joins the lines again
  Pump();
  EXPECT_EQ(memo->Lines()->Text(), "hello world\n");
  // After the join the caret is inside the line, so End is needed before the mark can be added at
  // its end.
  desktop.Key(VK_END);
  desktop.Type("!");
  Pump();
  EXPECT_EQ(memo->Lines()->Strings(0), "hello world!");
  // Enter stays in the memo: it is no dialog key here.
  EXPECT_TRUE(form->Visible());
}

}  // namespace
}  // namespace vitrel::testing
