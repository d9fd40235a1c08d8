// The transformation collection editor as the builder runs it: opened from
// a shadow's Transformation row, driven through its tool bar, its drop-down
// menu and its list, kept in step with the designer's notifications.
#include <gtest/gtest.h>

#include "EditorsTestSupport.h"
#include "platform/controls/Action.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ToolButton.h"

namespace vitrel::testing {
namespace {

class TransformEditorTest : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    OpenSkin();
    auto* list = Part<TBitmaps32List>("Images");
    AddImage(list, 40, 40, 0x0000FF);
    Part<TEffectButtonLayerControl>("Button")->Effect()->SetImageNormal(0);
    shadow = Part<TShadowLayerControl>("Shadow");
    Pump();
  }
  void TearDown() override {
    if (TFormTransformCollection* w = Window()) w->Close();
    Pump();
    EditorsTest::TearDown();
  }
  // The editor, if one exists (shown or not).
  static TFormTransformCollection* Window() {
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* w = dynamic_cast<TFormTransformCollection*>(Application->Components(i))) return w;
    return nullptr;
  }
  TFormTransformCollection& Open(TComponent* control = nullptr) {
    Editor(control ? control : shadow, "Transformation")->Edit();
    Pump();
    TFormTransformCollection* w = Window();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  static std::vector<std::string> Rows(const TFormTransformCollection& w) {
    std::vector<std::string> rows;
    for (int i = 0; i < w.ListView1->Items()->Count(); ++i)
      rows.push_back(w.ListView1->Items()->Item(i)->Caption());
    return rows;
  }
  std::vector<std::string> Chain() const {
    std::vector<std::string> chain;
    for (TTransform32Item* item : shadow->Transformation()->List())
      chain.push_back(item->ClassName());
    return chain;
  }
  static std::vector<bool> Enabled(TFormTransformCollection& w) {
    std::vector<TAction*> actions{w.Action1, w.Action2, w.Action3, w.Action4, w.Action5,
                                  w.Action6, w.Action7, w.Action8, w.Action9};
    std::vector<bool> enabled;
    for (TAction* a : actions) {
      bool handled = false;
      w.actlst1Update(a, handled);
    }
    for (TAction* a : actions) enabled.push_back(a->Enabled());
    return enabled;
  }
  // Chooses Entry of the tool bar's drop-down menu, as the user does.
  static void Add(TFormTransformCollection& w, const std::string& entry) {
    desktop().SetPopupScript([entry](const std::vector<TPopupMenuItem>& items, TPoint) {
      for (const TPopupMenuItem& item : items)
        if (item.Text == entry) return item.Command;
      ADD_FAILURE() << "no entry " << entry;
      return 0u;
    });
    ClickOn(w.ToolButton1);
    desktop().SetPopupScript(nullptr);
  }
  // The input handled, then the idle pass that updates the actions, as the
  // application's loop does.
  static void Settle() {
    Pump();
    Application->DoActionIdle();
  }
  static void ClickOn(TControl* control) {
    const TPoint p = control->ClientToScreen(TPoint{control->Width() / 2, control->Height() / 2});
    desktop().Click(p.X, p.Y);
    Settle();
  }
  static void ClickRow(TFormTransformCollection& w, int row) {
    const TPoint p = w.ListView1->ClientToScreen(TPoint{20, w.ListView1->HeaderHeight() +
                                                                row * w.ListView1->RowHeight() +
                                                                w.ListView1->RowHeight() / 2});
    desktop().Click(p.X, p.Y);
    Settle();
  }
  std::vector<TPersistent*> Selection() const {
    TDesignerSelections s;
    FDesigner->GetSelections(s);
    return s.List();
  }
  // Alpha of the shadow's picture at a point.
  uint8_t ShadowAlpha(int32_t x, int32_t y) const {
    uint32_t argb = 0;
    shadow->Bitmap32()->Bitmap()->GetPixel(x, y, &argb);
    return static_cast<uint8_t>(argb >> 24);
  }

  TShadowLayerControl* shadow = nullptr;
};

const std::vector<bool> OnlyAdds{true, true, false, false, false, true, true, true, true};

