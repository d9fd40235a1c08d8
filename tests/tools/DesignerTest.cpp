// The designer program on the headless desktop, driven as a user drives it:
// mouse and keys on its windows, the file as the result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FormFile.h"
#include "PreviewForm.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/EffectSettings.h"
#include "controls/ImageLayerControl.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButtonLayerControl.h"
#include "controls/TextLayerControl.h"
#include "designer/CollectionEditor.h"
#include "designer/DesignPackages.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "designer/PropertyGrid.h"
#include "designer/QuestionDialog.h"
#include "host/LayerMessages.h"
#include "host/Vitrel.h"
#include "imaging/ImageList.h"
#include "imaging/Transform32.h"
#include "platform/controls/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ScrollBarLook.h"
#include "platform/controls/SpeedButton.h"
#include "platform/design/DesignPackage.h"
#include "platform/design/DesignRegistry.h"
#include "platform/design/PropertyDrawing.h"
#include "platform/design/StandardProperties.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::testing {
namespace {

namespace fs = std::filesystem;
using tool::TDesignerWindow;
using tool::TDesignSurface;
using tool::TPropertyGrid;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The entries an image-index drop-down draws, as its editor is asked to,
// and the rows the inspector has it draw.
std::vector<std::string> GDrawnEntries;
std::vector<std::string> GDrawnRows;

#ifndef VITREL_HAVE_VITRELREG32
// Until the product's design unit is in this tree, an image-index editor of
// the suite's own stands for it: the indexes of the control's image list,
// drawn by the editor.
class TSuiteImageIndexProperty : public TIntegerProperty,
                                 public ICustomPropertyListDrawing,
                                 public ICustomPropertyDrawing {
  VITREL_CLASS(TSuiteImageIndexProperty, TIntegerProperty)
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override {
    TPropertyAttributes a = TIntegerProperty::GetAttributes();
    a.Include(paValueList);
    return a;
  }
  void GetValues(const TGetStrProc& Proc) const override {
    TBitmaps32List* images = nullptr;
    if (auto* settings = dynamic_cast<TEffectButton*>(GetComponent(0)))
      if (TCustomLayerControl* control = settings->CustomLayerControl()) images = control->Images();
    if (!images) return;
    for (int i = 0; i < images->Images()->Count(); ++i) Proc(std::to_string(i));
  }
  void ListMeasureWidth(const std::string&, TCanvas*, int32_t& AWidth) override {
    AWidth = std::max(AWidth, 60);
  }
  void ListMeasureHeight(const std::string&, TCanvas*, int32_t& AHeight) override { AHeight = 20; }
  void ListDrawValue(const std::string& Value, TCanvas* ACanvas, const TRect& ARect,
                     bool ASelected) override {
    GDrawnEntries.push_back(Value);
    DefaultPropertyListDrawValue(Value, ACanvas, ARect, ASelected);
  }
  void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool) override {
    DefaultPropertyDrawName(this, ACanvas, ARect);
  }
  void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool) override {
    GDrawnRows.push_back(GetName() + "=" + GetValue());
    DefaultPropertyDrawValue(this, ACanvas, ARect);
  }
};
#endif

// A component editor whose verb fails, as a faulty package's may.
class TFailingEditor : public TDefaultEditor {
  VITREL_CLASS(TFailingEditor, TDefaultEditor)
  using TDefaultEditor::TDefaultEditor;
  int GetVerbCount() const override { return 1; }
  std::string GetVerb(int) const override { return "Break"; }
  void ExecuteVerb(int) override { throw Exception("the verb broke"); }
};

void RegisterSuitePackage() {
  // The layer controls on their page, as the product's package puts them
  // (a class already on a page stays where it is).
  RegisterComponents(
      "Vitrel2013",
      {TVitrel::ClassInfo(), TBitmaps32List::ClassInfo(), TEffectButtonLayerControl::ClassInfo(),
       TStretchButtonLayerControl::ClassInfo(), TImageLayerControl::ClassInfo(),
       TTextLayerControl::ClassInfo(), TShadowLayerControl::ClassInfo()});
#ifndef VITREL_HAVE_VITRELREG32
  RegisterPropertyEditor("TLayerImageIndex", TEffectButton::ClassInfo(), "",
                         PropertyEditorClassOf<TSuiteImageIndexProperty>());
#endif
  RegisterComponentEditor(TShadowLayerControl::ClassInfo(),
                          ComponentEditorClassOf<TFailingEditor>());
}

class DesignerTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::string demoPath;
  std::string demoText;
  headless::Desktop* desktop = nullptr;
  TDesignerWindow* window = nullptr;

  static void SetUpTestSuite() {
    SelectWidgetset("headless");
    // The program's packages first: the suite's registrations come after
    // them, and later ones win.
    tool::LoadDesignerPackages();
    static const bool added = [] {
      AddDesignPackage({"DesignerTestPackage", poProduct, &RegisterSuitePackage});
      return true;
    }();
    (void)added;
    LoadDesignPackages();
  }

  void SetUp() override {
    desktop = &headless::Desktop::Current();
    desktop->Reset();
    desktop->SetScreens({{Rect(0, 0, 1600, 1000), Rect(0, 0, 1600, 1000), true}});
    desktop->PlaceCursor(1500, 950);
    dir = fs::temp_directory_path() / ("vitrel-designer-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* root = std::getenv("VITREL_SOURCE_DIR");
    demoText = ReadText(fs::path(root ? root : ".") / "examples/demo/demo.dfm");
    demoPath = (dir / "demo.dfm").string();
    Write(demoPath, demoText);
    window = NewForm<TDesignerWindow>(Application);
    window->Show();
    Settle();
  }

  void TearDown() override {
    desktop->SetIdleHandler(nullptr);
    desktop->SetPopupScript(nullptr);
    if (window) window->Free();
    Settle();
    fs::remove_all(dir);
  }

  static void Write(const std::string& Path, const std::string& Text) {
    tool::WriteFileBytes(Path, std::vector<uint8_t>(Text.begin(), Text.end()));
  }

  void Settle(int Ticks = 3) {
    for (int i = 0; i < Ticks; ++i) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      desktop->Advance(HitTimerPeriod);
    }
  }

  TComponent* Component(const std::string& Name) const {
    return window->Designer()->Component(Name);
  }
  // The screen point of a point of the designed form.
  TPoint OnForm(int32_t X, int32_t Y) const { return window->Surface()->FormToScreen({X, Y}); }
  TPoint CentreOf(const std::string& Name) const {
    TRect b;
    EXPECT_TRUE(TDesignSurface::FormBounds(Component(Name), b)) << Name;
    return OnForm((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  }
  void ClickAt(const TPoint& P, TMouseButton Button = mbLeft, uint32_t Modifiers = 0) {
    desktop->MoveMouse(P.X, P.Y, Modifiers);
    desktop->Click(P.X, P.Y, Button, Modifiers);
    Settle();
  }
  void Drag(const TPoint& From, const TPoint& To, uint32_t Modifiers = 0) {
    // A pause first: a press right after a click is a double click.
    desktop->Advance(1000);
    desktop->MoveMouse(From.X, From.Y, Modifiers);
    desktop->Press(From.X, From.Y, mbLeft, Modifiers);
    Settle(1);
    desktop->MoveMouse((From.X + To.X) / 2, (From.Y + To.Y) / 2, Modifiers);
    desktop->MoveMouse(To.X, To.Y, Modifiers);
    Settle(1);
    desktop->Release(To.X, To.Y, mbLeft, Modifiers);
    Settle();
  }
  void ClickControl(TControl* C) { ClickAt(C->ClientToScreen({C->Width() / 2, C->Height() / 2})); }
  // Clicks the inspector at a point of one of its rows.
  void ClickInspector(const TPoint& P) { ClickAt(window->Inspector()->ClientToScreen(P)); }
  int Row(const std::string& Path) const { return window->Inspector()->RowOf(Path); }
  // Opens the sub-properties of a row by its sign.
  void Expand(const std::string& Path) {
    const int row = Row(Path);
    ASSERT_GE(row, 0) << Path;
    if (window->Inspector()->Expanded(row)) return;
    const TRect name = window->Inspector()->NameRect(row);
    ClickInspector({name.Left + 3, name.Top + 4});
    ASSERT_TRUE(window->Inspector()->Expanded(Row(Path))) << Path;
  }
  void SelectRow(const std::string& Path) {
    const int row = Row(Path);
    ASSERT_GE(row, 0) << Path;
    const TRect name = window->Inspector()->NameRect(row);
    ClickInspector({name.Right - 10, name.Top + 4});
    ASSERT_EQ(window->Inspector()->Selected(), Row(Path));
  }
  std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    const size_t at = Text.find(From);
    EXPECT_NE(at, std::string::npos) << From;
    if (at != std::string::npos) Text.replace(at, From.size(), To);
    return Text;
  }
  int ComponentCount() const { return window->Designer()->GetRoot()->ComponentCount(); }
};

