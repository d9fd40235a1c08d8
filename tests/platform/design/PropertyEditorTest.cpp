// Each standard editor on the fixture form: its value text, what it lists,
// what setting it does (and that the designer hears of it, once), and its
// sub-properties.
#include <gtest/gtest.h>

#include "DesignTestSupport.h"
#include "platform/design/PropertyDrawing.h"
#include "platform/design/StandardProperties.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Brush.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel::testing {
namespace {

using fixture::TFixControl;
using fixture::TFixForm;

// The tests reach editors through the registry as an inspector would, and check three things after
// a change: the editor's text, the object itself and the designer's undo history.
class PropertyEditorTest : public DesignTest {
 protected:
  TInterfaceRef<TFormDesigner> designer;
  // Borrowed from the designer. Tests go on using it after Undo, so they rely on undo changing the
  // root in place, not replacing it.
  TFixForm* form = nullptr;
  void SetUp() override {
    DesignTest::SetUp();
    designer = OpenText(FixtureText);
    ASSERT_TRUE(designer);
    form = dynamic_cast<TFixForm*>(designer->GetRoot());
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    designer.reset();
    DesignTest::TearDown();
  }
  // A missing editor is recorded as a failure but still returned as null, so a caller that must
  // not crash needs its own ASSERT, as GetSetAndList has.
  std::unique_ptr<TPropertyEditor> Editor(std::vector<TPersistent*> objects, const char* name) {
    auto editor = DesignRegistry().GetPropertyEditor(objects, name, designer.get());
    EXPECT_NE(editor, nullptr) << name;
    return editor;
  }
  static std::vector<std::string> Values(const TPropertyEditor& e) {
    std::vector<std::string> out;
    e.GetValues([&out](const std::string& v) { out.push_back(v); });
    return out;
  }
  // The callback hands over ownership of each sub-editor, and the returned vector keeps them alive
  // for the caller.
  static std::vector<std::unique_ptr<TPropertyEditor>> Subs(const TPropertyEditor& e) {
    std::vector<std::unique_ptr<TPropertyEditor>> out;
    e.GetProperties([&out](std::unique_ptr<TPropertyEditor> p) { out.push_back(std::move(p)); });
    return out;
  }
  TPersistent* Button1() { return form->FindComponent("Button1"); }
  TPersistent* Other() { return form->FindComponent("Other"); }
};

// Value is the text the fixture form starts with, NewText is what gets typed and NewValue how the
// editor shows it afterwards. Has names one attribute the editor must have; it may have others.
struct EditorCase {
  const char* Property;
  const char* Editor;
  const char* Value;
  std::vector<std::string> Values;
  const char* NewText;
  const char* NewValue;
  TPropertyAttribute Has;
};

class StandardEditors : public PropertyEditorTest,
                        public ::testing::WithParamInterface<EditorCase> {};

TEST_P(StandardEditors, GetSetAndList) {
  const EditorCase& c = GetParam();
  auto e = Editor({form}, c.Property);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ClassName(), c.Editor);
  EXPECT_EQ(e->GetName(), c.Property);
  EXPECT_EQ(e->GetValue(), c.Value);
  EXPECT_EQ(Values(*e), c.Values);
  EXPECT_TRUE(e->GetAttributes().Contains(c.Has));
  EXPECT_EQ(e->GetComponent(0), form);
  EXPECT_EQ(e->Designer(), designer.get());
  // The count is taken just before the change, so the check below is for exactly one more step,
  // whatever came earlier.
  const int undo = designer->UndoCount();
  e->SetValue(c.NewText);
  EXPECT_EQ(e->GetValue(), c.NewValue);
  // One change, marked and undoable.
  EXPECT_TRUE(designer->IsModified());
  EXPECT_EQ(designer->UndoCount(), undo + 1);
  designer->Undo();
  // A fresh editor reads the value here, so the check covers the form's own state and not
  // something the first editor might have kept.
  EXPECT_EQ(Editor({form}, c.Property)->GetValue(), c.Value);
}