TEST_F(TransformEditorTest, TheFormFileGivesTheToolWindow) {
  TFormTransformCollection& w = Open();
  EXPECT_EQ(w.Caption(), "Transformation collection");
  EXPECT_EQ(w.ClientWidth(), 207);
  EXPECT_EQ(w.ClientHeight(), 367);
  EXPECT_EQ(w.BorderStyle(), bsToolWindow);
  EXPECT_TRUE(w.KeyPreview());
  EXPECT_EQ(w.HelpContext(), 26150);
  EXPECT_EQ(w.ImageList1->Count(), 4);
  EXPECT_EQ(w.ToolButton3->Left(), 66);
  EXPECT_EQ(w.ListView1->ViewStyle(), vsReport);
  std::vector<std::string> menu;
  for (int i = 0; i < w.PopupMenu1->Items()->Count(); ++i)
    menu.push_back(w.PopupMenu1->Items()->Items(i)->Caption());
  EXPECT_EQ(menu,
            (std::vector<std::string>{"Mirrow", "Scale", "Color", "Shear", "Offset", "Rotate"}));
}

TEST_F(TransformEditorTest, AnEmptyChainShowsAnEmptyListAndOnlyTheAdds) {
  TFormTransformCollection& w = Open();
  EXPECT_TRUE(w.Visible());
  EXPECT_TRUE(Rows(w).empty());
  EXPECT_EQ(Enabled(w), OnlyAdds);
  EXPECT_EQ(w.Transform32Collection(), shadow->Transformation());
  EXPECT_EQ(w.EditedObject(), shadow);
}

TEST_F(TransformEditorTest, AddingAppendsInOrderAndTouchesNothingElse) {
  TFormTransformCollection& w = Open();
  FDesigner->SelectComponent(shadow);
  const std::vector<TPersistent*> selected = Selection();
  Add(w, "Scale");
  Add(w, "Rotate");
  EXPECT_EQ(Rows(w),
            (std::vector<std::string>{"0 - TTransformScale32Item", "1 - TTransformRotate32Item"}));
  EXPECT_EQ(Chain(), (std::vector<std::string>{"TTransformScale32Item", "TTransformRotate32Item"}));
  EXPECT_EQ(Selection(), selected);
  EXPECT_EQ(ShadowAlpha(30, 30), 255);
  // The designer hears of it: the form is modified and saves the chain.
  EXPECT_TRUE(FDesigner->IsModified());
  const std::vector<uint8_t> saved = FDesigner->SavedBytes();
  EXPECT_NE(std::string(saved.begin(), saved.end()).find("Transformation.List = {01"),
            std::string::npos);
  // Every kind, once.
  for (const char* entry : {"Mirrow", "Color", "Shear", "Offset"}) Add(w, entry);
  EXPECT_EQ(Chain(), (std::vector<std::string>{"TTransformScale32Item", "TTransformRotate32Item",
                                               "TTransformMirrow32Item", "TTransformColor32Item",
                                               "TTransformShear32Item", "TTransformOffset32Item"}));
  EXPECT_EQ(Rows(w).back(), "5 - TTransformOffset32Item");
}

TEST_F(TransformEditorTest, UpAndDownAreEnabledWhereTheRowCanMove) {
  TFormTransformCollection& w = Open();
  for (const char* entry : {"Scale", "Rotate", "Color"}) Add(w, entry);
  struct Case {
    int Row;
    bool Up, Down;
  };
  const Case cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
  for (const Case& c : cases) {
    ClickRow(w, c.Row);
    const std::vector<bool> enabled = Enabled(w);
    EXPECT_TRUE(enabled[2]) << c.Row;
    EXPECT_EQ(enabled[3], c.Up) << c.Row;
    EXPECT_EQ(enabled[4], c.Down) << c.Row;
  }
}