TEST_F(DesignerTest, RealUseMoveEditUndoSaveWritesOnlyTheMove) {
  ASSERT_TRUE(window->OpenFile(demoPath)) << window->LastError();
  Settle();
  EXPECT_EQ(window->Caption(), "demo.dfm - Vitrel designer");
  // Select the play button on the form, then drag it 10 pixels right with
  // Ctrl held, which places it off the grid where the mouse puts it.
  ClickAt(CentreOf("PlayButton"));
  const TDesignerSelections& sel = window->Designer()->Selection();
  ASSERT_EQ(sel.Count(), 1);
  EXPECT_EQ(sel.Items(0), Component("PlayButton"));
  const TPoint from = CentreOf("PlayButton");
  Drag(from, {from.X + 10, from.Y}, imControl);
  auto* play = dynamic_cast<TControl*>(Component("PlayButton"));
  EXPECT_EQ(play->Left(), 52);
  EXPECT_EQ(play->Top(), 74);
  EXPECT_EQ(window->Caption(), "demo.dfm * - Vitrel designer");

  // Effect.EffectStep in the inspector: open Effect, pick the row, type.
  Expand("Effect");
  SelectRow("Effect.EffectStep");
  EXPECT_EQ(window->Inspector()->RowEditor(Row("Effect.EffectStep"))->GetValue(), "10");
  desktop->Type("25");
  desktop->Key(VK_RETURN);
  Settle();
  EXPECT_FALSE(window->Inspector()->Editing());
  auto* button = dynamic_cast<TEffectButtonLayerControl*>(play);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Effect()->EffectStep(), 25);
  // The row stays open and shows the new value.
  EXPECT_EQ(window->Inspector()->RowEditor(Row("Effect.EffectStep"))->GetValue(), "25");

  // Undo once takes the step back, not the move.
  desktop->Key('Z', imControl);
  Settle();
  button = dynamic_cast<TEffectButtonLayerControl*>(Component("PlayButton"));
  EXPECT_EQ(button->Effect()->EffectStep(), 10);
  EXPECT_EQ(button->Left(), 52);

  desktop->Key('S', imControl);
  Settle();
  EXPECT_FALSE(window->Designer()->IsModified());
  EXPECT_EQ(window->Caption(), "demo.dfm - Vitrel designer");
  const std::string expected =
      Replaced(demoText, "  object PlayButton: TEffectButtonLayerControl\n    Left = 42\n",
               "  object PlayButton: TEffectButtonLayerControl\n    Left = 52\n");
  EXPECT_EQ(ReadText(demoPath), expected);
}

TEST_F(DesignerTest, DragWithoutCtrlSnapsToTheGridAndArrowsMoveByAPixel) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  ClickAt(CentreOf("PlayButton"));
  const TPoint from = CentreOf("PlayButton");
  Drag(from, {from.X + 10, from.Y + 3});
  auto* play = dynamic_cast<TControl*>(Component("PlayButton"));
  EXPECT_EQ(play->Left() % 8, 0);
  EXPECT_EQ(play->Top() % 8, 0);
  EXPECT_LE(std::abs(play->Left() - 52), 4);
  const int32_t left = play->Left(), top = play->Top();
  // The keys come all at once, ahead of the changes they make.
  desktop->Key(VK_RIGHT);
  desktop->Key(VK_DOWN);
  desktop->Key(VK_RIGHT, imShift);
  Settle();
  EXPECT_EQ(play->Left(), left + 1);
  EXPECT_EQ(play->Top(), top + 1);
  EXPECT_EQ(play->Width(), 27);
  // Every step undoes on its own.
  for (int i = 0; i < 3; ++i) desktop->Key('Z', imControl);
  Settle();
  play = dynamic_cast<TControl*>(Component("PlayButton"));
  EXPECT_EQ(play->Left(), left);
  EXPECT_EQ(play->Width(), 26);
  desktop->Key('Y', imControl);
  Settle();
  EXPECT_EQ(dynamic_cast<TControl*>(Component("PlayButton"))->Left(), left + 1);
}

TEST_F(DesignerTest, PlacingFromThePaletteMakesAUniqueNameAndThePreviewFollows) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  Settle();
  ASSERT_NE(window->Preview(), nullptr);
  const auto shown = desktop->Window(window->Preview()->Handle());
  ASSERT_TRUE(shown.has_value());
  EXPECT_TRUE(shown->Layered);
  const TRect before = desktop->Window(window->Preview()->Handle())->Bounds;

  ASSERT_NE(window->PageButton("Vitrel2013"), nullptr);
  ClickControl(window->PageButton("Vitrel2013"));
  EXPECT_EQ(window->ShownPage(), "Vitrel2013");
  TSpeedButton* image = window->PaletteButton("TImageLayerControl");
  ASSERT_NE(image, nullptr);
  ClickControl(image);
  EXPECT_TRUE(image->Down());
  ClickAt(OnForm(200, 20));
  EXPECT_FALSE(image->Down());
  TComponent* made = Component("ImageLayerControl1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), std::string("TImageLayerControl"));
  EXPECT_EQ(dynamic_cast<TControl*>(made)->Left(), 200);
  ASSERT_EQ(window->Designer()->Selection().Count(), 1);
  EXPECT_EQ(window->Designer()->Selection().Items(0), made);
  // The tree lists it, the inspector shows it.
  EXPECT_GE(window->Tree()->Items()->IndexOf("  ImageLayerControl1: TImageLayerControl"), 0);
  EXPECT_EQ(window->Inspector()->RowEditor(Row("Name"))->GetValue(), "ImageLayerControl1");
  // The preview is made anew with it, where the last one was.
  ASSERT_NE(window->Preview(), nullptr);
  EXPECT_NE(window->Preview()->FindComponent("ImageLayerControl1"), nullptr);
  EXPECT_EQ(desktop->Window(window->Preview()->Handle())->Bounds.Left, before.Left);
  // Escape lets go of a palette button without placing anything.
  ClickControl(image);
  window->Surface()->SetFocus();
  desktop->Key(VK_ESCAPE);
  Settle();
  EXPECT_FALSE(image->Down());
  EXPECT_EQ(window->Surface()->Placing(), nullptr);
  // A second one takes the next number.
  ClickControl(image);
  ClickAt(OnForm(200, 60));
  EXPECT_NE(Component("ImageLayerControl2"), nullptr);
}

