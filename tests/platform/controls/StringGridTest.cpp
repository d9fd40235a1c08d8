// The string grid: form files of both dialects, bad shapes, and selection,
// keys, editing, owner drawing and scrolling on the headless desktop.
#include <string>
#include <vector>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/StringGrid.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// Checks a string grid through its form text, its own methods and the simulated desktop, comparing
// cells, selection, scroll position and single pixels with worked-out values. The fixture shows
// one form at (100, 100), and Grid puts a grid on it at (10, 10). CellPoint, ClickCell and At
// build on these offsets, so a change to one place must be made in the others too. The input
// helpers pump after sending, so a test can read the effect at once. Read and Write take separate
// forms through the text and binary formats.
uint32_t Argb(TColor Color) {
  const auto rgb = static_cast<uint32_t>(ColorToRGB(Color));
  // A TColor has red in its low byte while a pixel has blue there, so the two change places and
  // the alpha is set to full: 0x0000FF, red, becomes 0xFFFF0000.
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

class StringGridTest : public ControlsTest {
 protected:
  std::unique_ptr<TForm> form{MakeForm(100, 100, 400, 300)};

  void SetUp() override {
    ControlsTest::SetUp();
    RegisterStandardControls();
    form->Show();
    Pump();
  }
  // Takes text and binary alike. A root that is not a TForm gives null from the cast.
  static std::unique_ptr<TForm> Read(const std::string& text) {
    TStringStream in(text);
    return std::unique_ptr<TForm>(dynamic_cast<TForm*>(ReadRootComponent(in)));
  }
  static std::string Write(TForm* f, TStreamOriginalFormat format = sofText) {
    TStringStream out;
    WriteComponent(out, f, format);
    return out.DataString();
  }
  // A grid of 64 x 24 cells with lines of 1: cell (c, r) starts at
  // 2 + 65 c, 2 + 25 r inside the grid's frame.
  TStringGrid* Grid(int32_t w = 330, int32_t h = 130) {
    // The form is the owner and deletes the grid, so the tests hold a plain pointer.
    auto* grid = new TStringGrid(form.get());
    // The default size shows a grid of five by five whole: 5 * 65 + 4 = 329 across and 5 * 25 + 4
    // = 129 down, with the frame of 2 on both sides.
    grid->SetBounds(10, 10, w, h);
    grid->SetParent(form.get());
    return grid;
  }
  // Gives a point inside a cell in the form's coordinates, 20 right and 12 down from the cell's
  // corner. Cell (2, 3) gives x = 10 + 2 + 130 + 20 = 162 and y = 10 + 2 + 75 + 12 = 99.
  static TPoint CellPoint(int c, int r) {
    return TPoint{10 + 2 + 65 * c + 20, 10 + 2 + 25 * r + 12};
  }
  void ClickCell(int c, int r, uint32_t modifiers = 0) {
    const TPoint p = CellPoint(c, r);
    desktop.Click(100 + p.X, 100 + p.Y, mbLeft, modifiers);
    Pump();
  }
  // Shift and Ctrl are held down around the key and released in reverse order, so that the
  // desktop's key state agrees with the modifiers passed.
  void Key(uint16_t vk, uint32_t modifiers = 0) {
    if (modifiers & imShift) desktop.KeyDown(VK_SHIFT);
    if (modifiers & imControl) desktop.KeyDown(VK_CONTROL);
    desktop.Key(vk, modifiers);
    if (modifiers & imControl) desktop.KeyUp(VK_CONTROL);
    if (modifiers & imShift) desktop.KeyUp(VK_SHIFT);
    Pump();
  }
  // Pumps first, so that painting still due is done before the pixel is taken.
  uint32_t At(int32_t x, int32_t y) {
    Pump();
    return desktop.Screenshot(0xFF000000, Bounds(100 + x, 100 + y, 1, 1)).Pixel(0, 0);
  }
};

// As the classic dialect writes a grid: the cells are not stored, the sizes
// that differ from the defaults are.
constexpr const char* kClassicGrid = R"(object F: TForm
  Left = 0
  Top = 0
  Caption = 'Grid'
  ClientHeight = 200
  ClientWidth = 300
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object G: TStringGrid
    Left = 8
    Top = 8
    Width = 280
    Height = 180
    ColCount = 3
    DefaultColWidth = 50
    DefaultRowHeight = 18
    FixedColor = clInfoBk
    FixedCols = 0
    RowCount = 4
    FixedRows = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing, goTabs, goRowSelect, goFixedColClick]
    ScrollBars = ssVertical
    TabOrder = 0
    ColWidths = (
      50
      120
      50)
    RowHeights = (
      18
      18
      30
      18)
  end