TEST_F(TransformEditorTest, UpMovesTheItemRebuildsTheShadowAndKeepsTheInspectorsItem) {
  TFormTransformCollection& w = Open();
  Add(w, "Scale");
  Add(w, "Rotate");
  auto* rotate = dynamic_cast<TTransformRotate32Item*>(shadow->Transformation()->List()[1]);
  ClickRow(w, 1);
  EXPECT_EQ(Selection(), std::vector<TPersistent*>{rotate});
  ClickOn(w.ToolButton3);
  EXPECT_EQ(Chain(), (std::vector<std::string>{"TTransformRotate32Item", "TTransformScale32Item"}));
  EXPECT_EQ(Rows(w),
            (std::vector<std::string>{"0 - TTransformRotate32Item", "1 - TTransformScale32Item"}));
  EXPECT_EQ(w.ListView1->ItemIndex(), 0);
  EXPECT_EQ(Selection(), std::vector<TPersistent*>{rotate});
  ClickOn(w.ToolButton4);
  EXPECT_EQ(Chain(), (std::vector<std::string>{"TTransformScale32Item", "TTransformRotate32Item"}));
  EXPECT_EQ(w.ListView1->ItemIndex(), 1);
}

TEST_F(TransformEditorTest, TheInspectorsChangesReachTheListAndTheShadow) {
  TFormTransformCollection& w = Open();
  Add(w, "Scale");
  ClickRow(w, 0);
  ASSERT_EQ(Selection().size(), 1u);
  auto* scale = dynamic_cast<TTransformScale32Item*>(Selection()[0]);
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(ShadowAlpha(30, 30), 255);
  std::unique_ptr<TPropertyEditor> x = Editor(scale, "X");
  std::unique_ptr<TPropertyEditor> y = Editor(scale, "Y");
  ASSERT_TRUE(x && y);
  x->SetValue("0.5");
  y->SetValue("0.5");
  Pump();
  EXPECT_EQ(Rows(w), std::vector<std::string>{"0 - TTransformScale32Item"});
  // A quarter of the picture is left: the bottom right is empty now.
  EXPECT_EQ(ShadowAlpha(30, 30), 0);
  EXPECT_EQ(ShadowAlpha(10, 10), 255);
  EXPECT_TRUE(FDesigner->IsModified());
}

TEST_F(TransformEditorTest, DeleteFreesTheItemSelectsRowZeroAndLetsGoOfTheLast) {
  TFormTransformCollection& w = Open();
  Add(w, "Scale");
  Add(w, "Offset");
  auto* offset = dynamic_cast<TTransformOffset32Item*>(shadow->Transformation()->List()[1]);
  offset->SetX(30);
  shadow->ImageChanged();
  EXPECT_EQ(ShadowAlpha(5, 5), 0);
  ClickRow(w, 1);
  ClickOn(w.ToolButton2);
  EXPECT_EQ(Chain(), std::vector<std::string>{"TTransformScale32Item"});
  EXPECT_EQ(Rows(w), std::vector<std::string>{"0 - TTransformScale32Item"});
  EXPECT_EQ(w.ListView1->ItemIndex(), 0);
  EXPECT_EQ(Selection(), std::vector<TPersistent*>{shadow->Transformation()->List()[0]});
  // Rebuilt without the offset.
  EXPECT_EQ(ShadowAlpha(5, 5), 255);
  ClickOn(w.ToolButton2);
  EXPECT_TRUE(Chain().empty());
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(Enabled(w), OnlyAdds);
}

