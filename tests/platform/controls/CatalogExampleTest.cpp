// The catalog example: a form file with a tree view and a string grid reads,
// writes back the same bytes in both formats, and works with mouse and keys.
#include <cstdlib>
#include <string>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

class CatalogExampleTest : public ControlsTest {
 protected:
  std::string text;
  std::unique_ptr<TForm> form;

  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStandardControls();
    const char* root = std::getenv("VITREL_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    TStringStream file;
    file.LoadFromFile(std::string(root) + "/examples/catalog/catalog.dfm");
    text = file.DataString();
    form = Read(text);
    ASSERT_TRUE(form);
  }
  static std::unique_ptr<TForm> Read(const std::string& data) {
    TStringStream in(data);
    return std::unique_ptr<TForm>(dynamic_cast<TForm*>(ReadRootComponent(in)));
  }
  static std::string Write(TForm* f, TStreamOriginalFormat format) {
    TStringStream out;
    WriteComponent(out, f, format);
    return out.DataString();
  }
};

TEST_F(CatalogExampleTest, TheExampleWritesBackTheBytesItWasReadFrom) {
  EXPECT_EQ(Write(form.get(), sofText), text);
  const std::string binary = Write(form.get(), sofBinary);
  std::unique_ptr<TForm> again = Read(binary);
  EXPECT_EQ(Write(again.get(), sofBinary), binary);
  EXPECT_EQ(Write(again.get(), sofText), text);
  auto* tree = dynamic_cast<TTreeView*>(form->FindComponent("SkinTree"));
  ASSERT_EQ(tree->Items()->Count(), 7);
  EXPECT_EQ(tree->Items()->Item(4)->Text(), "Background");
  EXPECT_EQ(tree->Items()->Item(4)->Parent()->Text(), "Layers");
  auto* grid = dynamic_cast<TStringGrid*>(form->FindComponent("ValueGrid"));
  EXPECT_EQ(grid->ColWidths(0), 96);
  EXPECT_TRUE(grid->Options().Contains(goEditing));
}

TEST_F(CatalogExampleTest, TheTreeAndTheGridWorkWithKeysAndTheMouse) {
  form->SetLeft(0);
  form->SetTop(0);
  form->Show();
  Pump();
  auto* tree = dynamic_cast<TTreeView*>(form->FindComponent("SkinTree"));
  auto* grid = dynamic_cast<TStringGrid*>(form->FindComponent("ValueGrid"));
  const TPoint origin = form->ClientToScreen(TPoint{0, 0});
  // The tree has the focus first (tab order 0); Down, Right and Down reach
  // the first skin.
  form->SetActiveControl(tree);
  for (WORD key : {VK_DOWN, VK_RIGHT, VK_DOWN}) desktop.Key(key);
  Pump();
  ASSERT_NE(tree->Selected(), nullptr);
  EXPECT_EQ(tree->Selected()->Text(), "Classic");
  // Tab goes on to the grid, which takes what is typed into its cell.
  desktop.Key(VK_TAB);
  Pump();
  EXPECT_TRUE(grid->Focused());
  desktop.Type("Opacity");
  desktop.Key(VK_TAB);  // keeps the text and moves along the row (goTabs)
  desktop.Type("100");
  desktop.Key(VK_RETURN);
  Pump();
  EXPECT_EQ(grid->Cells(0, 1), "Opacity");
  EXPECT_EQ(grid->Cells(1, 1), "100");
  // A click on a row of the tree selects it.
  const int32_t row = tree->RowHeight();
  desktop.Click(origin.X + tree->Left() + 60, origin.Y + tree->Top() + 2 + row * 3 + row / 2);
  Pump();
  EXPECT_EQ(tree->Selected()->Text(), "Layers");
}

}  // namespace
}  // namespace vitrel::testing
