// Identifier values and properties that only one of the two classic dialects
// writes: form files of ordinary applications read, and write back as read.
#include <string>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Screen.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel::testing {
namespace {

// Helpers for a round trip: read a form from text, look at its properties, write it as text again.
// TForm is registered in SetUp because the reader finds the class named in the text through the
// registry.
class FormDialectTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterClasses<TForm>();
  }
  // The caller owns the form. A root that is no TForm gives null, and errors of the reader pass
  // through as exceptions.
  static std::unique_ptr<TForm> Read(const std::string& text) {
    TStringStream in(text);
    return std::unique_ptr<TForm>(dynamic_cast<TForm*>(ReadRootComponent(in)));
  }
  static std::string WriteText(TForm* form) {
    TStringStream out;
    WriteComponent(out, form, sofText);
    return out.DataString();
  }
};

// The line must bring its own two-space indentation, since the tests search the written text for
// it exactly as given.
std::string FormWith(const std::string& line) {
  return "object Form1: TForm\n" + line + "\nend\n";
}

struct DialectCase {
  const char* Line;  // as a form file holds it
  // A path that ValueOf knows.
  const char* Property;
  int64_t Value;
};

// Written as identifiers by one dialect or both; the values are the
// platform's own.
const DialectCase kCases[] = {
    {"  Font.Charset = DEFAULT_CHARSET", "Font.Charset", DEFAULT_CHARSET},
    {"  Font.Charset = ANSI_CHARSET", "Font.Charset", ANSI_CHARSET},
    {"  Font.Charset = RUSSIAN_CHARSET", "Font.Charset", 204},
    {"  Font.Charset = EASTEUROPE_CHARSET", "Font.Charset", 238},
    {"  Font.Charset = SHIFTJIS_CHARSET", "Font.Charset", 128},
    {"  Font.Charset = OEM_CHARSET", "Font.Charset", 255},
    {"  Font.Charset = 7", "Font.Charset", 7},
    {"  Color = clForm", "Color", clForm},
    {"  Color = clInfoBk", "Color", clInfoBk},
    {"  Color = clDefault", "Color", clDefault},
    {"  Font.Color = clWindowText", "Font.Color", clWindowText},
    {"  Position = poWorkAreaCenter", "Position", poWorkAreaCenter},
    {"  Position = poScreenCenter", "Position", poScreenCenter},
    {"  BorderStyle = bsToolWindow", "BorderStyle", bsToolWindow},
};

// Whatever is not named above falls through to BorderStyle, so a new property in kCases needs its
// own branch here, or its value is compared with the border style.
int64_t ValueOf(TForm* form, const std::string& path) {
  if (path == "Font.Charset") return form->Font()->Charset();
  if (path == "Font.Color") return form->Font()->Color();
  if (path == "Color") return form->Color();
  if (path == "Position") return form->Position();
  return form->BorderStyle();
}

TEST_F(FormDialectTest, IdentifierValuesOfBothDialectsReadAndWriteBackAsRead) {
  for (const DialectCase& c : kCases) {
    SCOPED_TRACE(c.Line);
    std::unique_ptr<TForm> form = Read(FormWith(c.Line));
    ASSERT_TRUE(form);
    EXPECT_EQ(ValueOf(form.get(), c.Property), c.Value);
    // The indentation and the line end are part of the search. "  Color = clForm" thus cannot
    // match inside a Font.Color line, nor "Font.Charset = 7" inside a longer number. That case
    // also shows that a charset given as a number is written as a number.
    EXPECT_NE(WriteText(form.get()).find(std::string(c.Line) + "\n"), std::string::npos)
        << WriteText(form.get());
  }
}

// The message must name the property and count lines from 1: the object line is 1, Caption 2 and
// Font.Charset 3.
TEST_F(FormDialectTest, AnUnknownCharsetNameIsAnErrorWithItsLine) {
  try {
    Read("object Form1: TForm\n  Caption = 'x'\n  Font.Charset = KLINGON_CHARSET\nend\n");
    FAIL() << "read";
  } catch (const EReadError& e) {
    const std::string m = e.Message();
    EXPECT_NE(m.find("Font.Charset"), std::string::npos) << m;
    EXPECT_NE(m.find("line 3"), std::string::npos) << m;
  }
}

TEST_F(FormDialectTest, TheOtherDialectsVersionIsKeptAndWrittenLast) {
  std::unique_ptr<TForm> form =
      Read("object Form1: TForm\n  Caption = 'Lazarus'\n  LCLVersion = '2.2.6.0'\nend\n");
  EXPECT_EQ(form->LCLVersion(), "2.2.6.0");
  const std::string written = WriteText(form.get());
  // Finding "end" directly after the version line is what proves that the version comes last.
  EXPECT_NE(written.find("  LCLVersion = '2.2.6.0'\nend"), std::string::npos) << written;
  // A form of this dialect has none and writes none.
  std::unique_ptr<TForm> plain = Read(FormWith("  Caption = 'Delphi'"));
  EXPECT_EQ(WriteText(plain.get()).find("LCLVersion"), std::string::npos);
}

TEST_F(FormDialectTest, WorkAreaCentreCentresTheFormOnTheWorkArea) {
  // The work area is 40 shorter than the screen, so Top tells the two apart: (760 - 100) / 2 =
  // 330, where the whole screen would give 350. Left is 400 either way. Without a border the
  // client size is also the window size.
  desktop.SetScreens({{Rect(0, 0, 1000, 800), Rect(0, 0, 1000, 760), true}});
  std::unique_ptr<TForm> form =
      Read(FormWith("  BorderStyle = bsNone\n  ClientHeight = 100\n  ClientWidth = 200\n"
                    "  Position = poWorkAreaCenter"));
  form->Show();
  Pump();
  EXPECT_EQ(form->Left(), (1000 - 200) / 2);
  EXPECT_EQ(form->Top(), (760 - 100) / 2);
}

// The designer values of the other dialect, as its form files hold them: kept
// as read and written back after the published properties.
TEST_F(FormDialectTest, DesignerBoundsAndDesignSizeAreKeptAndWrittenBack) {
  // The text holds a panel besides the form, and its class has to be registered before the read.
  RegisterClasses<TPanel>();
  // The comparison is of the whole text, so the order of the lines counts as well: it has to be
  // the order in which the writer puts them, with the Explicit values and DesignSize after the
  // panel's TabOrder.
  const std::string text =
      "object Form1: TForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  ClientHeight = 100\n"
      "  ClientWidth = 185\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object Panel1: TPanel\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 185\n"
      "    Height = 41\n"
      "    Align = alTop\n"
      "    Caption = 'P'\n"
      "    TabOrder = 0\n"
      "    ExplicitLeft = 8\n"
      "    ExplicitTop = 16\n"
      "    ExplicitWidth = 120\n"
      "    DesignSize = (\n"
      "      185\n"
      "      41)\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TForm> form = Read(text);
  EXPECT_EQ(WriteText(form.get()), text);
}

}  // namespace
}  // namespace vitrel::testing