TEST_F(TransformEditorTest, ActivatingTheWindowHandsTheFirstSelectedRowToTheInspector) {
  TFormTransformCollection& w = Open();
  for (const char* entry : {"Scale", "Rotate", "Color"}) Add(w, entry);
  w.ListView1->Items()->Item(2)->SetSelected(true);
  w.ListView1->Items()->Item(1)->SetSelected(true);
  FDesigner->SelectComponent(shadow);
  ActivateDesignWindow(&w);
  EXPECT_EQ(Selection(), std::vector<TPersistent*>{shadow->Transformation()->List()[1]});
  EXPECT_EQ(TFormDesigner::Active(), FDesigner.get());
  // No row selected: the inspector is emptied.
  w.ListView1->ClearSelection();
  ActivateDesignWindow(&w);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(TransformEditorTest, ASecondShadowIsShownInTheSameWindow) {
  TFormTransformCollection& first = Open();
  Add(first, "Scale");
  auto* second = Part<TShadowLayerControl>("Shadow2");
  new TTransformColor32Item(second->Transformation());
  TFormTransformCollection& again = Open(second);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(Rows(again), std::vector<std::string>{"0 - TTransformColor32Item"});
  EXPECT_EQ(again.EditedObject(), second);
  int windows = 0;
  for (int i = 0; i < Application->ComponentCount(); ++i)
    windows += dynamic_cast<TFormTransformCollection*>(Application->Components(i)) != nullptr;
  EXPECT_EQ(windows, 1);
}

TEST_F(TransformEditorTest, AComponentThatIsNoShadowChangesOnlyTheFields) {
  // No window yet: a new one stays hidden.
  ShowDisplayTransformationCollectionEditor(FDesigner.get(), Part("Button"));
  ASSERT_NE(Window(), nullptr);
  EXPECT_FALSE(Window()->Visible());
  EXPECT_EQ(Window()->Transform32Collection(), nullptr);
  // An open one keeps its list and chain.
  TFormTransformCollection& w = Open();
  Add(w, "Shear");
  ShowDisplayTransformationCollectionEditor(FDesigner.get(), Part("Plain"));
  EXPECT_EQ(w.EditedObject(), Part("Plain"));
  EXPECT_EQ(w.Transform32Collection(), shadow->Transformation());
  EXPECT_EQ(Rows(w), std::vector<std::string>{"0 - TTransformShear32Item"});
}

TEST_F(TransformEditorTest, DeletingTheShadowOrClosingTheFormClosesAndFreesTheWindow) {
  // Deleting the shadow, then closing the designed form.
  for (const bool deleting : {true, false}) {
    Open();
    ASSERT_NE(Window(), nullptr) << deleting;
    if (deleting) {
      FDesigner->SelectComponent(shadow);
      FDesigner->DeleteSelection();
    } else {
      FDesigner->Close();
    }
    Pump();
    EXPECT_EQ(Window(), nullptr) << deleting;
    if (FDesigner) FDesigner->Close();
    OpenSkin();
    shadow = Part<TShadowLayerControl>("Shadow");
  }
}
TEST_F(TransformEditorTest, ClosingTheWindowFreesItAndTheNextRequestMakesANewOne) {
  TFormTransformCollection& w = Open();
  Add(w, "Scale");
  w.Close();
  Pump();
  EXPECT_EQ(Window(), nullptr);
  TFormTransformCollection& again = Open();
  EXPECT_EQ(Rows(again), std::vector<std::string>{"0 - TTransformScale32Item"});
}

// A designer whose root is no form.
class TPlainRootDesigner : public TInterfacedObject, public IDesigner {
 public:
  explicit TPlainRootDesigner(TComponent* Root) : FRoot(Root) {}
  int32_t AddRef() override { return TInterfacedObject::AddRef(); }
  int32_t Release() override { return TInterfacedObject::Release(); }
  TComponent* GetRoot() const override { return FRoot; }
  void Modified() override {}
  void SelectComponent(TPersistent*) override {}
  void SetSelections(const TDesignerSelections&) override {}
  void GetSelections(TDesignerSelections&) const override {}
  void ClearSelection() override {}
  void Activate() override {}
  std::string UniqueName(const std::string& BaseName) const override { return BaseName; }
  TComponent* CreateComponent(const TClassInfo*, TComponent*, int32_t, int32_t, int32_t,
                              int32_t) override {
    return nullptr;
  }
  void DeleteSelection() override {}
  void GetMethods(std::type_index, const std::function<void(const std::string&)>&) const override {}
  void EditCollection(TPersistent*, TCollection*, const std::string&) override {}

 private:
  TComponent* FRoot;
};

TEST_F(TransformEditorTest, ARootThatIsNoFormRaisesInvalidCast) {
  TComponent root(nullptr);
  TInterfaceRef<IDesigner> designer(new TPlainRootDesigner(&root));
  EXPECT_THROW(ShowDisplayTransformationCollectionEditor(designer.get(), shadow), EInvalidCast);
}

}  // namespace
}  // namespace vitrel::testing
