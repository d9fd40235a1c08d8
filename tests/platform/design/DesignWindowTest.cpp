// The builder tells every open design window, in order, what happens to a
// designed form; one window's error keeps no other from hearing.
#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.h"

namespace vitrel::testing {
namespace {

// Checks what design windows are told about a designer's form, by having two recording windows
// append lines to one shared log. SetUp makes window a before window b, and the expected lines
// keep that order. Both exist before a test opens its form, so the opening is logged too. A test
// acts on the designer, then compares what Take hands back, which empties the log for the
// following step.
class DesignWindowTest : public DesignTest {
 protected:
  // Declared ahead of the windows that write to it, so it is destroyed after them.
  std::vector<std::string> log;
  std::unique_ptr<TRecordingWindow> a, b;
  void SetUp() override {
    DesignTest::SetUp();
    a = std::make_unique<TRecordingWindow>("a", log);
    b = std::make_unique<TRecordingWindow>("b", log);
  }
  void TearDown() override {
    a.reset();
    b.reset();
    DesignTest::TearDown();
  }
  // Moves the lines out and leaves the log empty; a bare call throws away lines a test does not
  // care about.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(DesignWindowTest, EveryOpenWindowHearsInOrder) {
  auto designer = OpenText(FixtureText);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a: opened Fix", "b: opened Fix"}));

  designer->SelectComponent(designer->Component("Button1"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"a: selection [Button1]", "b: selection [Button1]"}));

  auto left =
      DesignRegistry().GetPropertyEditor({designer->Component("Button1")}, "Left", designer.get());
  left->SetValue("11");
  EXPECT_EQ(Take(), (std::vector<std::string>{"a: modified", "b: modified"}));

  // The item is still there while the windows hear of its deletion.
  designer->DeleteSelection();
  // One event reaches both windows before the next begins, so lines come in pairs, with the
  // emptied selection last.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"a: deleted Button1", "b: deleted Button1", "a: modified",
                                      "b: modified", "a: selection []", "b: selection []"}));

  designer->CreateComponent(fixture::TFixControl::ClassInfo(), nullptr, 0, 0, 0, 0);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"a: inserted FixControl1", "b: inserted FixControl1",
                                      "a: modified", "b: modified", "a: selection [FixControl1]",
                                      "b: selection [FixControl1]"}));

  ActivateDesignWindow(b.get());
  EXPECT_EQ(Take(), (std::vector<std::string>{"b: activated"}));

  designer->Close();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a: closed Fix", "b: closed Fix"}));
  EXPECT_EQ(designer->GetRoot(), nullptr);
}

TEST_F(DesignWindowTest, DeletingAParentDeletesWhatItHoldsFirst) {
  const std::string text =
      "object Fix: TFixForm\n  Left = 0\n  Items = <>\n  object Panel: TFixControl\n"
      "    Left = 0\n    object Inner: TFixControl\n      Left = 4\n    end\n  end\nend\n";
  auto designer = OpenText(text);
  designer->SelectComponent(designer->Component("Panel"));
  Take();
  designer->DeleteSelection();
  // Just Panel was selected, yet Inner is reported too, ahead of it, and the whole deletion counts
  // as one modification.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"a: deleted Inner", "b: deleted Inner", "a: deleted Panel",
                                      "b: deleted Panel", "a: modified", "b: modified",
                                      "a: selection []", "b: selection []"}));
  EXPECT_EQ(designer->GetRoot()->ComponentCount(), 0);
  designer->Undo();
  EXPECT_EQ(SavedText(*designer), text);
  EXPECT_EQ(designer->Component("Inner")->GetParentComponent(), designer->Component("Panel"));
}

TEST_F(DesignWindowTest, AClosedWindowHearsNothingMore) {
  auto designer = OpenText(FixtureText);
  a.reset();
  Take();
  // Nothing is selected yet, so clearing adds no line to the expected log.
  designer->ClearSelection();
  designer->SelectComponent(designer->Component("Other"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"b: selection [Other]"}));
  EXPECT_EQ(DesignWindows().size(), 1u);
}

TEST_F(DesignWindowTest, AFailingWindowKeepsNoOtherFromHearing) {
  auto designer = OpenText(FixtureText);
  Take();
  a->FailOnModified = true;
  auto left =
      DesignRegistry().GetPropertyEditor({designer->Component("Other")}, "Left", designer.get());
  try {
    left->SetValue("5");
    // Reached if SetValue returns normally; the error has to come out to whoever made the change.
    FAIL() << "the window's error was swallowed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "window a failed");
  }
  // Window a logs before it throws, and b still hears before the error reaches the caller.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a: modified", "b: modified"}));
  // The change itself stands and can be undone.
  a->FailOnModified = false;
  EXPECT_EQ(designer->UndoCount(), 1);
  designer->Undo();
  EXPECT_EQ(dynamic_cast<fixture::TFixControl*>(designer->Component("Other"))->Left(), 20);
}

TEST_F(DesignWindowTest, TheLastReferenceClosesTheDesigner) {
  {
    auto designer = OpenText(FixtureText);
    TDesignerRef held = designer;
    // The second reference keeps the form open; the closing lines come when held leaves its scope.
    designer.reset();
    Take();
    EXPECT_NE(held->GetRoot(), nullptr);
  }
  EXPECT_EQ(Take(), (std::vector<std::string>{"a: closed Fix", "b: closed Fix"}));
}

}  // namespace
}  // namespace vitrel::testing