end
)";

TEST_F(StringGridTest, AClassicGridReadsItsShapeAndWritesBackTheSameBytes) {
  std::unique_ptr<TForm> f = Read(kClassicGrid);
  ASSERT_TRUE(f);
  // The comparison also fixes what is stored: both size lists appear in full, though one entry in
  // each differs from its default.
  EXPECT_EQ(Write(f.get()), kClassicGrid);
  // The way through binary and back must give the same text, so a property lost in one of the two
  // formats shows here.
  const std::string binary = Write(f.get(), sofBinary);
  EXPECT_EQ(Write(Read(binary).get()), kClassicGrid);
  auto* grid = dynamic_cast<TStringGrid*>(f->FindComponent("G"));
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->FixedCols(), 0);
  EXPECT_EQ(grid->FixedRows(), 2);
  EXPECT_EQ(grid->ColWidths(1), 120);
  EXPECT_EQ(grid->RowHeights(2), 30);
  EXPECT_TRUE(grid->Options().Contains(goFixedColClick));
  // The current cell starts at the first scrolling one.
  EXPECT_EQ(grid->Col(), 0);
  EXPECT_EQ(grid->Row(), 2);
  // Whole rows are selected.
  EXPECT_EQ(grid->Selection(), (TGridRect{0, 2, 2, 2}));
}

TEST_F(StringGridTest, TheOtherDialectsCellsAndOptionsAreReadAndWrittenBack) {
  // The Cells list starts with the number of cells, 3, followed by column, row and text of each:
  // 'Name' at (0, 0), 'Value' at (1, 0) and the last text at (1, 2). A cell that is not listed
  // reads as empty.
  const std::string block =
      "  object G: TStringGrid\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 200\n"
      "    Height = 100\n"
      "    ColCount = 2\n"
      "    RowCount = 3\n"
      "    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect]\n"
      "    TabOrder = 0\n"
      "    Cells = (\n"
      "      3\n"
      "      0\n"
      "      0\n"
      "      'Name'\n"
      "      1\n"
      "      0\n"
      "      'Value'\n"
      "      1\n"
      "      2\n"
      "      #233't'#233)\n"
      "  end\n";
  const std::string grid = "object F: TForm\n" + block + "end\n";
  std::unique_ptr<TForm> f = Read(grid);
  ASSERT_TRUE(f);
  auto* g = dynamic_cast<TStringGrid*>(f->FindComponent("G"));
  EXPECT_EQ(g->Cells(0, 0), "Name");
  // Character 233 is an e with an acute accent, which the grid holds as the UTF-8 bytes C3 A9.
  EXPECT_EQ(g->Cells(1, 2), "\xC3\xA9t\xC3\xA9");  // the writer's escapes, read
  EXPECT_EQ(g->Cells(1, 1), "");
  // Options equal to the default are kept because the file had them.
  const std::string written = Write(f.get());
  // The form's own lines may differ from the short text read, so the grid's block is searched for.
  // The second writing has to match the first in full.
  EXPECT_NE(written.find(block), std::string::npos) << written;
  EXPECT_EQ(Write(Read(written).get()), written);
  // A grid made here stores no cells and no default options.
  TStringGrid* mine = Grid();
  mine->SetName("Mine");
  form->SetName("Form1");
  // A filled cell makes the missing Cells line a decision of the writer and not the result of an
  // empty grid.
  mine->SetCells(1, 1, "x");
  const std::string text = Write(form.get());
  EXPECT_EQ(text.find("Cells"), std::string::npos) << text;
  EXPECT_EQ(text.find("Options"), std::string::npos) << text;
}

std::string GridWith(const std::string& lines) {
  return "object F: TForm\n  object G: TStringGrid\n" + lines + "  end\nend\n";
}

struct BadCase {
  const char* Lines;
  const char* Message;
};

const BadCase kBad[] = {
    {"    ColCount = 2\n    FixedCols = 2\n",
     "Fixed column count must be less than column count (line 4)"},
    {"    RowCount = 3\n    FixedRows = 3\n",
     "Fixed row count must be less than row count (line 4)"},
    {"    ColCount = 2\n    ColWidths = (\n      10\n      20\n      30)\n",
     "3 column widths given for 2 lines (line 4)"},
    {"    RowHeights = (\n      10\n      -4\n      10\n      10\n      10)\n",
     "Invalid row height -4 (line 3)"},
    {"    Cells = (\n      1\n      9\n      0\n      'far')\n", "Cell 9, 0 is outside the grid"},
    {"    Cells = (\n      2\n      0\n      0\n      'one')\n",
     "The number of cells does not match the cells"},
    {"    Options = [goEditing, goFlying]\n", "line 3"},
};

