// Component editors: the default one's double click, and verbs of a
// registered one that report their change through the designer.
#include <gtest/gtest.h>

#include "DesignTestSupport.h"

namespace vitrel::testing {
namespace {

using fixture::TFixControl;

// Both verbs end in Modified(), but only "Move right" changes the component, so the tests can tell
// a form that is merely marked from one that gains an undo step.
class TMarkingEditor : public TDefaultEditor {
  VITREL_CLASS(TMarkingEditor, TDefaultEditor)
  using TDefaultEditor::TDefaultEditor;
  int GetVerbCount() const override { return 2; }
  std::string GetVerb(int Index) const override {
    // Any index other than 0 and 1 gives an empty string, and the test checks this with
    // GetVerb(2).
    return Index == 0 ? "Move right" : Index == 1 ? "Mark" : std::string();
  }
  void ExecuteVerb(int Index) override {
    inherited::ExecuteVerb(Index);
    if (Index == 0) {
      // The cast relies on the editor being registered for TFixControl, as the test below does.
      auto* c = dynamic_cast<TFixControl*>(Component());
      c->SetLeft(c->Left() + 1);
    }
    Designer()->Modified();
  }
};

class ComponentEditorTest : public DesignTest {};

TEST_F(ComponentEditorTest, DefaultEditorNamesTheMainEventsHandler) {
  auto designer = OpenText(FixtureText);
  auto* other = dynamic_cast<TFixControl*>(designer->Component("Other"));
  auto editor = DesignRegistry().GetComponentEditor(other, designer.get());
  EXPECT_EQ(editor->ClassName(), "TDefaultEditor");
  EXPECT_EQ(editor->GetVerbCount(), 0);
  EXPECT_EQ(editor->GetVerb(0), "");
  EXPECT_EQ(editor->Component(), other);
  editor->Edit();
  EXPECT_EQ(other->FOnClick.HandlerName(), "OtherClick");
  // Naming the handler counts as one undo step. The second Edit() must leave the count at 1, which
  // shows that it changed nothing.
  EXPECT_EQ(designer->UndoCount(), 1);
  // A second double click keeps the handler it has.
  editor->Edit();
  EXPECT_EQ(other->FOnClick.HandlerName(), "OtherClick");
  EXPECT_EQ(designer->UndoCount(), 1);
}

TEST_F(ComponentEditorTest, RegisteredVerbsRunAndMarkTheForm) {
  // This goes into the registry that DesignRegistry() returns, so it has to come before the
  // GetComponentEditor call.
  RegisterComponentEditor(TFixControl::ClassInfo(), ComponentEditorClassOf<TMarkingEditor>());
  auto designer = OpenText(FixtureText);
  auto* button = dynamic_cast<TFixControl*>(designer->Component("Button1"));
  auto editor = DesignRegistry().GetComponentEditor(button, designer.get());
  ASSERT_EQ(editor->ClassName(), "TMarkingEditor");
  std::vector<std::string> verbs;
  for (int i = 0; i < editor->GetVerbCount(); ++i) verbs.push_back(editor->GetVerb(i));
  EXPECT_EQ(verbs, (std::vector<std::string>{"Move right", "Mark"}));
  EXPECT_EQ(editor->GetVerb(2), "");
  // A verb that changes nothing only marks the form.
  EXPECT_FALSE(designer->IsModified());
  editor->ExecuteVerb(1);
  EXPECT_TRUE(designer->IsModified());
  EXPECT_EQ(designer->UndoCount(), 0);
  editor->ExecuteVerb(0);
  // The fixture text gives Button1 a Left of 10, and verb 0 adds 1.
  EXPECT_EQ(button->Left(), 11);
  EXPECT_TRUE(designer->IsModified());
  designer->Undo();
  // Button1 is looked up again by name, so the check does not depend on the earlier pointer
  // outliving Undo().
  EXPECT_EQ(dynamic_cast<TFixControl*>(designer->Component("Button1"))->Left(), 10);
}

}  // namespace
}  // namespace vitrel::testing