// Where NewText and NewValue differ, the row also shows how input is tidied: " 42 " loses its
// spaces, and "faclient", "false" and "other" take the declared spelling. The Big values,
// 5000000000 and -9000000000, do not fit in 32 bits, so a conversion that narrows them would show.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StandardEditors,
    ::testing::Values(
        EditorCase{"Left", "TIntegerProperty", "3", {}, " 42 ", "42", paMultiSelect},
        EditorCase{
            "Big", "TInt64Property", "5000000000", {}, "-9000000000", "-9000000000", paMultiSelect},
        EditorCase{"Ratio", "TFloatProperty", "0.5", {}, "1.25", "1.25", paMultiSelect},
        EditorCase{
            "Caption", "TStringProperty", "hello", {}, "two words", "two words", paMultiSelect},
        EditorCase{"Align",
                   "TEnumProperty",
                   "faTop",
                   {"faNone", "faTop", "faClient"},
                   "faclient",
                   "faClient",
                   paValueList},
        EditorCase{
            "Enabled", "TBoolProperty", "True", {"False", "True"}, "false", "False", paValueList},
        EditorCase{"Options",
                   "TSetProperty",
                   "[foBorder,foHover]",
                   {},
                   "[foShadow]",
                   "[foShadow]",
                   paSubProperties},
        EditorCase{
            "Buddy", "TComponentProperty", "", {"Button1", "Other"}, "other", "Other", paValueList},
        EditorCase{"OnClick",
                   "TMethodProperty",
                   "",
                   {"ButtonClick", "FormClick"},
                   "FormClick",
                   "FormClick",
                   paValueList}));

// The cases are refused for different reasons: 200 is a well-formed number but not one Small
// accepts, foNone is no element of the set, 1.5x has a trailing letter and 1handler starts with a
// digit. Each must throw before anything is written, which is why value, undo count and modified
// flag are all checked.
TEST_F(PropertyEditorTest, TextThatDoesNotFitChangesNothing) {
  struct {
    const char* Property;
    const char* Text;
  } cases[] = {{"Left", "abc"},         {"Small", "200"},        {"Align", "faMiddle"},
               {"Enabled", "yes"},      {"Options", "[foNone]"}, {"Ratio", "1.5x"},
               {"Buddy", "NoSuchName"}, {"OnClick", "1handler"}};
  for (const auto& c : cases) {
    auto e = Editor({form}, c.Property);
    const std::string before = e->GetValue();
    const int undo = designer->UndoCount();
    EXPECT_THROW(e->SetValue(c.Text), EConvertError) << c.Property;
    EXPECT_EQ(e->GetValue(), before) << c.Property;
    EXPECT_EQ(designer->UndoCount(), undo) << c.Property;
  }
  EXPECT_FALSE(designer->IsModified());
}

// The elements come in declaration order, not only those that are set. Starting from
// [foBorder,foHover], setting the second to True gives all three, and setting the first to False
// then leaves [foShadow,foHover].
TEST_F(PropertyEditorTest, SetElementsAreBooleanSubProperties) {
  auto set = Editor({form}, "Options");
  auto elements = Subs(*set);
  ASSERT_EQ(elements.size(), 3u);
  std::vector<std::string> shown;
  for (auto& e : elements) shown.push_back(e->GetName() + "=" + e->GetValue());
  EXPECT_EQ(shown, (std::vector<std::string>{"foBorder=True", "foShadow=False", "foHover=True"}));
  EXPECT_EQ(Values(*elements[1]), (std::vector<std::string>{"False", "True"}));
  elements[1]->SetValue("True");
  EXPECT_EQ(set->GetValue(), "[foBorder,foShadow,foHover]");
  // This editor was made before foShadow was added. It must change its own element in the current
  // set; writing back a set remembered from its creation would lose foShadow.
  elements[0]->SetValue("False");
  EXPECT_EQ(set->GetValue(), "[foShadow,foHover]");
  EXPECT_THROW(elements[2]->SetValue("maybe"), EConvertError);
  EXPECT_EQ(form->FOptions, (fixture::TFixOptions{fixture::foShadow, fixture::foHover}));
  // Two accepted changes make two steps; the refused "maybe" adds none.
  EXPECT_EQ(designer->UndoCount(), 2);
}