TEST_F(DesignerTest, CopyAndPasteAControlAddsItUnderANewName) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  ClickAt(CentreOf("PlayButton"));
  desktop->Key('C', imControl);
  Settle();
  EXPECT_NE(window->ClipboardText().find("object PlayButton: TEffectButtonLayerControl"),
            std::string::npos);
  const int count = ComponentCount();
  desktop->Key('V', imControl);
  Settle();
  EXPECT_EQ(ComponentCount(), count + 1);
  ASSERT_EQ(window->Designer()->Selection().Count(), 1);
  auto* pasted = dynamic_cast<TEffectButtonLayerControl*>(window->Designer()->Selection().Items(0));
  ASSERT_NE(pasted, nullptr);
  EXPECT_NE(pasted->Name(), "PlayButton");
  EXPECT_EQ(pasted->Effect()->ImageNormal(), 10);
  EXPECT_EQ(pasted->Images(), Component("Images"));
  ASSERT_TRUE(window->Save());
  EXPECT_NE(ReadText(demoPath).find("object " + pasted->Name() + ": TEffectButtonLayerControl"),
            std::string::npos);
  // Delete takes it away again, and undo brings it back.
  desktop->Key(VK_DELETE);
  Settle();
  EXPECT_EQ(ComponentCount(), count);
  desktop->Key('Z', imControl);
  Settle();
  EXPECT_EQ(ComponentCount(), count + 1);
}

TEST_F(DesignerTest, ImageIndexDropDownListsTheImagesDrawnByItsEditorAndPicks) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  ClickAt(CentreOf("PlayButton"));
  Expand("Effect");
  SelectRow("Effect.ImageNormal");
  const int row = Row("Effect.ImageNormal");
  const TRect b = window->Inspector()->ButtonRect(row);
#ifndef VITREL_HAVE_VITRELREG32
  // The rows of an editor that draws its own are drawn by it.
  EXPECT_NE(std::find(GDrawnRows.begin(), GDrawnRows.end(), "ImageNormal=10"), GDrawnRows.end());
#endif
  GDrawnEntries.clear();
  ClickInspector({b.Left + 4, b.Top + 4});
  TListBox* list = window->Inspector()->DropDown();
  ASSERT_NE(list, nullptr);
  Settle();
  auto* images = dynamic_cast<TBitmaps32List*>(Component("Images"));
  const int count = images->Images()->Count();
  ASSERT_GT(count, 12);
#ifdef VITREL_HAVE_VITRELREG32
  EXPECT_GE(list->Count(), count);
#else
  ASSERT_EQ(list->Count(), count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(list->Items()->Strings(i), std::to_string(i));
  // The entries are drawn by the editor, the current one selected.
  EXPECT_FALSE(GDrawnEntries.empty());
  EXPECT_EQ(list->ItemIndex(), 10);
  EXPECT_EQ(list->ItemRect(0).Height(), 20);
#endif
  // A click on an entry takes it.
  const int pick = 3;
  const TRect entry = list->ItemRect(pick);
  ClickAt(list->ClientToScreen({entry.Left + 5, entry.Top + 5}));
  EXPECT_EQ(window->Inspector()->DropDown(), nullptr);
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(Component("PlayButton"));
#ifndef VITREL_HAVE_VITRELREG32
  EXPECT_EQ(play->Effect()->ImageNormal(), pick);
#else
  EXPECT_NE(play->Effect()->ImageNormal(), 10);
#endif
  EXPECT_TRUE(window->Designer()->IsModified());
}