TEST_F(StringGridTest, BadShapesAreReadErrorsWithTheirPlace) {
  for (const BadCase& c : kBad) {
    SCOPED_TRACE(c.Lines);
    try {
      Read(GridWith(c.Lines));
      ADD_FAILURE() << "read without an error";
    } catch (const EReadError& e) {
      const std::string m = e.Message();
      EXPECT_NE(m.find(c.Message), std::string::npos) << m;
      // The path from the form to the grid tells which object was at fault.
      EXPECT_NE(m.find("F.G"), std::string::npos) << m;
    }
  }
}

TEST_F(StringGridTest, ClicksSelectCellsAskingOnSelectCellAndShiftExtends) {
  TStringGrid* grid = Grid();
  std::vector<std::string> asked;
  // The answer goes back through the reference: false keeps the current cell where it was. Here
  // (4, 4) is refused.
  grid->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
    asked.push_back(std::to_string(c) + "," + std::to_string(r));
    can = !(c == 4 && r == 4);
  };
  ClickCell(2, 3);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 3);
  ClickCell(0, 0);  // a fixed cell is not selected
  EXPECT_EQ(grid->Col(), 2);
  // The selection runs from the anchor (2, 3) to the clicked (3, 2) and is put in order as left,
  // top, right, bottom: 2, 2, 3, 3.
  ClickCell(3, 2, imShift);
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 3, 3}));
  EXPECT_EQ(grid->Col(), 3);
  ClickCell(4, 4);  // refused
  EXPECT_EQ(grid->Col(), 3);
  // The click on (0, 0) is missing from the list, so a fixed cell is turned away before the
  // handler is asked.
  EXPECT_EQ(asked, (std::vector<std::string>{"2,3", "3,2", "4,4"}));
  // A drag extends the selection too.
  const TPoint from = CellPoint(1, 1), to = CellPoint(2, 2);
  desktop.Press(100 + from.X, 100 + from.Y);
  desktop.MoveMouse(100 + to.X, 100 + to.Y);
  desktop.Release(100 + to.X, 100 + to.Y);
  Pump();
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
}

// A key and the current cell it must lead to, starting from the cell where the entry before it
// ended.
struct GridKeyCase {
  WORD Key;
  uint32_t Modifiers;
  int Col, Row;
};

TEST_F(StringGridTest, KeysMoveTheCurrentCell) {
  // Of the five lines of 25, one is the fixed row, so a page is four rows: Page Down goes from row
  // 1 to row 5.
  TStringGrid* grid = Grid(346, 4 + 5 * 25);  // four scrolling rows beside a vertical bar
  grid->SetRowCount(20);
  grid->SetOptions(grid->Options() + TGridOptions{goTabs});
  grid->SetFocus();
  // The table is one walk from (1, 1), so changing an entry shifts those after it. Ctrl+End
  // reaches (4, 19), the last of 5 columns and 20 rows. Tab in the last column goes on to the
  // first scrolling cell of the next row, (1, 2), and Shift+Tab comes back. Up in row 1 stays
  // there, because row 0 is fixed.
  const GridKeyCase keys[] = {
      {VK_RIGHT, 0, 2, 1},        {VK_DOWN, 0, 2, 2}, {VK_LEFT, 0, 1, 2},
      {VK_LEFT, 0, 1, 2},  // the fixed column is not entered
      {VK_END, 0, 4, 2},          {VK_HOME, 0, 1, 2}, {VK_END, imControl, 4, 19},
      {VK_HOME, imControl, 1, 1}, {VK_NEXT, 0, 1, 5}, {VK_PRIOR, 0, 1, 1},
      {VK_TAB, 0, 2, 1},          {VK_END, 0, 4, 1},  {VK_TAB, 0, 1, 2},
      {VK_TAB, imShift, 4, 1},    {VK_UP, 0, 4, 1},
  };
  for (const GridKeyCase& k : keys) {
    SCOPED_TRACE(::testing::Message() << k.Key << " " << k.Modifiers);
    Key(k.Key, k.Modifiers);
    EXPECT_EQ(grid->Col(), k.Col);
    EXPECT_EQ(grid->Row(), k.Row);
  }
  // Shift and an arrow extend the selection.
  Key(VK_DOWN, imShift);
  Key(VK_LEFT, imShift);
  EXPECT_EQ(grid->Selection(), (TGridRect{3, 1, 4, 2}));
  // Going far down scrolls the rows.
  Key(VK_END, imControl);
  // The last row stands at the bottom of the view: with four scrolling rows visible, the top one
  // is 19 - 4 + 1 = 16. A cell scrolled out of view has an empty rectangle.
  EXPECT_EQ(grid->TopRow(), 19 - grid->VisibleRowCount() + 1);
  EXPECT_FALSE(grid->CellRect(4, 19).IsEmpty());
  EXPECT_TRUE(grid->CellRect(4, 1).IsEmpty());
}