TEST_F(PropertyEditorTest, ClassPropertyShowsTheSubObjectsProperties) {
  auto font = Editor({form}, "Font");
  EXPECT_EQ(font->GetValue(), "(TFixFont)");
  auto subs = Subs(*font);
  std::vector<std::string> names;
  for (auto& s : subs) names.push_back(s->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Size", "Style"}));
  EXPECT_EQ(subs[0]->GetValue(), "Tahoma");
  // The sub-editors work on the font object itself, not on the form that holds it.
  EXPECT_EQ(subs[0]->GetComponent(0), form->Font());
  subs[1]->SetValue("12");
  EXPECT_EQ(form->Font()->Size(), 12);
  // A set inside a sub-object expands again.
  EXPECT_EQ(Subs(*subs[2]).size(), 3u);
  // The step belongs to the designer though the change was made in a sub-object, so one Undo takes
  // Size from 12 back to 10.
  designer->Undo();
  EXPECT_EQ(form->Font()->Size(), 10);
}

TEST_F(PropertyEditorTest, ComponentValuesAreTheFormsComponentsThatFit) {
  auto buddy = Editor({Button1()}, "Buddy");
  EXPECT_EQ(buddy->GetValue(), "Other");
  // Button1 is offered as its own buddy: the list goes by class and does not leave out the
  // component being edited.
  EXPECT_EQ(Values(*buddy), (std::vector<std::string>{"Button1", "Other"}));
  buddy->SetValue("");
  EXPECT_EQ(dynamic_cast<TFixControl*>(Button1())->Buddy(), nullptr);
  // A new component of the form is offered at once.
  designer->CreateComponent(TFixControl::ClassInfo(), nullptr, 0, 0, 0, 0);
  // The same editor is asked again, so the list has to be built on each call. The new name appears
  // in alphabetical place, not at the end.
  EXPECT_EQ(Values(*buddy), (std::vector<std::string>{"Button1", "FixControl1", "Other"}));
}

TEST_F(PropertyEditorTest, MethodNamesWithoutCodeAreKept) {
  auto click = Editor({Other()}, "OnClick");
  // A handler the form has no code for stays a name, and is saved.
  click->SetValue("OtherPressed");
  EXPECT_EQ(click->GetValue(), "OtherPressed");
  // The name lives on the design side only, as there is no method to bind. The saved text
  // therefore cannot be made from FOnClick alone.
  EXPECT_FALSE(dynamic_cast<TFixControl*>(Other())->FOnClick.Assigned());
  EXPECT_NE(SavedText(*designer).find("OnClick = OtherPressed"), std::string::npos);
  // The list joins the methods of the form's class with names already given to events, so another
  // component can share OtherPressed before its code exists.
  EXPECT_EQ(Values(*Editor({form}, "OnClick")),
            (std::vector<std::string>{"ButtonClick", "FormClick", "OtherPressed"}));
  // A double click names one after the component and the event.
  auto buttonClick = Editor({Button1()}, "OnClick");
  // The name is the component's followed by the event's without its On: Button1 and OnClick give
  // Button1Click. A second Edit finds a name in place and keeps it.
  buttonClick->Edit();
  EXPECT_EQ(buttonClick->GetValue(), "Button1Click");
  buttonClick->Edit();
  EXPECT_EQ(buttonClick->GetValue(), "Button1Click");
  // A handler of the form's class is bound.
  buttonClick->SetValue("ButtonClick");
  // Firing the event shows that the name was resolved to a real method: the handler records the
  // sender in Clicks.
  dynamic_cast<TFixControl*>(Button1())->FOnClick(Button1());
  EXPECT_EQ(form->Clicks, (std::vector<TObject*>{Button1()}));
}

TEST_F(PropertyEditorTest, MultiSelectionSharesPropertiesAndValues) {
  TDesignerSelections both;
  both.Add(Button1());
  both.Add(Other());
  std::vector<std::string> names;
  DesignRegistry().GetComponentProperties(
      both, designer.get(),
      [&names](std::unique_ptr<TPropertyEditor> p) { names.push_back(p->GetName()); });
  // Name is each component's own.
  EXPECT_EQ(names, (std::vector<std::string>{"Tag", "Left", "Buddy", "OnClick"}));
  auto left = Editor({Button1(), Other()}, "Left");
  // The two start with different positions, so there is no common value to show and the text is
  // blank. Setting 7 writes to both components, yet counts as a single undo step.
  EXPECT_FALSE(left->AllEqual());
  EXPECT_EQ(left->GetVisualValue(), "");
  left->SetValue("7");
  EXPECT_TRUE(left->AllEqual());
  EXPECT_EQ(dynamic_cast<TFixControl*>(Other())->Left(), 7);
  EXPECT_EQ(designer->UndoCount(), 1);
  // Not every one of them publishes it.
  EXPECT_EQ(DesignRegistry().GetPropertyEditor({form, Button1()}, "Caption", designer.get()),
            nullptr);
}

// A component whose setter fails while Refuse is set, as one whose value
// cannot be taken back (its image list is gone, say) would.
class TTouchy : public TComponent {
  VITREL_CLASS(TTouchy, TComponent)
  using TComponent::TComponent;
  static void Publish(TPublisher<TTouchy>& p) {
    p.Int("Level", &TTouchy::Level, &TTouchy::SetLevel, 0);
  }
  int32_t Level() const { return FLevel; }
  void SetLevel(int32_t v) {
    // Thrown before FLevel is assigned, so a refused call leaves the old level in place.
    if (Refuse) throw Exception("refused");
    FLevel = v;
  }
  // Static, so a test can switch it without an instance. It holds for every TTouchy and has to be
  // put back after use.
  static inline bool Refuse = false;

 private:
  int32_t FLevel = 0;
};

// History holds two steps, the creation and Level going from 0 to 3. The refused undo must leave
// both there and offer no redo; once the setter works again, the same step goes through both ways.
TEST_F(PropertyEditorTest, AnUndoThatFailsLeavesFormAndHistoryAsTheyWere) {
  RegisterClass(TTouchy::ClassInfo());
  TComponent* touchy = designer->CreateComponent(TTouchy::ClassInfo(), nullptr, 0, 0, 0, 0);
  Editor({touchy}, "Level")->SetValue("3");
  const std::string before = SavedText(*designer);
  TTouchy::Refuse = true;
  EXPECT_THROW(designer->Undo(), Exception);
  // EXPECT_THROW does not leave the test when it fails, so the flag is reset either way.
  TTouchy::Refuse = false;
  EXPECT_EQ(SavedText(*designer), before);
  EXPECT_EQ(designer->UndoCount(), 2);
  EXPECT_FALSE(designer->CanRedo());
  designer->Undo();
  // Looked up by name each time, so the check does not depend on undo and redo keeping the same
  // object.
  EXPECT_EQ(dynamic_cast<TTouchy*>(designer->Component("Touchy1"))->Level(), 0);
  designer->Redo();
  EXPECT_EQ(dynamic_cast<TTouchy*>(designer->Component("Touchy1"))->Level(), 3);
}

TEST_F(PropertyEditorTest, RevertGivesTheDefault) {
  auto align = Editor({form}, "Align");
  align->Revert();
  EXPECT_EQ(align->GetValue(), "faNone");
  auto caption = Editor({form}, "Caption");
  caption->Revert();
  EXPECT_EQ(caption->GetValue(), "");
  // Reverting is a change like any other: faTop to faNone and "hello" to the empty text are one
  // step each.
  EXPECT_EQ(designer->UndoCount(), 2);
}

TEST_F(PropertyEditorTest, CollectionEditorIsTheDesignersToOpen) {
  auto items = Editor({form}, "Items");
  EXPECT_EQ(items->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
  // With no collection editor installed there is nothing to open, and Edit says so by throwing.
  EXPECT_THROW(items->Edit(), Exception);
  std::string opened;
  TFormDesigner::SetCollectionEditor(
      [&opened](IDesigner* d, TPersistent* owner, TCollection* c, const std::string& name) {
        opened = d->GetRoot()->Name() + " " + dynamic_cast<TComponent*>(owner)->Name() + "." +
                 name + (c == dynamic_cast<TFixForm*>(owner)->Items() ? " ok" : " wrong");
      });
  items->Edit();
  // The callback is shared by all designers and captures the local string by reference, so it must
  // be removed before this test returns.
  TFormDesigner::SetCollectionEditor(nullptr);
  EXPECT_EQ(opened, "Fix Fix.Items ok");
}

TEST_F(PropertyEditorTest, DefaultDrawingWritesTheTextInsideItsRectangle) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(120, 40);
  TCanvas* canvas = bitmap.Canvas();
  // Everything is painted white first, so each pixel that is not white afterwards was put there by
  // the drawing calls.
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 120, 40));
  auto caption = Editor({form}, "Caption");
  DefaultPropertyDrawValue(caption.get(), canvas, Rect(10, 0, 110, 20));
  // An empty text must draw nothing. The loop counts all of the lower half as outside, this
  // rectangle included.
  DefaultPropertyListDrawValue("", canvas, Rect(10, 20, 110, 40), false);
  int inked = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      // Only the low 24 bits are compared, so the top byte of the pixel plays no part. A faint
      // smoothed edge counts as dark too, which makes the check for stray pixels strict.
      const bool dark = (canvas->Pixels(x, y) & 0xFFFFFF) != 0xFFFFFF;
      if (dark && y < 20 && x >= 10 && x < 110) ++inked;
      if (dark && (x < 10 || x >= 110 || y >= 20)) ++outside;
    }
  // A low bound that shows text was drawn without depending on the exact shape of the font.
  EXPECT_GT(inked, 10);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace vitrel::testing