TEST_F(DesignerTest, TheCollectionEditorAddsItemsThatUndoTakesBack) {
  // A standard collection, which no package gives an editor of its own.
  const std::string path = (dir / "columns.dfm").string();
  Write(path,
        "object Form1: TForm\n"
        "  Left = 0\n"
        "  Top = 0\n"
        "  Width = 320\n"
        "  Height = 200\n"
        "  object Files: TListView\n"
        "    Left = 8\n"
        "    Top = 8\n"
        "    Width = 200\n"
        "    Height = 100\n"
        "    Columns = <\n"
        "      item\n"
        "        Caption = 'Name'\n"
        "        Width = 80\n"
        "      end\n"
        "      item\n"
        "        Caption = 'Size'\n"
        "      end>\n"
        "  end\n"
        "end\n");
  ASSERT_TRUE(window->OpenFile(path)) << window->LastError();
  // The list view from the tree, its Columns row's dialog button.
  TListBox* tree = window->Tree();
  const int files = tree->Items()->IndexOf("  Files: TListView");
  ASSERT_GE(files, 0);
  const TRect line = tree->ItemRect(files);
  ClickAt(tree->ClientToScreen({line.Left + 20, line.Top + 3}));
  ASSERT_EQ(window->Designer()->Selection().Count(), 1);
  EXPECT_EQ(window->Designer()->Selection().Items(0), Component("Files"));
  SelectRow("Columns");
  const TRect b = window->Inspector()->ButtonRect(Row("Columns"));
  ClickInspector({b.Left + 4, b.Top + 4});
  tool::TCollectionEditor* editor = window->CollectionEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Caption(), "Editing Files.Columns");
  auto columns = [&] { return dynamic_cast<TListView*>(Component("Files"))->Columns(); };
  ASSERT_EQ(columns()->Count(), 2);
  EXPECT_EQ(editor->List()->Count(), 2);
  ClickControl(editor->AddButton());
  EXPECT_EQ(columns()->Count(), 3);
  EXPECT_EQ(editor->List()->Count(), 3);
  EXPECT_EQ(editor->List()->ItemIndex(), 2);
  // The new item in the editor's own inspector, its caption typed there.
  ASSERT_GE(editor->Inspector()->RowOf("Caption"), 0);
  const TRect caption = editor->Inspector()->NameRect(editor->Inspector()->RowOf("Caption"));
  ClickAt(editor->Inspector()->ClientToScreen({caption.Right - 10, caption.Top + 4}));
  desktop->Type("Date");
  desktop->Key(VK_RETURN);
  Settle();
  EXPECT_EQ(dynamic_cast<TListColumn*>(columns()->Items(2))->Caption(), "Date");
  EXPECT_TRUE(window->Designer()->IsModified());
  // Undo takes the caption back, then the column; redo brings both again.
  window->Undo();
  window->Undo();
  Settle();
  EXPECT_EQ(columns()->Count(), 2);
  EXPECT_EQ(editor->List()->Count(), 2);
  EXPECT_FALSE(window->Designer()->IsModified());
  window->Redo();
  window->Redo();
  Settle();
  ASSERT_EQ(columns()->Count(), 3);
  EXPECT_EQ(dynamic_cast<TListColumn*>(columns()->Items(2))->Caption(), "Date");
  EXPECT_EQ(editor->List()->Count(), 3);
  // Deleting the list view lets the editor go.
  ClickAt(tree->ClientToScreen({line.Left + 20, line.Top + 3}));
  desktop->Key(VK_DELETE);
  Settle();
  EXPECT_EQ(Component("Files"), nullptr);
  EXPECT_EQ(editor->Collection(), nullptr);
  EXPECT_FALSE(editor->Visible());
}

TEST_F(DesignerTest, TheTreeListsCollectionItemsUnderTheirOwnersAndTheInspectorEditsThem) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  TListBox* tree = window->Tree();
  auto line = [&](int i) { return tree->Items()->Strings(i); };
  auto* shadow = dynamic_cast<TShadowLayerControl*>(Component("PanelShadow"));
  auto* images = dynamic_cast<TBitmaps32List*>(Component("Images"));
  // Under each owner the property's name, then its items in order.
  const int list = tree->Items()->IndexOf("  Images: TBitmaps32List");
  ASSERT_GE(list, 0);
  EXPECT_EQ(line(list + 1), "    Images");
  const int pictures = images->Images()->Count();
  for (int i = 0; i < pictures; ++i)
    EXPECT_EQ(line(list + 2 + i), "      " + std::to_string(i) + " - TBitmap32Item") << i;
  EXPECT_EQ(line(list + 2 + pictures), "  Vitrel: TVitrel");
  const int owner = tree->Items()->IndexOf("  PanelShadow: TShadowLayerControl");
  ASSERT_GE(owner, 0);
  EXPECT_EQ(line(owner + 1), "    Transformation");
  const std::vector<TTransform32Item*>& chain = shadow->Transformation()->List();
  ASSERT_EQ(chain.size(), 4u);
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(line(owner + 2 + static_cast<int>(i)),
              "      " + std::to_string(i) + " - " + chain[i]->ClassName());
    EXPECT_EQ(tree->Items()->Objects(owner + 2 + static_cast<int>(i)), chain[i]);
  }
  EXPECT_EQ(line(owner + 6), "  Panel: TImageLayerControl");

  // The line of the property picks the component that has it.
  const TRect property = tree->ItemRect(owner + 1);
  ClickAt(tree->ClientToScreen({property.Left + 40, property.Top + 3}));
  ASSERT_EQ(window->Designer()->Selection().Count(), 1);
  EXPECT_EQ(window->Designer()->Selection().Items(0), shadow);
  EXPECT_TRUE(tree->Selected(owner));
  // A click on the first transformation shows it in the inspector, and
  // only it: the form's selection lets go.
  ClickAt(CentreOf("PlayButton"));
  const TRect first = tree->ItemRect(owner + 2);
  ClickAt(tree->ClientToScreen({first.Left + 40, first.Top + 3}));
  auto* scale = dynamic_cast<TTransformScale32Item*>(chain[0]);
  ASSERT_NE(scale, nullptr);
  ASSERT_EQ(window->Inspector()->Objects(), std::vector<TPersistent*>{scale});
  EXPECT_EQ(window->Designer()->Selection().Count(), 0);
  EXPECT_TRUE(tree->Selected(owner + 2));
  ASSERT_GE(Row("X"), 0);
  EXPECT_EQ(Row("Name"), -1);
  // Delete in the tree deletes no component for it.
  const int count = ComponentCount();
  desktop->Key(VK_DELETE);
  Settle();
  EXPECT_EQ(ComponentCount(), count);
  // Typed in the inspector, the value goes into the item and the file.
  SelectRow("X");
  desktop->Type("2");
  desktop->Key(VK_RETURN);
  Settle();
  EXPECT_FLOAT_EQ(scale->X(), 2.0f);
  EXPECT_TRUE(window->Designer()->IsModified());
  EXPECT_EQ(window->Inspector()->Objects(), std::vector<TPersistent*>{scale});
  EXPECT_TRUE(tree->Selected(owner + 2));
  // Undo gives the chain its items as they were, as new objects: the
  // inspector keeps none that went, and the tree lists the new ones.
  desktop->Key('Z', imControl);
  Settle();
  EXPECT_FALSE(window->Designer()->IsModified());
  EXPECT_EQ(Component("PanelShadow"), shadow);
  for (TPersistent* p : window->Inspector()->Objects())
    EXPECT_NE(std::find(chain.begin(), chain.end(), p), chain.end());
  scale = dynamic_cast<TTransformScale32Item*>(shadow->Transformation()->List().at(0));
  ASSERT_NE(scale, nullptr);
  EXPECT_FLOAT_EQ(scale->X(), 0.98f);
  EXPECT_EQ(tree->Items()->Objects(owner + 2), scale);
  // A component picked on the form takes the inspector back.
  ClickAt(tree->ClientToScreen({first.Left + 40, first.Top + 3}));
  ASSERT_EQ(window->Inspector()->Objects(), std::vector<TPersistent*>{scale});
  ClickAt(CentreOf("PlayButton"));
  EXPECT_TRUE(window->Inspector()->Objects().empty());
  EXPECT_EQ(window->Inspector()->RowEditor(Row("Name"))->GetValue(), "PlayButton");
}