TEST_F(StringGridTest, TheLargestGridGoesToItsLastCellAndBack) {
  TStringGrid* grid = Grid();
  grid->SetRowCount(TStringGrid::kMaxGridLines + 5);  // cut to the largest
  EXPECT_EQ(grid->RowCount(), TStringGrid::kMaxGridLines);
  grid->SetFocus();
  Key(VK_END, imControl);
  EXPECT_EQ(grid->Row(), TStringGrid::kMaxGridLines - 1);
  EXPECT_EQ(grid->TopRow(), grid->RowCount() - grid->VisibleRowCount());
  Key(VK_HOME, imControl);
  // Row 0 is fixed, so the scrolling part starts at row 1 again.
  EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(StringGridTest, EditingOpensAnEditorThatKeepsOrTakesBackWhatWasTyped) {
  TStringGrid* grid = Grid();
  grid->SetCells(1, 1, "old");
  std::vector<std::string> set;
  grid->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
    set.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
  };
  grid->SetFocus();
  desktop.Type("x");  // without goEditing a character does nothing
  Pump();
  EXPECT_FALSE(grid->EditorMode());
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  // The first character opens the editor and takes the place of "old"; those typed after it are
  // added, which gives "new".
  desktop.Type("ne");
  Pump();
  ASSERT_TRUE(grid->EditorMode());
  desktop.Type("w");
  Key(VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cells(1, 1), "new");
  // Closing the editor hands the focus back to the grid, so the F2 below reaches it.
  EXPECT_TRUE(grid->Focused());
  // F2 edits what is there; Escape takes it back.
  Key(VK_F1 + 1);  // F2
  ASSERT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->InplaceEditor()->Text(), "new");
  desktop.Type("zzz");
  Key(VK_ESCAPE);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cells(1, 1), "new");
  // An arrow in the editor keeps the text and moves on.
  Key(VK_RETURN);
  desktop.Type("down");
  Pump();
  Key(VK_DOWN);
  EXPECT_EQ(grid->Cells(1, 1), "down");
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_FALSE(grid->EditorMode());
  // A click on the current cell edits it; the editor lies over the cell.
  ClickCell(1, 2);
  ASSERT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->InplaceEditor()->Left(), grid->CellRect(1, 2).Left);
  EXPECT_EQ(grid->InplaceEditor()->Width(), 64);
  ClickCell(3, 3);  // elsewhere: the text stays, the editor goes
  EXPECT_FALSE(grid->EditorMode());
  // One entry for each text that was kept. The text taken back by Escape and the editor closed
  // unchanged at (1, 2) add none.
  EXPECT_EQ(set, (std::vector<std::string>{"1,1=new", "1,1=down"}));
}

