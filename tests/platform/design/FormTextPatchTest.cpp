// A form written by hand keeps its own layout when the designer changes it:
// only the lines of what changed are written anew, in the file's style.
#include <gtest/gtest.h>

#include "DesignTestSupport.h"
#include "platform/design/FormTextPatch.h"
#include "platform/framework/FormText.h"

namespace vitrel::testing {
namespace {

using fixture::TFixControl;

// Four-space indentation, CRLF, a hex number, a blank line, spaced sets.
const std::string HandWritten =
    "object Fix: TFixForm\r\n"
    "    Left = $10\r\n"
    "    Options = [ foBorder , foHover ]\r\n"
    "\r\n"
    "    object Button1: TFixControl\r\n"
    "        Left = 10\r\n"
    "        Buddy = Other\r\n"
    "    end\r\n"
    "    object Other: TFixControl\r\n"
    "        Left = 20\r\n"
    "    end\r\n"
    "end\r\n";

// SetUp opens HandWritten in a designer. The tests compare the whole saved text, so a line that
// loses its CRLF or its odd spacing fails a test just as a wrong value does.
class FormTextPatchTest : public DesignTest {
 protected:
  TInterfaceRef<TFormDesigner> designer;
  void SetUp() override {
    DesignTest::SetUp();
    designer = OpenText(HandWritten);
    ASSERT_TRUE(designer);
  }
  void TearDown() override {
    // The base fixture was set up first, so it is taken down last, after the designer opened on
    // top of it.
    designer.reset();
    DesignTest::TearDown();
  }
  // The change goes through the property editor, so it is also recorded for undo. The editor is
  // used unchecked: a property the component does not publish gives a null pointer here.
  void Set(const char* component, const char* property, const char* value) {
    DesignRegistry()
        .GetPropertyEditor({designer->Component(component)}, property, designer.get())
        ->SetValue(value);
  }
  // Only the first match is replaced, so the pattern must be long enough to pick out the right
  // place. If it is missing, the failure is recorded and replace then throws std::out_of_range,
  // because npos lies past the end.
  static std::string Replace(std::string s, const std::string& a, const std::string& b) {
    const size_t at = s.find(a);
    EXPECT_NE(at, std::string::npos) << a;
    return s.replace(at, a.size(), b);
  }
};

TEST_F(FormTextPatchTest, UnchangedIsTheSameText) {
  EXPECT_EQ(SavedText(*designer), HandWritten);
}

TEST_F(FormTextPatchTest, AChangedValueRewritesItsLineOnly) {
  Set("Other", "Left", "21");
  EXPECT_EQ(SavedText(*designer),
            Replace(HandWritten, "        Left = 20\r\n", "        Left = 21\r\n"));
}

TEST_F(FormTextPatchTest, ANewPropertyGoesInTheObjectsStyle) {
  // The new line lands after the blank line and before the first child object, with the four
  // spaces of its neighbours.
  Set("Fix", "Caption", "hand made");
  EXPECT_EQ(SavedText(*designer),
            Replace(HandWritten, "    Options = [ foBorder , foHover ]\r\n\r\n",
                    "    Options = [ foBorder , foHover ]\r\n\r\n    Caption = 'hand made'\r\n"));
  // Back to its default: the line goes again.
  Set("Fix", "Caption", "");
  EXPECT_EQ(SavedText(*designer), HandWritten);
}

TEST_F(FormTextPatchTest, NewDeletedRenamedAndRestackedObjects) {
  designer->CreateComponent(TFixControl::ClassInfo(), nullptr, 0, 0, 0, 0);
  Set("FixControl1", "Left", "5");
  // The pattern wants an indented end directly followed by the outer end, which only the last
  // child has. The new object line takes its siblings' four spaces, but its property sits two
  // further in, at six, not at the eight of the hand-written children.
  std::string expected = Replace(HandWritten, "    end\r\nend\r\n",
                                 "    end\r\n    object FixControl1: TFixControl\r\n"
                                 "      Left = 5\r\n    end\r\nend\r\n");
  EXPECT_EQ(SavedText(*designer), expected);

  Set("Other", "Name", "Second");
  expected =
      Replace(expected, "    object Other: TFixControl\r\n", "    object Second: TFixControl\r\n");
  // The reference to it follows the new name.
  expected = Replace(expected, "        Buddy = Other\r\n", "        Buddy = Second\r\n");
  EXPECT_EQ(SavedText(*designer), expected);

  // Coming to the front means moving behind the siblings in the text, so Button1's block ends up
  // last. Deleting Second also takes away Button1's Buddy line, as the reference has nothing left
  // to name.
  designer->SelectComponent(designer->Component("Button1"));
  designer->BringToFront();
  designer->SelectComponent(designer->Component("Second"));
  designer->DeleteSelection();
  EXPECT_EQ(SavedText(*designer),
            "object Fix: TFixForm\r\n"
            "    Left = $10\r\n"
            "    Options = [ foBorder , foHover ]\r\n"
            "\r\n"
            "    object FixControl1: TFixControl\r\n"
            "      Left = 5\r\n"
            "    end\r\n"
            "    object Button1: TFixControl\r\n"
            "        Left = 10\r\n"
            "    end\r\n"
            "end\r\n");
  // All of it undone: the file as it was.
  while (designer->CanUndo()) designer->Undo();
  EXPECT_EQ(SavedText(*designer), HandWritten);
}

TEST_F(FormTextPatchTest, APropertyNamedTwiceTakesTheChangeOnce) {
  // The last of the two counts when the file is read.
  designer = OpenText(
      "object Fix: TFixForm\n  object Other: TFixControl\n    Left = 1\n    Tag = 4\n"
      "    Left = 2\n  end\nend\n");
  ASSERT_TRUE(designer);
  EXPECT_EQ(dynamic_cast<TFixControl*>(designer->Component("Other"))->Left(), 2);
  // The new value is written on the first Left line and the second line is dropped. Were the
  // second kept, reading the file again would give 2 instead of 5.
  Set("Other", "Left", "5");
  EXPECT_EQ(SavedText(*designer),
            "object Fix: TFixForm\n  object Other: TFixControl\n    Left = 5\n    Tag = 4\n"
            "  end\nend\n");
}

TEST_F(FormTextPatchTest, LayoutsItCannotFollowAreWrittenWhole) {
  // Two elements on one line.
  const std::string text = "object F: TFixForm Left = 1 end\n";
  const TFormObject original = ReadTextForm(text);
  TFormObject changed = original;
  changed.Properties[0].Value = FormInt(2);
  // An empty result tells the caller that no patch was possible, even for a change as small as
  // Left from 1 to 2.
  EXPECT_FALSE(PatchTextForm(text, original, changed));
  EXPECT_EQ(*PatchTextForm(HandWritten, ReadTextForm(HandWritten), ReadTextForm(HandWritten)),
            HandWritten);
}

}  // namespace
}  // namespace vitrel::testing