TEST_F(DesignerTest, ANewFormIsSavedWhereTheSaveDialogSaysAsText) {
  window->NewForm();
  Settle();
  // Never saved: it counts as modified until it is.
  EXPECT_EQ(window->Caption(), "Form1 * - Vitrel designer");
  ClickControl(window->PageButton("Standard"));
  ClickControl(window->PaletteButton("TLabel"));
  ClickAt(OnForm(16, 16));
  ASSERT_NE(Component("Label1"), nullptr);
  const std::string saved = (dir / "new.dfm").string();
  desktop->SetFileDialogScript([&](const TFileDialogRequest&) {
    TFileDialogAnswer a;
    a.Accepted = true;
    a.Files = {saved};
    return a;
  });
  desktop->Key('S', imControl);
  Settle();
  desktop->SetFileDialogScript(nullptr);
  EXPECT_EQ(window->Designer()->FileName(), saved);
  EXPECT_EQ(window->Caption(), "new.dfm - Vitrel designer");
  const std::string text = ReadText(saved);
  EXPECT_EQ(text.rfind("object Form1: TForm\n", 0), 0u) << text;
  EXPECT_NE(text.find("  object Label1: TLabel\n    Left = 16\n    Top = 16\n"), std::string::npos)
      << text;
  // What was written opens again as it was.
  ASSERT_TRUE(window->OpenFile(saved)) << window->LastError();
  EXPECT_NE(Component("Label1"), nullptr);
}

TEST_F(DesignerTest, RubberBandSelectsWhatItSpansAndTheInspectorShowsSharedProperties) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  TRect play, note;
  TDesignSurface::FormBounds(Component("PlayButton"), play);
  TDesignSurface::FormBounds(Component("NoteButton"), note);
  // From a point of the form where nothing is, past both buttons.
  auto* root = dynamic_cast<TControl*>(window->Designer()->GetRoot());
  const TPoint start = OnForm(root->ClientWidth() - 2, root->ClientHeight() - 2);
  ASSERT_EQ(window->Surface()->ComponentAt({root->ClientWidth() - 2, root->ClientHeight() - 2}),
            window->Designer()->GetRoot());
  Drag(start, OnForm(play.Left + 2, play.Top + 2));
  const TDesignerSelections& sel = window->Designer()->Selection();
  EXPECT_TRUE(sel.Contains(Component("PlayButton")));
  EXPECT_TRUE(sel.Contains(Component("NoteButton")));
  EXPECT_FALSE(sel.Contains(Component("Title")));
  // Of two classes, only what both publish.
  EXPECT_GE(Row("Left"), 0);
  EXPECT_EQ(Row("Name"), -1);  // names cannot be shared
  EXPECT_EQ(window->Inspector()->RowEditor(Row("Top"))->GetVisualValue(), "");
}

TEST_F(DesignerTest, ContextMenuShowsTheEditorsVerbsAndAFailingVerbIsShown) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  std::vector<std::string> texts;
  std::string choose = "Break";
  desktop->SetPopupScript([&](const std::vector<TPopupMenuItem>& items, TPoint) -> uint32_t {
    texts.clear();
    uint32_t pick = 0;
    for (const TPopupMenuItem& i : items) {
      texts.push_back(i.Text);
      if (i.Text == choose) pick = i.Command;
    }
    return pick;
  });
  // Where the shadow shows beside the panel above it.
  ClickAt(OnForm(316, 138), mbRight);
  ASSERT_EQ(window->Designer()->Selection().Items(0), Component("PanelShadow"));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Break");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Bring to Front"), texts.end());
  EXPECT_NE(window->StatusText().find("the verb broke"), std::string::npos);
  // Still usable: Send to Back from the same menu changes the stacking.
  choose = "Bring to Front";
  ClickAt(CentreOf("PlayButton"), mbRight);
  auto* form = dynamic_cast<TWinControl*>(window->Designer()->GetRoot());
  EXPECT_EQ(form->ControlList().back(), Component("PlayButton"));
}