TEST_F(StringGridTest, CellsArePaintedAndOwnerDrawnAsDefaultDrawingSays) {
  TStringGrid* grid = Grid();
  grid->SetCol(2);
  grid->SetRow(2);
  const TPoint fixed = CellPoint(0, 1), current = CellPoint(2, 2), other = CellPoint(3, 3);
  // Column 0 covers x = 12 to 75 in the form, so its line is at 76.
  const int32_t lineX = 10 + 2 + 64;  // right of column 0
  struct {
    const char* What;
    int32_t X, Y;
    TColor Color;
  } pixels[] = {
      {"a fixed cell", fixed.X, fixed.Y + 8, clBtnFace},
      {"a fixed cell's raised edge", 10 + 2, fixed.Y, clBtnHighlight},
      {"the selected cell while the grid is not focused", current.X, current.Y + 8, clHighlight},
      {"another cell", other.X, other.Y + 8, clWindow},
      {"a line", lineX, other.Y, clBtnShadow},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(p.What);
    EXPECT_EQ(At(p.X, p.Y), Argb(p.Color));
  }
  // Focused, the current cell shows its focus mark instead.
  grid->SetFocus();
  // The same point was clHighlight while the grid had no focus.
  EXPECT_EQ(At(current.X, current.Y + 8), Argb(clWindow));
  // The handler draws over the grid's own drawing, or alone.
  std::vector<std::string> drawn;
  grid->OnDrawCell = [&](TObject*, int c, int r, TRect rect, TGridDrawState state) {
    if (c == 3 && r == 3) {
      grid->Canvas()->Brush()->SetColor(clLime);
      grid->Canvas()->FillRect(Rect(rect.Left, rect.Top, rect.Left + 10, rect.Bottom));
    }
    if (r == 2 && c == 2)
      drawn.push_back(std::string(state.Contains(gdFocused) ? "focused" : "") +
                      (state.Contains(gdSelected) ? " selected" : ""));
    if (r == 0 && c == 2) drawn.push_back(state.Contains(gdFixed) ? "fixed" : "?");
  };
  grid->SetCells(3, 3, "text");
  // Column 3 starts at 10 + 2 + 195 = 207. The handler's band covers its first ten pixels, so left
  // + 2 lies in the band and left + 40 shows the grid's own drawing.
  const int32_t left = 10 + 2 + 65 * 3;
  EXPECT_EQ(At(left + 2, other.Y), Argb(clLime));
  EXPECT_EQ(At(left + 40, other.Y + 8), Argb(clWindow));
  // Each cell appears once, so the new handler and the new text led to one painting, with the
  // fixed row drawn before row 2.
  EXPECT_EQ(drawn, (std::vector<std::string>{"fixed", "focused selected"}));
  grid->SetDefaultDrawing(false);
  // Nothing but the handler paints the cells now: not even a fixed cell's face.
  EXPECT_EQ(At(fixed.X, fixed.Y + 8), Argb(clWindow));
  EXPECT_EQ(At(left + 2, other.Y), Argb(clLime));
}

TEST_F(StringGridTest, ColumnsAndRowsAreStringListsOfTheCells) {
  TStringGrid* grid = Grid();
  // The list gives access to the grid's own cells: setting its text fills (1, 0), (1, 1) and (1,
  // 2), and the list of row 2 sees the "c" at once.
  grid->Cols(1)->SetText("a\nb\nc");
  EXPECT_EQ(grid->Cells(1, 0), "a");
  EXPECT_EQ(grid->Cells(1, 2), "c");
  EXPECT_EQ(grid->Rows(2)->Strings(1), "c");
  EXPECT_EQ(grid->Rows(2)->Count(), 5);
  // Line i of column 1 goes to column i of row 4, which gives "a", "b", "c" from the left. Cell
  // (1, 4) belongs to both lists, so it is read and written in the same call.
  grid->Rows(4)->Assign(grid->Cols(1));
  EXPECT_EQ(grid->Cells(0, 4), "a");
  EXPECT_EQ(grid->Cells(2, 4), "c");
  EXPECT_EQ(grid->Cells(1, 4), "b");
  // Five lines do not hold six.
  EXPECT_THROW(grid->Cols(0)->SetText("1\n2\n3\n4\n5\n6"), EInvalidGridOperation);
  // The columns run from 0 to 4, so 5 is the first index beyond them.
  EXPECT_THROW(grid->Cells(5, 0), EInvalidGridOperation);
  EXPECT_THROW(grid->Cols(-1), EInvalidGridOperation);
  // Fewer columns drop the cells beyond.
  grid->SetColCount(2);
  grid->SetColCount(5);
  EXPECT_EQ(grid->Cells(2, 4), "");
  EXPECT_EQ(grid->Cells(1, 4), "b");
}

TEST_F(StringGridTest, TheWheelAndTheBarsScrollTheCellsButNotTheHeaders) {
  TStringGrid* grid = Grid(200, 4 + 5 * 25);
  grid->SetRowCount(30);
  grid->SetColCount(10);
  Pump();
  // One notch of -120 moves the view down three rows, from top row 1 to 4.
  desktop.Wheel(100 + 50, 100 + 50, -120);
  Pump();
  EXPECT_EQ(grid->TopRow(), 4);
  EXPECT_EQ(grid->CellRect(1, 4).Top, 2 + 25);  // right below the fixed row
  EXPECT_EQ(grid->CellRect(0, 4).Left, 2);      // the fixed column stays
  // A click on the horizontal bar's trough right of the thumb pages on.
  const int32_t barY = 10 + grid->Height() - 2 - 8;
  desktop.Click(100 + 10 + 200 - 2 - 16 - 4, 100 + barY);
  Pump();
  EXPECT_GT(grid->LeftCol(), 1);
  EXPECT_EQ(grid->CellRect(0, 0).Left, 2);
  // The view now starts beyond column 1, so its cells have no rectangle, while the fixed column
  // keeps its place.
  EXPECT_TRUE(grid->CellRect(1, 4).IsEmpty());
}

}  // namespace
}  // namespace vitrel::testing
