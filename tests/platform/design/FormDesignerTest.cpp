// The designer's model on the demo skin: opening and saving without loss,
// what a change writes, undo and redo of every kind of change, names,
// clipboard, stacking, alignment, the grid, and reading or saving that fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "DesignTestSupport.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/EffectSettings.h"
#include "controls/ImageLayerControl.h"
#include "controls/LayerClasses.h"
#include "controls/ShadowLayerControl.h"
#include "controls/TextLayerControl.h"
#include "host/Vitrel.h"
#include "imaging/ImageList.h"
#include "imaging/Transform32.h"
#include "platform/controls/Form.h"
#include "platform/controls/ListView.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/WinControl.h"
#include "platform/design/StandardProperties.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormText.h"

namespace vitrel::testing {
namespace {

namespace fs = std::filesystem;

// Drives TFormDesigner through whole editing sessions: a form is opened, changed by the designer,
// by property editors or directly on its components, and then compared as saved text, file bytes
// or live values. The fixture copies the demo into a folder named after the test, so saving leaves
// the source form alone. OpenDemo fills the designer member that Control, Select, Editor and Stack
// read, so it has to come before them. A change made straight on a component or collection becomes
// an undo step through Modified. Two parameterized suites build on the same fixture, for
// collections and for alignment.
std::string DemoPath() {
  const char* root = std::getenv("VITREL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/examples/demo/demo.dfm";
}

// Binary mode keeps line ends as they are, which the byte comparisons rely on. A file that cannot
// be opened gives an empty string, which SetUp turns into a failure for the demo.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the file can
// be opened right after. Existing content is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Text with the first "Old" after the line "Anchor" replaced by "New".
std::string Replaced(std::string text, const std::string& anchor, const std::string& old,
                     const std::string& now) {
  // The search starts at the anchor, so the same property in an earlier object is passed over:
  // "Left = 42" is looked for from "object PlayButton" on. An anchor that is not found gives npos,
  // and the search from there finds nothing either.
  const size_t at = text.find(old, text.find(anchor));
  EXPECT_NE(at, std::string::npos) << old;
  // ASSERT cannot be used in a function that returns a value; if the text was not found, replace
  // throws std::out_of_range here and ends the test.
  return text.replace(at, old.size(), now);
}

// Splits at line feeds without keeping them. A final line feed adds no empty line: "a\nb\n" gives
// two entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // On a last line with no line feed, end is npos and the length becomes huge, which substr cuts
    // to what is left.
    out.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Holds the demo's text, the test's own folder and the open designer, with shorthands for reaching
// components by name.
class FormDesignerTest : public DesignTest {
 protected:
  std::string demo;
  fs::path dir;
  TInterfaceRef<TFormDesigner> designer;

  void SetUp() override {
    DesignTest::SetUp();
    // Classes have to be registered before a form is opened, since an object of an unknown class
    // makes the read fail.
    RegisterClasses<TForm>();
    RegisterLayerClasses();
    demo = ReadFile(DemoPath());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an empty
    // form.
    ASSERT_FALSE(demo.empty()) << DemoPath();
    // A parameterized test's name holds a slash, as in "MovesTheOthersToTheFirst/0", so the path
    // may be two folders deep; create_directories makes both.
    dir = fs::path(::testing::TempDir()) /
          ("form-designer-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, which would upset the test that lists the
    // folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The designer goes first, while its file and the base fixture's state are still there.
    designer.reset();
    fs::remove_all(dir);
    DesignTest::TearDown();
  }
  // The demo copied into the test's folder (as text or binary) and opened.
  std::string OpenDemo(bool binary = false, const std::string& text = {}) {
    // Empty text stands for the demo, so a caller can pass an empty string to mean the default
    // form.
    const std::string source = text.empty() ? demo : text;
    const std::string path = (dir / (binary ? "demo.bin.dfm" : "demo.dfm")).string();
    if (binary) {
      // The binary file is made from the text by way of the object tree, so both formats start
      // from the same form.
      const std::vector<uint8_t> bytes = WriteBinaryForm(ReadTextForm(source));
      WriteFile(path, std::string(bytes.begin(), bytes.end()));
    } else {
      WriteFile(path, source);
    }
    TFormDesignerOpen open = TFormDesigner::Open(path);
    // A failed open is reported without ending the test, and designer may then be null; a test
    // that would go on to use it can assert on it first.
    EXPECT_TRUE(open) << open.Error;
    // Assigning drops the reference to the designer opened before, so one test can open the demo
    // several times.
    designer = open.Designer;
    return path;
  }
  // Gives null for a component that is no control, such as the image list, so it suits the visual
  // ones.
  TControl* Control(const std::string& name) {
    return dynamic_cast<TControl*>(designer->Component(name));
  }
  // The order of the names is kept and matters: moving and aligning take the first one as their
  // reference.
  void Select(std::initializer_list<const char*> names) {
    TDesignerSelections s;
    for (const char* n : names) s.Add(designer->Component(n));
    designer->SetSelections(s);
  }
  // The editor is bound to the open designer, which is how its SetValue becomes a change that can
  // be undone.
  std::unique_ptr<TPropertyEditor> Editor(TPersistent* object, const char* name) {
    return DesignRegistry().GetPropertyEditor({object}, name, designer.get());
  }
  // The stacking order of the host's composition, by name.
  std::vector<std::string> Stack() {
    std::vector<std::string> out;
    auto* host = dynamic_cast<TVitrel*>(designer->Component("Vitrel"));
    // Clients run from the back of the picture to the front, so BringToFront shows up at the end
    // of this list.
    for (TVitrelLink* link : host->Clients()) out.push_back(link->Link()->Name());
    return out;
  }
};

TEST_F(FormDesignerTest, OpeningAndSavingUnchangedWritesTheSameBytes) {
  for (bool binary : {false, true}) {
    const std::string path = OpenDemo(binary);
    // Read from the copy just written, so the binary round is compared with binary bytes and not
    // with the demo's text.
    const std::string before = ReadFile(path);
    EXPECT_TRUE(designer->GetRoot()->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(designer->Component("PlayButton")->ComponentState().Contains(csDesigning));
    EXPECT_EQ(designer->FileFormat(), binary ? sofBinary : sofText);
    // The model opens no window of its own, whatever the form's Visible says.
    EXPECT_FALSE(dynamic_cast<TWinControl*>(designer->GetRoot())->HandleAllocated());
    EXPECT_FALSE(designer->IsModified());
    designer->Save();
    EXPECT_EQ(ReadFile(path), before) << (binary ? "binary" : "text");
  }
}

TEST_F(FormDesignerTest, DragEditUndoSaveWritesOnlyTheChange) {
  const std::string path = OpenDemo();
  designer->SelectComponent(designer->Component("PlayButton"));
  // Without snapping the button moves by exactly 10, from 42 to 52, which is no multiple of the
  // grid.
  designer->MoveSelection(10, 0, false);
  auto effect = Editor(designer->Component("PlayButton"), "Effect");
  ASSERT_NE(effect, nullptr);
  std::unique_ptr<TPropertyEditor> step;
  // Effect is an object with properties of its own. Its editor hands out one editor per property,
  // passing ownership, so the wanted one is moved out and the others are freed when the callback
  // returns.
  effect->GetProperties([&step](std::unique_ptr<TPropertyEditor> p) {
    if (p->GetName() == "EffectStep") step = std::move(p);
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->GetValue(), "10");
  step->SetValue("5");
  // Both changes are expected as edits to the demo's own text, so a line that moved or was added
  // elsewhere fails the comparison.
  EXPECT_EQ(SavedText(*designer),
            Replaced(Replaced(demo, "object PlayButton", "Left = 42", "Left = 52"),
                     "object PlayButton", "EffectStep = 10", "EffectStep = 5"));
  designer->Undo();
  // The editor fetched before the undo still reads the live object, so undoing a property has to
  // restore the value in place.
  EXPECT_EQ(step->GetValue(), "10");
  EXPECT_EQ(Control("PlayButton")->Left(), 52);
  designer->Save();
  EXPECT_EQ(ReadFile(path), Replaced(demo, "object PlayButton", "Left = 42", "Left = 52"));
  EXPECT_FALSE(designer->IsModified());
}

TEST_F(FormDesignerTest, BinaryFilesStayBinaryWithOnlyTheChange) {
  const std::string path = OpenDemo(true);
  // The temporary strings live until the end of this full expression, so the pointer stays valid
  // while the form is read.
  const TFormObject before = ReadBinaryForm(reinterpret_cast<const uint8_t*>(ReadFile(path).data()),
                                            ReadFile(path).size());
  // The bounds are set behind the designer's back; Modified then tells it to take them up as a
  // change.
  Control("NoteButton")->SetBounds(100, 7, 48, 48);
  designer->Modified();
  designer->Save();
  const std::string saved = ReadFile(path);
  ASSERT_TRUE(IsBinaryForm(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()));
  const TFormObject after =
      ReadBinaryForm(reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
  // Both trees are turned into text, where the two expected differences can be named: Left from
  // 102 to 100 and Top from 64 to 7. The size of 48 by 48 is the one the button had, so no other
  // line may differ.
  EXPECT_EQ(WriteTextForm(after), Replaced(Replaced(WriteTextForm(before), "object NoteButton",
                                                    "Left = 102", "Left = 100"),
                                           "object NoteButton", "Top = 64", "Top = 7"));
}

TEST_F(FormDesignerTest, WhatTheBuilderDoesNotShowRoundTrips) {
  // The demo names an application's own form class and handlers that only
  // the application has code for.
  ASSERT_EQ(demo.rfind("object DemoForm: TDemoForm\n", 0), 0u);
  const std::string path = OpenDemo();
  // The root is opened as a TForm. The file's own class name is kept for saving: the comparison of
  // lines below would show it if it changed.
  EXPECT_TRUE(designer->GetRoot()->InheritsFrom(TForm::ClassInfo()));
  EXPECT_EQ(Editor(designer->Component("CloseButton"), "OnMouseUp")->GetValue(), "CloseMouseUp");
  // A handler a designer adds is a name too, kept beside the file's.
  auto enter = Editor(designer->Component("PlayButton"), "OnMouseEnter");
  // Edit on an event with no handler makes a name from the component and the event without its
  // "On": PlayButton and MouseEnter.
  enter->Edit();
  EXPECT_EQ(enter->GetValue(), "PlayButtonMouseEnter");
  Editor(designer->Component("Title"), "Top")->SetValue("9");
  designer->Save();
  const std::string saved = ReadFile(path);
  const std::vector<std::string> a = Lines(demo), b = Lines(saved);
  // The new handler has to be the one added line; this also bounds the walk below.
  ASSERT_EQ(a.size() + 1, b.size());
  std::vector<std::string> changed;
  // i walks the old lines and j the new. When the added handler line turns up, it is noted and j
  // steps past it, so the lines after it are paired again. The sizes checked above leave room for
  // that one extra step.
  for (size_t i = 0, j = 0; i < a.size(); ++i, ++j) {
    if (a[i] == b[j]) continue;
    if (b[j].find("OnMouseEnter") != std::string::npos) {
      changed.push_back("+ " + b[j]);
      ++j;
      if (a[i] == b[j]) continue;
    }
    changed.push_back(a[i] + " -> " + b[j]);
  }
  // Changes are listed in file order, so Title's comes first although its property was set after
  // the handler.
  EXPECT_EQ(changed, (std::vector<std::string>{"    Top = 24 ->     Top = 9",
                                               "+     OnMouseEnter = PlayButtonMouseEnter"}));
}

TEST_F(FormDesignerTest, EveryChangeUndoesAndRedoes) {
  OpenDemo();
  // The steps build on each other and cannot be reordered freely: the resize acts on the selection
  // the move left, "Heading" exists once the rename is done, and "ImageLayerControl1" is the name
  // the create step produces.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"move",
       [&] {
         Select({"PlayButton", "NoteButton"});
         designer->MoveSelection(16, 8);
       }},
      {"resize", [&] { designer->ResizeSelection(8, 0); }},
      {"property", [&] { Editor(designer->Component("Title"), "Caption")->SetValue("Player"); }},
      {"rename", [&] { Editor(designer->Component("Title"), "Name")->SetValue("Heading"); }},
      {"create",
       [&] { designer->CreateComponent(TImageLayerControl::ClassInfo(), nullptr, 8, 8, 16, 16); }},
      {"reference", [&] { Editor(Control("ImageLayerControl1"), "Vitrel")->SetValue("Vitrel"); }},
      {"delete",
       [&] {
         Select({"CloseButton"});
         designer->DeleteSelection();
       }},
      {"front",
       [&] {
         Select({"Heading"});
         designer->BringToFront();
       }},
      {"back",
       [&] {
         Select({"NoteButton"});
         designer->SendToBack();
       }},
      {"paste",
       [&] {
         Select({"PlayButton"});
         // The copied button's name is taken, so the paste makes a new one; redo has to arrive at
         // the same name, or the texts differ.
         designer->Paste(designer->CopySelection());
       }},
      {"align",
       [&] {
         Select({"PlayButton", "NoteButton"});
         designer->AlignSelection(akTops);
       }},
      {"delete the list",
       [&] {
         // Comes last because the buttons refer to this list: undoing it has to restore the list
         // and also the references to it.
         Select({"Images"});
         designer->DeleteSelection();
       }},
  };
  // states[i] is the form before step i and states[i + 1] the form after it, so there is one state
  // more than there are steps.
  std::vector<std::string> states{SavedText(*designer)};
  for (const auto& [what, step] : steps) {
    step();
    states.push_back(SavedText(*designer));
    // A step without effect would make its undo and redo checks pass for nothing.
    EXPECT_NE(states.back(), states[states.size() - 2]) << what << " changed nothing";
  }
  // One undo step per entry, even where an entry makes several calls or touches two components.
  EXPECT_EQ(designer->UndoCount(), static_cast<int>(steps.size()));
  // The index is tested before it is lowered, so the body sees the last step down to 0 and the
  // unsigned value is not used after it wraps.
  for (size_t i = steps.size(); i-- > 0;) {
    designer->Undo();
    EXPECT_EQ(SavedText(*designer), states[i]) << "undo " << steps[i].first;
  }
  EXPECT_FALSE(designer->CanUndo());
  // The form counts as unmodified again once the undos are back at the state that was opened.
  EXPECT_FALSE(designer->IsModified());
  EXPECT_EQ(SavedText(*designer), demo);
  for (size_t i = 0; i < steps.size(); ++i) {
    designer->Redo();
    EXPECT_EQ(SavedText(*designer), states[i + 1]) << "redo " << steps[i].first;
  }
  EXPECT_FALSE(designer->CanRedo());
  // Undo of the list's deletion gives the controls their list back.
  designer->Undo();
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(designer->Component("PlayButton"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->Images(), designer->Component("Images"));
  // A new change after undoing drops what could be redone.
  Select({"PlayButton"});
  // One redo, the list's deletion, was waiting; the move has to discard it, as it was recorded
  // against a form that no longer exists.
  designer->MoveSelection(8, 0);
  EXPECT_FALSE(designer->CanRedo());
}

// A form with the standard collections, beside the demo's own (the shadow's
// transformation chain and the image list's pictures).
constexpr const char* CollectionsForm = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 200
  object List: TListView
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    Columns = <
      item
        Caption = 'Name'
        Width = 80
      end
      item
        Alignment = taRightJustify
        Caption = 'Size'
      end>
  end
  object Status: TStatusBar
    Left = 0
    Top = 170
    Width = 320
    Height = 20
    Panels = <
      item
        Text = 'Ready'
        Width = 100
      end>
  end
end
)";

// One row of the suite: a change to make and a way to read the result, so that a single test body
// covers lists of quite different kinds.
struct CollectionChange {
  // Used in messages and, stripped to letters and digits, as the test's name, so it has to stay
  // unique after stripping.
  const char* What;
  bool Demo;  // on the demo skin, else on CollectionsForm
  // Changes the collection as an editor does; the designer hears of it after.
  std::function<void(TFormDesigner&)> Change;
  // The collection's items as text: count, order and every property.
  std::function<std::string(TFormDesigner&)> Items;
  // Looked up before the change and after each redo, to see that the component itself was not
  // replaced.
  const char* Holder;  // the component that has the collection
};

// This lookup and the three after it use the cast without a check, so a row's Demo flag has to
// name the form that holds the component.
TTransform32Collection* Chain(TFormDesigner& d) {
  return dynamic_cast<TShadowLayerControl*>(d.Component("PanelShadow"))->Transformation();
}
TCollection* Pictures(TFormDesigner& d) {
  return dynamic_cast<TBitmaps32List*>(d.Component("Images"))->Images();
}
TCollection* Columns(TFormDesigner& d) {
  return dynamic_cast<TListView*>(d.Component("List"))->Columns();
}
TCollection* Panels(TFormDesigner& d) {
  return dynamic_cast<TStatusBar*>(d.Component("Status"))->Panels();
}

std::string ChainItems(TFormDesigner& d) {
  std::string out;
  // The chain is read through its own list and not as a TCollection, so its items are described by
  // hand: style, size of the saved data and, for a scale, both factors. Order shows because the
  // pieces are joined in list order.
  for (TTransform32Item* item : Chain(d)->List()) {
    TMemoryStream bytes;
    item->SaveToStream(bytes);
    out += std::to_string(item->TransformStyle()) + ":" + std::to_string(bytes.Size()) + ";";
    if (auto* scale = dynamic_cast<TTransformScale32Item*>(item))
      out += std::to_string(scale->X()) + "," + std::to_string(scale->Y()) + ";";
  }
  // The count goes in front, so an emptied chain reads "0 " and still differs from a filled one.
  return std::to_string(Chain(d)->List().size()) + " " + out;
}

// The collection property as the writer writes it from the live items
// (every item with every property), after their count.
std::string ItemsOf(TFormDesigner& d, const char* Component, const char* Property,
                    TCollection* Collection) {
  // Writes the whole root and picks one property out of the tree, so the items appear just as the
  // writer sees them in the live component.
  TWriter writer;
  const TFormObject tree = writer.WriteRootComponent(d.GetRoot());
  TFormObject only;
  // The text writer takes an object, so the property is wrapped in one with a made-up class; the
  // text is compared and not read back.
  only.ClassName = "TItems";
  only.Name = Property;
  // Looks at the root's direct children, so the component must not sit inside another one.
  for (const TFormObject& child : tree.Children)
    if (child.Name == Component)
      for (const TFormProperty& p : child.Properties)
        if (p.Name == Property) only.Properties.push_back(p);
  return std::to_string(Collection->Count()) + "\n" + WriteTextForm(only);
}

class CollectionUndoTest : public FormDesignerTest,
                           public ::testing::WithParamInterface<CollectionChange> {};

TEST_P(CollectionUndoTest, UndoAndRedoGiveBackExactlyTheItems) {
  const CollectionChange& c = GetParam();
  // The base fixture's SetUp leaves these two out of what it registers here, and CollectionsForm
  // names both.
  RegisterClasses<TListView, TStatusBar>();
  OpenDemo(false, c.Demo ? std::string() : std::string(CollectionsForm));
  // OpenDemo reports a failed open but goes on, so the test stops here before it would use a null
  // designer.
  ASSERT_TRUE(designer);
  const std::string before = c.Items(*designer);
  const std::string text = SavedText(*designer);
  TComponent* holder = designer->Component(c.Holder);
  ASSERT_NE(holder, nullptr);
  // The row changes the live collection without the designer knowing; the Modified call after it
  // is what turns the difference into an undo step.
  c.Change(*designer);
  designer->Modified();
  const std::string after = c.Items(*designer);
  const std::string changed = SavedText(*designer);
  // Stops the test if the row had no effect, since undo and redo would then have nothing to prove.
  ASSERT_NE(after, before) << c.What << " changed nothing";
  // The second round starts from what the first redo rebuilt, so an undo that works once but
  // spoils the stored state is caught.
  for (int round = 0; round < 2; ++round) {
    designer->Undo();
    EXPECT_EQ(c.Items(*designer), before) << c.What << ": undo " << round;
    // Wrapped in EXPECT_TRUE, so a failure prints the row's name and not two whole forms.
    EXPECT_TRUE(SavedText(*designer) == text) << c.What << ": undo " << round;
    EXPECT_FALSE(designer->IsModified()) << c.What;
    designer->Redo();
    EXPECT_EQ(c.Items(*designer), after) << c.What << ": redo " << round;
    EXPECT_TRUE(SavedText(*designer) == changed) << c.What << ": redo " << round;
    // In place: the component stays the one the design windows hold.
    EXPECT_EQ(designer->Component(c.Holder), holder) << c.What;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCollection, CollectionUndoTest,
    ::testing::Values(
        CollectionChange{"a transformation added", true,
                         [](TFormDesigner& d) {
                           // The row does nothing else to add the item: creating it with the chain
                           // as its collection is what puts it there.
                           auto* scale = dynamic_cast<TTransformScale32Item*>(
                               CreateTransform32Item(tsScale, Chain(d)));
                           scale->SetX(2);
                         },
                         ChainItems, "PanelShadow"},
        CollectionChange{"the first transformation deleted", true,
                         [](TFormDesigner& d) {
                           std::vector<TTransform32Item*>& list = Chain(d)->List();
                           // The list holds plain pointers and erasing one frees nothing, so the
                           // item is deleted first and its slot removed right after, before the
                           // dead pointer can be read.
                           delete list.front();
                           list.erase(list.begin());
                         },
                         ChainItems, "PanelShadow"},
        CollectionChange{"the transformations reordered", true,
                         [](TFormDesigner& d) {
                           std::vector<TTransform32Item*>& list = Chain(d)->List();
                           // Swapping the ends keeps the count, so the difference has to show in
                           // the order; it needs a chain whose first and last items differ.
                           std::swap(list.front(), list.back());
                         },
                         ChainItems, "PanelShadow"},
        CollectionChange{"every transformation cleared", true,
                         [](TFormDesigner& d) { Chain(d)->Clear(); }, ChainItems, "PanelShadow"},
        CollectionChange{"a picture added", true, [](TFormDesigner& d) { Pictures(d)->Add(); },
                         [](TFormDesigner& d) { return ItemsOf(d, "Images", "Images", Pictures(d)); }, "Images"},
        CollectionChange{"a picture moved to the front", true,
                         [](TFormDesigner& d) { Pictures(d)->Items(2)->SetIndex(0); },
                         [](TFormDesigner& d) { return ItemsOf(d, "Images", "Images", Pictures(d)); }, "Images"},
        CollectionChange{"a picture deleted", true, [](TFormDesigner& d) { Pictures(d)->Delete(1); },
                         [](TFormDesigner& d) { return ItemsOf(d, "Images", "Images", Pictures(d)); }, "Images"},
        CollectionChange{"a column added", false,
                         [](TFormDesigner& d) {
                           dynamic_cast<TListColumn*>(Columns(d)->Add())->SetCaption("Date");
                         },
                         [](TFormDesigner& d) { return ItemsOf(d, "List", "Columns", Columns(d)); }, "List"},
        CollectionChange{"a column's caption and width", false,
                         [](TFormDesigner& d) {
                           // Item 1 is the 'Size' column, whose Width the form's text does not
                           // give, so undo has to bring back a width that was not written there.
                           auto* column = dynamic_cast<TListColumn*>(Columns(d)->Items(1));
                           column->SetCaption("Bytes");
                           column->SetWidth(30);
                         },
                         [](TFormDesigner& d) { return ItemsOf(d, "List", "Columns", Columns(d)); }, "List"},
        CollectionChange{"the columns swapped", false,
                         [](TFormDesigner& d) { Columns(d)->Items(1)->SetIndex(0); },
                         [](TFormDesigner& d) { return ItemsOf(d, "List", "Columns", Columns(d)); }, "List"},
        CollectionChange{"every column deleted", false,
                         [](TFormDesigner& d) { Columns(d)->Clear(); },
                         [](TFormDesigner& d) { return ItemsOf(d, "List", "Columns", Columns(d)); }, "List"},
        CollectionChange{"a panel added", false,
                         [](TFormDesigner& d) {
                           dynamic_cast<TStatusPanel*>(Panels(d)->Add())->SetText("Saved");
                         },
                         [](TFormDesigner& d) { return ItemsOf(d, "Status", "Panels", Panels(d)); }, "Status"},
        CollectionChange{"the panel's text left out", false,
                         [](TFormDesigner& d) {
                           // The panel stays in the list with its width, so the count is the same
                           // and the difference lies in Text.
                           dynamic_cast<TStatusPanel*>(Panels(d)->Items(0))->SetText("");
                         },
                         [](TFormDesigner& d) { return ItemsOf(d, "Status", "Panels", Panels(d)); }, "Status"},
        CollectionChange{"the panel deleted", false, [](TFormDesigner& d) { Panels(d)->Clear(); },
                         [](TFormDesigner& d) { return ItemsOf(d, "Status", "Panels", Panels(d)); }, "Status"}),
    [](const ::testing::TestParamInfo<CollectionChange>& info) {
      // GoogleTest does not take spaces or apostrophes in a test name, so they are dropped: "a
      // column's caption and width" becomes "acolumnscaptionandwidth". The cast keeps isalnum from
      // getting a negative char.
      std::string name;
      for (const char* c = info.param.What; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(FormDesignerTest, NewComponentsGetUniqueNamesOnTheGrid) {
  OpenDemo();
  TComponent* first =
      designer->CreateComponent(TImageLayerControl::ClassInfo(), nullptr, 13, 21, 30, 30);
  TComponent* second =
      designer->CreateComponent(TImageLayerControl::ClassInfo(), nullptr, 0, 0, 0, 0);
  EXPECT_EQ(first->Name(), "ImageLayerControl1");
  EXPECT_EQ(second->Name(), "ImageLayerControl2");
  EXPECT_TRUE(first->ComponentState().Contains(csDesigning));
  // These are the bounds that rounding the edges to the nearest multiple of 8 gives: left 13 to
  // 16, top 21 to 24, right 43 to 40, bottom 51 to 48.
  EXPECT_EQ(dynamic_cast<TControl*>(first)->BoundsRect(), Rect(16, 24, 40, 48));
  // Creating selects the new component in place of what was selected before, so just the second is
  // left.
  EXPECT_EQ(designer->Selection().List(), (std::vector<TPersistent*>{second}));
  // The class name loses its T and gets the first free number; the demo's "Vitrel" has no number
  // and so does not use up 1.
  EXPECT_EQ(designer->UniqueName("TVitrel"), "Vitrel1");
  TComponent* list = designer->CreateComponent(TBitmaps32List::ClassInfo(), nullptr, 13, 21, 0, 0);
  EXPECT_EQ(list->Name(), "Bitmaps32List1");
  // A component without bounds keeps its place in one number, top in the high 16 bits and left in
  // the low. The point (13, 21) snaps to (16, 24) as for a control.
  EXPECT_EQ(list->DesignInfo(), (24 << 16) | 16);
  designer->SelectComponent(first);
  designer->DeleteSelection();
  // Deleting the first frees its number, which is used again although "ImageLayerControl2" still
  // exists.
  EXPECT_EQ(designer->UniqueName("TImageLayerControl"), "ImageLayerControl1");
  // The form itself is never deleted.
  designer->SelectComponent(designer->GetRoot());
  designer->DeleteSelection();
  EXPECT_NE(designer->GetRoot(), nullptr);
}

TEST_F(FormDesignerTest, PasteRenamesAndKeepsReferencesThatExist) {
  OpenDemo();
  Select({"PlayButton", "Title"});
  const std::string copied = designer->CopySelection();
  // The copy is form text, one object after another, starting with the first selected.
  EXPECT_EQ(copied.rfind("object PlayButton: TEffectButtonLayerControl\n", 0), 0u);
  designer->Paste(copied);
  // "PlayButton" is taken, so the copy is named after its class.
  auto* pasted =
      dynamic_cast<TEffectButtonLayerControl*>(designer->Component("EffectButtonLayerControl1"));
  ASSERT_NE(pasted, nullptr);
  ASSERT_NE(designer->Component("TextLayerControl1"), nullptr);
  EXPECT_EQ(pasted->Images(), designer->Component("Images"));
  EXPECT_EQ(pasted->Vitrel(), designer->Component("Vitrel"));
  EXPECT_EQ(pasted->Effect()->EffectStep(), 10);
  EXPECT_EQ(designer->Selection().Count(), 2);
  // Pasted controls go in front in the order they were copied, which puts the copy of Title last.
  EXPECT_EQ(Stack().back(), "TextLayerControl1");

  // References to components the form lacks are dropped.
  const int count = designer->GetRoot()->ComponentCount();
  designer->Paste(
      "object Lonely: TImageLayerControl\n  Left = 4\n  Images = Missing\n  Vitrel = "
      "Vitrel\nend\n");
  // "Lonely" was free, so here the pasted name is kept.
  auto* lonely = dynamic_cast<TImageLayerControl*>(designer->Component("Lonely"));
  ASSERT_NE(lonely, nullptr);
  EXPECT_EQ(lonely->Images(), nullptr);
  EXPECT_EQ(lonely->Vitrel(), designer->Component("Vitrel"));
  // Text that is no form changes nothing.
  const int undo = designer->UndoCount();
  // The first text breaks off where a value should be, the second reads well but names an unknown
  // class. The component count below allows for Lonely alone.
  EXPECT_THROW(designer->Paste("object Broken: TImageLayerControl\n  Left = \nend\n"), EReadError);
  EXPECT_THROW(designer->Paste("object Broken: TNoSuchClass\nend\n"), EReadError);
  EXPECT_EQ(designer->GetRoot()->ComponentCount(), count + 1);
  EXPECT_EQ(designer->UndoCount(), undo);
}

TEST_F(FormDesignerTest, StackingOrderIsTheCompositionsOrder) {
  OpenDemo();
  // The unchanged order serves twice: to check where the demo starts and to compare with after
  // both undos.
  const std::vector<std::string> start = Stack();
  ASSERT_EQ(start.front(), "SoftShadow");
  ASSERT_EQ(start.back(), "NoteButton");
  Select({"Title"});
  designer->BringToFront();
  EXPECT_EQ(Stack().back(), "Title");
  EXPECT_EQ(designer->Selection().List(),
            (std::vector<TPersistent*>{designer->Component("Title")}));
  Select({"NoteButton", "PlayButton"});
  designer->SendToBack();
  const std::vector<std::string> now = Stack();
  // NoteButton was selected first but PlayButton ends up behind it: the two keep the stacking
  // order they had and not the order of selection.
  EXPECT_EQ(std::vector<std::string>(now.begin(), now.begin() + 2),
            (std::vector<std::string>{"PlayButton", "NoteButton"}));
  // The file lists them in the same order.
  const std::string text = SavedText(*designer);
  EXPECT_LT(text.find("object PlayButton"), text.find("object SoftShadow"));
  EXPECT_GT(text.find("object Title"), text.find("object CloseButton"));
  // One undo for SendToBack and one for BringToFront.
  designer->Undo();
  designer->Undo();
  EXPECT_EQ(Stack(), start);
}

// One kind of alignment with the bounds expected afterwards, in the same order as the starting
// rectangles in the test.
struct AlignCase {
  TAlignKind Kind;
  std::vector<TRect> Expected;
};

class AlignTest : public FormDesignerTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, MovesTheOthersToTheFirst) {
  OpenDemo();
  // The three differ in width and height, so aligning by an edge and by a centre give different
  // results. The first is the one the others are lined up with.
  const std::vector<TRect> start = {Rect(10, 10, 30, 20), Rect(50, 40, 60, 80),
                                    Rect(100, 25, 140, 35)};
  TDesignerSelections s;
  for (const TRect& r : start) {
    TComponent* c = designer->CreateComponent(TImageLayerControl::ClassInfo(), nullptr, 0, 0, 1, 1);
    // The bounds are set directly because creating snaps to the grid, and values such as 10 and 25
    // would not survive that.
    dynamic_cast<TControl*>(c)->SetBoundsRect(r);
    s.Add(c);
  }
  // Creating each control selected it alone, so the three have to be selected together again, in
  // order.
  designer->SetSelections(s);
  designer->AlignSelection(GetParam().Kind);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dynamic_cast<TControl*>(s.Items(i))->BoundsRect(), GetParam().Expected[i]) << i;
}

// Sizes stay and positions follow the first, even below zero. For akRights its right edge is 30,
// so the control 40 wide runs from -10 to 30. For akHorzCenters its centre is 20, so the one 10
// wide runs from 15 to 25.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AlignTest,
    ::testing::Values(
        AlignCase{akLefts, {Rect(10, 10, 30, 20), Rect(10, 40, 20, 80), Rect(10, 25, 50, 35)}},
        AlignCase{akRights, {Rect(10, 10, 30, 20), Rect(20, 40, 30, 80), Rect(-10, 25, 30, 35)}},
        AlignCase{akTops, {Rect(10, 10, 30, 20), Rect(50, 10, 60, 50), Rect(100, 10, 140, 20)}},
        AlignCase{akBottoms, {Rect(10, 10, 30, 20), Rect(50, -20, 60, 20), Rect(100, 10, 140, 20)}},
        AlignCase{akHorzCenters, {Rect(10, 10, 30, 20), Rect(15, 40, 25, 80), Rect(0, 25, 40, 35)}},
        AlignCase{akVertCenters,
                  {Rect(10, 10, 30, 20), Rect(50, -5, 60, 35), Rect(100, 10, 140, 20)}},
        // Widths 20 + 10 + 40 in a span of 130: two gaps of 30.
        AlignCase{akSpaceHorz,
                  {Rect(10, 10, 30, 20), Rect(60, 40, 70, 80), Rect(100, 25, 140, 35)}},
        // By top: 10-20, 25-35, 40-80; span 70, heights 60: gaps of 5.
        AlignCase{akSpaceVert,
                  {Rect(10, 10, 30, 20), Rect(50, 40, 60, 80), Rect(100, 25, 140, 35)}}));

TEST_F(FormDesignerTest, MovesSnapToTheGrid) {
  OpenDemo();
  designer->SelectComponent(designer->Component("PlayButton"));  // Left 42, Top 74
  // Snapping rounds the new place to the nearest grid line, even on an axis that was not moved:
  // with a grid of 8, 42 + 3 = 45 goes to 48, and the top goes from 74 to 72. With a grid of 5, 42
  // - 2 = 40 stays and 74 goes to 75. Without snapping the distance is simply added.
  struct {
    int32_t Grid;
    bool Snap;
    int32_t DX, DY;
    int32_t Left, Top;
  } cases[] = {{8, true, 3, 0, 48, 72},
               {8, false, 3, 1, 45, 75},
               {5, true, -2, 0, 40, 75},
               {1, true, 1, 1, 43, 75}};
  for (const auto& c : cases) {
    // Puts the button back, so a case does not start from where the previous one left it.
    Control("PlayButton")->SetBounds(42, 74, 26, 26);
    designer->SetGridSize(c.Grid);
    designer->MoveSelection(c.DX, c.DY, c.Snap);
    EXPECT_EQ(Control("PlayButton")->Left(), c.Left) << c.Grid << " " << c.DX;
    EXPECT_EQ(Control("PlayButton")->Top(), c.Top) << c.Grid << " " << c.DY;
  }
  // A grid of 0 is refused, as there would be no lines to round to.
  EXPECT_THROW(designer->SetGridSize(0), Exception);
  // The others keep their places relative to the first.
  designer->SetGridSize(8);
  Control("PlayButton")->SetBounds(42, 74, 26, 26);
  Control("NoteButton")->SetBounds(251, 74, 40, 40);
  Select({"PlayButton", "NoteButton"});
  // PlayButton goes from 42 to 47 and snaps to 48, a move of 6. NoteButton moves by the same 6,
  // from 251 to 257, which is off the grid.
  designer->MoveSelection(5, 0);
  EXPECT_EQ(Control("PlayButton")->Left(), 48);
  EXPECT_EQ(Control("NoteButton")->Left(), 257);
}

TEST_F(FormDesignerTest, AFailedReadOpensNothingAndSaysWhy) {
  const std::string broken = (dir / "broken.dfm").string();
  // A string where a number belongs, on the third line; the message has to name both the file and
  // that line.
  const std::string text = "object DemoForm: TForm\n  Left = 240\n  Top = 'high'\nend\n";
  WriteFile(broken, text);
  TFormDesignerOpen open = TFormDesigner::Open(broken);
  EXPECT_FALSE(open);
  EXPECT_NE(open.Error.find(broken), std::string::npos) << open.Error;
  EXPECT_NE(open.Error.find("line 3"), std::string::npos) << open.Error;
  // Failing to read must leave the file as it was.
  EXPECT_EQ(ReadFile(broken), text);

  WriteFile(broken, "object DemoForm: TForm\n  object X: TNoSuchLayer\n  end\nend\n");
  open = TFormDesigner::Open(broken);
  EXPECT_FALSE(open);
  EXPECT_NE(open.Error.find("TNoSuchLayer"), std::string::npos) << open.Error;
  EXPECT_NE(open.Error.find("line 2"), std::string::npos) << open.Error;

  // The quote is not closed before the line ends, and the message has to point at that line and
  // not at the end of the file.
  WriteFile(broken, "object DemoForm: TForm\n  Left = 240\n  Caption = 'open\nend\n");
  open = TFormDesigner::Open(broken);
  EXPECT_FALSE(open);
  EXPECT_NE(open.Error.find("line 3"), std::string::npos) << open.Error;

  WriteFile(broken, "PNG");
  EXPECT_NE(TFormDesigner::Open(broken).Error.find("not a form file"), std::string::npos);
  EXPECT_NE(TFormDesigner::Open((dir / "missing.dfm").string()).Error.find("Cannot open file"),
            std::string::npos);
}

TEST_F(FormDesignerTest, AFailedSaveLosesNothing) {
  const std::string path = OpenDemo();
  Editor(designer->Component("Title"), "Caption")->SetValue("Player");
  // A folder where the file should go: the rename fails, the folder stays.
  const fs::path blocked = dir / "blocked.dfm";
  // The folder inside keeps the target from being empty, so a rename cannot replace it.
  fs::create_directories(blocked / "inside");
  EXPECT_THROW(designer->SaveAs(blocked.string(), sofText), EWriteError);
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // This one fails because the folders on the way do not exist, so there is no place to write to
  // at all.
  EXPECT_THROW(designer->SaveAs((dir / "no" / "such" / "x.dfm").string(), sofText), EStreamError);
  // No half-written file is left behind, and the designer still has its file.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
  // A directory iterator gives its entries in no fixed order, so they are sorted before comparing.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"blocked.dfm", "demo.dfm"}));
  // A failed SaveAs must not switch the designer to the new name, or the plain Save below would go
  // to the wrong place.
  EXPECT_EQ(designer->FileName(), path);
  EXPECT_TRUE(designer->IsModified());
  EXPECT_EQ(ReadFile(path), demo);
  designer->Save();
  EXPECT_EQ(ReadFile(path), Replaced(demo, "object Title", "'Vitrel Player'", "'Player'"));
}

TEST_F(FormDesignerTest, SaveAsAnotherFormatAndReopen) {
  OpenDemo();
  Editor(designer->Component("Title"), "Top")->SetValue("9");
  const std::string binary = (dir / "copy.dfm").string();
  designer->SaveAs(binary, sofBinary);
  // After a SaveAs that worked, the designer belongs to the new file and its format, and counts as
  // saved.
  EXPECT_EQ(designer->FileName(), binary);
  EXPECT_EQ(designer->FileFormat(), sofBinary);
  EXPECT_FALSE(designer->IsModified());
  // The first designer is let go, so what is checked next comes from the file.
  designer.reset();
  TFormDesignerOpen open = TFormDesigner::Open(binary);
  ASSERT_TRUE(open) << open.Error;
  EXPECT_EQ(open.Designer->FileFormat(), sofBinary);
  EXPECT_EQ(dynamic_cast<TControl*>(open.Designer->Component("Title"))->Top(), 9);
}

TEST_F(FormDesignerTest, AComponentFreedElsewhereLeavesTheSelection) {
  OpenDemo();
  Select({"PlayButton", "NoteButton"});
  // A component editor or design window may free a component itself.
  delete designer->Component("PlayButton");
  // The designer takes up the deletion as one change and drops the freed component from its
  // selection; the move that follows would otherwise reach a deleted object.
  designer->Modified();
  EXPECT_EQ(designer->Selection().List(),
            (std::vector<TPersistent*>{designer->Component("NoteButton")}));
  designer->MoveSelection(8, 0);
  // The first undo takes back the move, the second the deletion, which brings the button back with
  // its text unchanged.
  designer->Undo();
  designer->Undo();
  EXPECT_NE(designer->Component("PlayButton"), nullptr);
  EXPECT_EQ(SavedText(*designer), demo);
}

TEST_F(FormDesignerTest, ProductRegistrationsMatchThePublishedTables) {
  OpenDemo();
  // A registry of its own, so these registrations do not reach the shared one that the other tests
  // use.
  TDesignRegistry registry;
  // The two are standard editors under another name, so the lookup below can tell a registered
  // editor from the default.
  TPropertyEditorClass index = PropertyEditorClassOf<TIntegerProperty>();
  index.Name = "TIndexEditor";
  TPropertyEditorClass list = PropertyEditorClassOf<TClassProperty>();
  list.Name = "TListEditor";
  registry.RegisterPropertyEditor(TBitmap32Collection::ClassInfo(), TBitmaps32List::ClassInfo(),
                                  "Images", list);
  // Registered by type name for one property of one class. ImageOver has the same type but another
  // name, so it still gets the integer editor.
  registry.RegisterPropertyEditor("TLayerImageIndex", TEffectButton::ClassInfo(), "ImageNormal",
                                  index);
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(designer->Component("PlayButton"));
  TEffectButton* effect = play->Effect();
  struct {
    TPersistent* Object;
    const char* Property;
    const char* Editor;
  } cases[] = {{effect, "ImageNormal", "TIndexEditor"},
               {effect, "ImageOver", "TIntegerProperty"},
               {designer->Component("Images"), "Images", "TListEditor"},
               {play, "Images", "TComponentProperty"}};
  for (const auto& c : cases) {
    const TPropInfo* p = PublishedProperties(c.Object).Find(c.Property);
    ASSERT_NE(p, nullptr) << c.Property;
    EXPECT_EQ(registry.GetPropertyEditorClass(*p, c.Object->ClassType()).Name, c.Editor)
        << c.Property;
  }
  // The editors of the button's effect settings edit the settings object.
  auto settings = Editor(play, "Effect");
  std::vector<std::string> shown;
  settings->GetProperties([&](std::unique_ptr<TPropertyEditor> p) {
    if (p->GetPropType() == "TLayerImageIndex") {
      // The sub-editors have to act on the settings object itself and not on the button that holds
      // it.
      EXPECT_EQ(p->GetComponent(0), effect);
      shown.push_back(p->GetName() + "=" + p->GetValue());
    }
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"ImageDown=12", "ImageNormal=10", "ImageDisabled=13",
                                             "ImageOver=11"}));
}

TEST_F(FormDesignerTest, NonVisualComponentsMoveAsIconsAndKeepTheirPlace) {
  const std::string path = OpenDemo();
  TRect icon;
  ASSERT_TRUE(TFormDesigner::GetBounds(designer->Component("Images"), icon));
  // With no place stored, DesignInfo is 0 and the icon sits in the top left corner.
  EXPECT_EQ(icon, Rect(0, 0, TFormDesigner::NonVisualSize, TFormDesigner::NonVisualSize));
  Select({"Images", "PlayButton"});
  designer->MoveSelection(19, 5);  // the first snaps to (16, 8), the other follows
  // The move of (16, 8) is stored with top in the high half. PlayButton follows by the same
  // distance, from (42, 74) to (58, 82), and keeps its 26 by 26 size.
  EXPECT_EQ(designer->Component("Images")->DesignInfo(), (8 << 16) | 16);
  EXPECT_EQ(Control("PlayButton")->BoundsRect(), Rect(58, 82, 84, 108));
  // Undone in place: the components stay the same objects.
  TComponent* images = designer->Component("Images");
  designer->Undo();
  EXPECT_EQ(designer->Component("Images"), images);
  EXPECT_EQ(images->DesignInfo(), 0);
  designer->Redo();
  EXPECT_EQ(images->DesignInfo(), (8 << 16) | 16);
  designer->Save();
  const std::string saved = ReadFile(path);
  // After the list's pictures, as the writer puts them.
  EXPECT_NE(saved.find("      end>\n    Left = 16\n    Top = 8\n  end\n  object Vitrel: TVitrel\n"),
            std::string::npos);
  // Reopening from the file shows that the icon's place was read back and not just remembered.
  designer.reset();
  TFormDesignerOpen again = TFormDesigner::Open(path);
  ASSERT_TRUE(again) << again.Error;
  EXPECT_EQ(again.Designer->Component("Images")->DesignInfo(), (8 << 16) | 16);
  again.Designer->SelectComponent(again.Designer->Component("Images"));
  // Back at (0, 0) the list's Left and Top are no longer written, so the text differs from the
  // demo in PlayButton's place alone.
  again.Designer->MoveSelection(-16, -8);
  EXPECT_EQ(again.Designer->Component("Images")->DesignInfo(), 0);
  EXPECT_EQ(SavedText(*again.Designer),
            Replaced(demo, "object PlayButton", "    Left = 42\n    Top = 74\n",
                     "    Left = 58\n    Top = 82\n"));
}

TEST_F(FormDesignerTest, ModifiedFollowsTheSavedState) {
  OpenDemo();
  EXPECT_FALSE(designer->IsModified());
  designer->SelectComponent(designer->Component("PlayButton"));
  designer->MoveSelection(8, 0);
  EXPECT_TRUE(designer->IsModified());
  designer->Undo();
  EXPECT_FALSE(designer->IsModified());
  designer->Redo();
  EXPECT_TRUE(designer->IsModified());
  designer->Save();
  EXPECT_FALSE(designer->IsModified());
  // Saving moved the saved state to after the move, so undoing now leads away from what the file
  // holds.
  designer->Undo();
  EXPECT_TRUE(designer->IsModified());
  // A new form is not saved until it has a file.
  auto fresh = TFormDesigner::New(TForm::ClassInfo());
  EXPECT_TRUE(fresh->IsModified());
  EXPECT_THROW(fresh->Save(), EWriteError);
}

}  // namespace
}  // namespace vitrel::testing