TEST_F(DesignerTest, AFormThatFailsToReadOpensNothingAndSaysWhere) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  const std::string bad = (dir / "bad.dfm").string();
  const std::string badText = "object Form1: TForm\n  Left = \nend\n";
  Write(bad, badText);
  EXPECT_FALSE(window->OpenFile(bad));
  EXPECT_NE(window->LastError().find("bad.dfm"), std::string::npos) << window->LastError();
  EXPECT_NE(window->LastError().find("line"), std::string::npos) << window->LastError();
  EXPECT_NE(window->StatusText().find("bad.dfm"), std::string::npos);
  EXPECT_EQ(window->Designer()->FileName(), demoPath);
  EXPECT_EQ(ReadText(bad), badText);
}

TEST_F(DesignerTest, ABadValueInTheInspectorIsShownAndTheRowStaysForAnotherTry) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  ClickAt(CentreOf("PlayButton"));
  SelectRow("Left");
  desktop->Type("x1");
  desktop->Key(VK_RETURN);
  Settle();
  EXPECT_TRUE(window->Inspector()->Editing());
  EXPECT_FALSE(window->StatusText().empty());
  EXPECT_FALSE(window->Designer()->IsModified());
  desktop->Key(VK_ESCAPE);
  desktop->Type("60");
  desktop->Key(VK_RETURN);
  Settle();
  EXPECT_EQ(dynamic_cast<TControl*>(Component("PlayButton"))->Left(), 60);
}

TEST_F(DesignerTest, TheInspectorScrollsRowsThatDoNotFit) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  ClickAt(CentreOf("PlayButton"));
  Expand("Effect");
  window->SetHeight(360);
  Settle();
  TPropertyGrid* grid = window->Inspector();
  const int visible = grid->VisibleRows();
  const int last = grid->RowCount() - visible;  // the top row at the end
  ASSERT_GT(last, visible) << "the rows fit";
  const TRect bar = grid->ScrollBarRect();
  ASSERT_FALSE(bar.IsEmpty());
  EXPECT_EQ(bar.Right, grid->ClientWidth());
  EXPECT_EQ(bar.Height(), grid->ClientHeight());
  // The rows leave the bar free.
  EXPECT_EQ(grid->ValueRect(0).Right, bar.Left);
  auto onBar = [&](int32_t Y) { return grid->ClientToScreen({bar.Left + bar.Width() / 2, Y}); };
  auto thumb = [&] { return TScrollBarLook{true, grid->TopRow(), visible, grid->RowCount()}.Thumb(bar); };
  // Between the arrow buttons at both ends.
  const TRect trough = TScrollBarLook{true, 0, visible, grid->RowCount()}.Trough(bar);
  EXPECT_EQ(trough.Top, bar.Top + kScrollBarSize);
  EXPECT_EQ(trough.Bottom, bar.Bottom - kScrollBarSize);

  // The wheel: three rows a notch, never past the first or the last row.
  const TPoint middle = grid->ClientToScreen({20, grid->ClientHeight() / 2});
  desktop->Wheel(middle.X, middle.Y, -120);
  Settle();
  EXPECT_EQ(grid->TopRow(), 3);
  for (int i = 0; i < 40; ++i) desktop->Wheel(middle.X, middle.Y, -120);
  Settle();
  EXPECT_EQ(grid->TopRow(), last);
  EXPECT_EQ(thumb().Bottom, trough.Bottom);
  for (int i = 0; i < 40; ++i) desktop->Wheel(middle.X, middle.Y, 120);
  Settle();
  EXPECT_EQ(grid->TopRow(), 0);
  EXPECT_EQ(thumb().Top, trough.Top);

  // The arrow buttons step a row.
  ClickAt(onBar(bar.Bottom - 2));
  EXPECT_EQ(grid->TopRow(), 1);
  desktop->Advance(1000);
  ClickAt(onBar(bar.Top + 1));
  EXPECT_EQ(grid->TopRow(), 0);
  desktop->Advance(1000);

  // A click in the trough below the thumb pages down, above it pages up.
  ClickAt(onBar(trough.Bottom - 2));
  EXPECT_EQ(grid->TopRow(), std::min(last, visible));
  desktop->Advance(1000);
  ClickAt(onBar(trough.Top + 1));
  EXPECT_EQ(grid->TopRow(), 0);

  // The thumb dragged to the end shows the last rows, half way the middle
  // ones, back to the top the first.
  const TRect t = thumb();
  const int32_t grip = (t.Top + t.Bottom) / 2;
  Drag(onBar(grip), onBar(grip + bar.Height()));
  EXPECT_EQ(grid->TopRow(), last);
  const int32_t travel = trough.Height() - t.Height();
  Drag(onBar(thumb().Top + 2), onBar(thumb().Top + 2 - travel / 2));
  EXPECT_NEAR(grid->TopRow(), last / 2, 1);
  Drag(onBar(thumb().Top + 2), onBar(bar.Top - 50));
  EXPECT_EQ(grid->TopRow(), 0);
  // A drag on the bar selects nothing and edits nothing.
  EXPECT_FALSE(grid->Editing());

  // Keys move the selection and keep it in sight.
  SelectRow("Name");
  auto shown = [&] {
    return grid->Selected() >= grid->TopRow() && grid->Selected() < grid->TopRow() + visible;
  };
  desktop->Key(VK_END);
  Settle();
  EXPECT_EQ(grid->Selected(), grid->RowCount() - 1);
  EXPECT_TRUE(shown());
  EXPECT_EQ(grid->TopRow(), last);
  desktop->Key(VK_HOME);
  for (int i = 0; i < visible + 2; ++i) desktop->Key(VK_DOWN);
  Settle();
  EXPECT_EQ(grid->Selected(), visible + 2);
  EXPECT_TRUE(shown());
  desktop->Key(VK_PRIOR);
  Settle();
  EXPECT_EQ(grid->Selected(), 3);
  EXPECT_TRUE(shown());
  // A change made anew keeps the selected row where it can be seen.
  desktop->Key(VK_END);
  Settle();
  const std::string path = grid->RowPath(grid->Selected());
  desktop->Type("7");
  desktop->Key(VK_RETURN);
  Settle();
  EXPECT_EQ(grid->RowPath(grid->Selected()), path);
  EXPECT_TRUE(shown());

  // Room for every row: no bar, and the rows from the first.
  window->SetHeight(900);
  Settle();
  EXPECT_TRUE(grid->ScrollBarRect().IsEmpty());
  EXPECT_EQ(grid->TopRow(), 0);
  EXPECT_EQ(grid->ValueRect(0).Right, grid->ClientWidth());
}

TEST_F(DesignerTest, KeysTypedAheadOfThePreviewAreAllTakenInOrder) {
  ASSERT_TRUE(window->OpenFile(demoPath));
  ClickAt(CentreOf("PlayButton"));
  SelectRow("Left");
  // As a fast typist or xdotool types: every key is queued before the first
  // change has made the preview anew.
  desktop->Type("60");
  desktop->Key(VK_RETURN);
  desktop->Type("75");
  desktop->Key(VK_RETURN);
  desktop->Key(VK_DOWN);
  desktop->Type("3");
  desktop->Key(VK_UP);
  Settle();
  auto* play = dynamic_cast<TControl*>(Component("PlayButton"));
  EXPECT_EQ(play->Left(), 75);
  EXPECT_FALSE(window->Inspector()->Editing());
  const std::string below = window->Inspector()->RowPath(Row("Left") + 1);
  EXPECT_EQ(window->Inspector()->RowEditor(Row(below))->GetValue(), "3") << below;
  EXPECT_EQ(window->Inspector()->Selected(), Row("Left"));
  // Three changes, each its own step.
  EXPECT_EQ(window->Designer()->UndoCount(), 3);
  window->Undo();
  window->Undo();
  EXPECT_EQ(dynamic_cast<TControl*>(Component("PlayButton"))->Left(), 60);
}

struct QuestionCase {
  const char* Answer;  // the button the user clicks
  bool Replaced;       // the new form took the modified one's place
  bool Saved;          // the modified form was written
};

class DesignerQuestionTest : public DesignerTest,
                             public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DesignerQuestionTest, NewAsksBeforeAModifiedFormIsLost) {
  const QuestionCase& c = GetParam();
  ASSERT_TRUE(window->OpenFile(demoPath));
  ClickAt(CentreOf("PlayButton"));
  desktop->Key(VK_RIGHT);
  Settle();
  ASSERT_TRUE(window->Designer()->IsModified());
  desktop->SetPopupScript([](const std::vector<TPopupMenuItem>& items, TPoint) -> uint32_t {
    for (const TPopupMenuItem& i : items)
      if (i.Text == "New") return i.Command;
    return 0;
  });
  std::string question;
  desktop->SetIdleHandler([&] {
    tool::TQuestionDialog* asking = tool::TQuestionDialog::Asking();
    if (!asking || !question.empty()) return;
    question = "asked";
    TButton* b = std::string(c.Answer) == "Save"      ? asking->SaveButton()
                 : std::string(c.Answer) == "Discard" ? asking->DiscardButton()
                                                      : asking->CancelButton();
    const TPoint at = b->ClientToScreen({5, 5});
    desktop->Click(at.X, at.Y);
  });
  ClickControl(window->FileButton());
  Settle();
  desktop->SetIdleHandler(nullptr);
  EXPECT_EQ(question, "asked");
  EXPECT_EQ(window->Designer()->FileName().empty(), c.Replaced);
  EXPECT_EQ(ReadText(demoPath) != demoText, c.Saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, DesignerQuestionTest,
                         ::testing::Values(QuestionCase{"Save", true, true},
                                           QuestionCase{"Discard", true, false},
                                           QuestionCase{"Cancel", false, false}));

}  // namespace
}  // namespace vitrel::testing
