/*
 * Implements a scrolling grid of text cells with fixed leading rows and columns, a cell range
 * selection and one in-place editor that is reused for whichever cell is current. Changes of shape
 * end in CellsResized, which pulls the current cell, the anchor and the scroll position back into
 * range. Mouse and keyboard moves go through MoveTo, which asks OnSelectCell, closes the editor
 * and scrolls. The editor's text belongs to the cell at FCol, FRow, so it has to be closed before
 * either of them changes. Painting, hit testing and CellRect walk the lines alike: the fixed ones
 * first, then on from FLeftCol or FTopRow.
 */
#include "platform/controls/StringGrid.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/GridStrings.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/controls/ScrollBarLook.h"
#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"
#include "platform/controls/ScrollBarTracking.h"

namespace vitrel {

const TEnumType GridOptionType{"TGridOption",
                               {"goFixedVertLine",
                                "goFixedHorzLine",
                                "goVertLine",
                                "goHorzLine",
                                "goRangeSelect",
                                "goDrawFocusSelected",
                                "goRowSizing",
                                "goColSizing",
                                "goRowMoving",
                                "goColMoving",
                                "goEditing",
                                "goAutoAddRows",
                                "goTabs",
                                "goRowSelect",
                                "goAlwaysShowEditor",
                                "goThumbTracking",
                                "goFixedColClick",
                                "goFixedRowClick",
                                "goFixedHotTrack",
                                "goColSpanning",
                                "goRelaxedRowSelect",
                                "goDblClickAutoSize",
                                "goSmoothScroll",
                                "goFixedRowNumbering",
                                "goScrollKeepVisible",
                                "goHeaderHotTracking",
                                "goHeaderPushedLook",
                                "goSelectionActive",
                                "goFixedColSizing",
                                "goDontScrollPartCell",
                                "goCellHints",
                                "goTruncCellHints",
                                "goCellEllipsis",
                                "goAutoAddRowsSkipContentCheck",
                                "goRowHighlight"}};

namespace {

// A column width or row height a form file or a program may give.
constexpr int32_t kMaxCellSize = 1 << 16;
constexpr WORD kF2 = VK_F1 + 1;  // the function keys are consecutive

// Marked noreturn, so a caller can index a vector straight after a failed range check has called
// this.
[[noreturn]] void OutOfRange() {
  throw EInvalidGridOperation("Grid index out of range");
}

}  // namespace

// The two vectors are sized from the count and default size members, so those must be declared,
// and so initialized, ahead of the vectors. SetBounds comes in the body because it runs
// CellsResized, which already reads both vectors.
TStringGrid::TStringGrid(TComponent* AOwner)
    : TWinControl(AOwner),
      FColWidths(size_t(FColCount), FDefaultColWidth),
      FRowHeights(size_t(FRowCount), FDefaultRowHeight) {
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents});
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 320, 120);
}

TStringGrid::~TStringGrid() {
  // The editor goes while the grid is whole: leaving it would write its text.
  TInplaceEdit* editor = FEditor;
  // With FEditor null, EditorMode() is false, so a HideEditor call that arrives while the editor
  // is being deleted returns at once.
  FEditor = nullptr;
  delete editor;
}

void TStringGrid::Publish(TPublisher<TStringGrid>& p) {
  PublishLayout(p);
  p.Enum("BorderStyle", &TStringGrid::BorderStyle, &TStringGrid::SetBorderStyle, BorderStyleType,
         bsSingle);
  PublishColor(p, clWindow);
  // ColCount is published ahead of FixedCols because SetFixedCols throws when the fixed count is
  // not below the column count.
  p.Int("ColCount", &TStringGrid::ColCount, &TStringGrid::SetColCount, 5)
      .Int("DefaultColWidth", &TStringGrid::DefaultColWidth, &TStringGrid::SetDefaultColWidth, 64)
      .Int("DefaultRowHeight", &TStringGrid::DefaultRowHeight, &TStringGrid::SetDefaultRowHeight,
           24)
      .Bool("DefaultDrawing", &TStringGrid::DefaultDrawing, &TStringGrid::SetDefaultDrawing, true);
  PublishEnabled(p);
  p.Int("FixedColor", &TStringGrid::FixedColor, &TStringGrid::SetFixedColor, clBtnFace)
      .Type("TColor")
      .Idents(ColorToIdent, IdentToColor)
      // The row count sits between the fixed counts, so that a form file
      // sets the rows before the fixed rows among them.
      .Int("FixedCols", &TStringGrid::FixedCols, &TStringGrid::SetFixedCols, 1)
      .Int("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount, 5)
      .Int("FixedRows", &TStringGrid::FixedRows, &TStringGrid::SetFixedRows, 1);
  PublishFont(p);
  p.Int("GridLineWidth", &TStringGrid::GridLineWidth, &TStringGrid::SetGridLineWidth, 1)
      .Set("Options", &TStringGrid::Options, &TStringGrid::SetOptions, GridOptionType,
           "TGridOptions")
      .Stored(&TStringGrid::IsOptionsStored);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Enum("ScrollBars", &TStringGrid::ScrollBars, &TStringGrid::SetScrollBars, ScrollStyleType,
         ssBoth);
  PublishTabs(p, true);
  PublishVisible(p);
  PublishClickEvents(p);
  p.Event("OnDrawCell", &TStringGrid::OnDrawCell).Type("TDrawCellEvent");
  PublishKeyEvents(p);
  PublishMouseEvents(p);
  p.Event("OnSelectCell", &TStringGrid::OnSelectCell)
      .Type("TSelectCellEvent")
      .Event("OnSetEditText", &TStringGrid::OnSetEditText)
      .Type("TSetEditEvent");
}

// A set that came from a form file is written back even when it equals the default; FOptionsRead
// remembers that it was read.
bool TStringGrid::IsOptionsStored() const {
  return FOptionsRead || FOptions != kDefaultGridOptions;
}

void TStringGrid::SetOptions(TGridOptions Value) {
  // Noted before the equality test, since a form file may give the very value the grid already
  // has.
  if (ComponentState().Contains(csReading)) FOptionsRead = true;
  if (FOptions == Value) return;
  FOptions = Value;
  // Without goEditing no editor may stay open; its text is still written to the cell.
  if (!FOptions.Contains(goEditing)) HideEditor(true);
  Invalidate();
}

// Shape

void TStringGrid::CellsResized() {
  // Each clamp needs its lower bound not above its upper one, so the fixed counts must already be
  // below the line counts here. The setters see to that before they call.
  FCol = std::clamp(FCol, FFixedCols, FColCount - 1);
  FRow = std::clamp(FRow, FFixedRows, FRowCount - 1);
  FAnchorCol = std::clamp(FAnchorCol, FFixedCols, FColCount - 1);
  FAnchorRow = std::clamp(FAnchorRow, FFixedRows, FRowCount - 1);
  // The last useful first column depends on sizes, bounds and bars, so it is worked out afresh.
  // After the grid grows wider, a view scrolled to the far end moves back to fill the room.
  FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(FFixedCols, LastLeftCol()));
  FTopRow = std::clamp(FTopRow, FFixedRows, std::max(FFixedRows, LastTopRow()));
  if (EditorMode()) PlaceEditor();
  Invalidate();
}

void TStringGrid::SetColCount(int Value) {
  Value = std::clamp(Value, 1, kMaxGridLines);
  if (Value == FColCount) return;
  // The editor closes while its cell still exists; after the shrink, writing its text could fail
  // the range check in SetCells.
  HideEditor(true);
  FColCount = Value;
  FColWidths.resize(size_t(Value), FDefaultColWidth);
  // The key is column, then row, so the first part decides here and the second part in
  // SetRowCount. Only the map entries go; the objects themselves are not deleted.
  std::erase_if(FCells, [&](const auto& c) { return c.first.first >= Value; });
  std::erase_if(FObjects, [&](const auto& c) { return c.first.first >= Value; });
  // At least one scrolling column remains: going from 5 columns with 4 fixed to 3 columns leaves 2
  // fixed, and a single column leaves none fixed.
  if (FFixedCols >= Value) FFixedCols = Value - 1;
  CellsResized();
}

void TStringGrid::SetRowCount(int Value) {
  Value = std::clamp(Value, 1, kMaxGridLines);
  if (Value == FRowCount) return;
  HideEditor(true);
  FRowCount = Value;
  FRowHeights.resize(size_t(Value), FDefaultRowHeight);
  std::erase_if(FCells, [&](const auto& c) { return c.first.second >= Value; });
  std::erase_if(FObjects, [&](const auto& c) { return c.first.second >= Value; });
  if (FFixedRows >= Value) FFixedRows = Value - 1;
  CellsResized();
}

void TStringGrid::SetFixedCols(int Value) {
  // Unlike the count setters, which clamp, a bad fixed count throws and leaves the grid as it was.
  if (Value < 0) OutOfRange();
  if (Value >= FColCount)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  if (Value == FFixedCols) return;
  FFixedCols = Value;
  // The current cell and the view start over at the first scrolling column.
  FCol = FAnchorCol = FLeftCol = Value;
  CellsResized();
}

void TStringGrid::SetFixedRows(int Value) {
  if (Value < 0) OutOfRange();
  if (Value >= FRowCount)
    throw EInvalidGridOperation("Fixed row count must be less than row count");
  if (Value == FFixedRows) return;
  FFixedRows = Value;
  FRow = FAnchorRow = FTopRow = Value;
  CellsResized();
}

void TStringGrid::SetDefaultColWidth(int32_t Value) {
  Value = std::clamp(Value, 0, kMaxCellSize);
  if (Value == FDefaultColWidth) return;
  FDefaultColWidth = Value;
  // Overwrites widths set one by one, so a caller who wants both must set the default first and
  // single columns after it.
  std::fill(FColWidths.begin(), FColWidths.end(), Value);
  CellsResized();
}

void TStringGrid::SetDefaultRowHeight(int32_t Value) {
  Value = std::clamp(Value, 0, kMaxCellSize);
  if (Value == FDefaultRowHeight) return;
  FDefaultRowHeight = Value;
  std::fill(FRowHeights.begin(), FRowHeights.end(), Value);
  CellsResized();
}

int32_t TStringGrid::ColWidths(int Index) const {
  if (Index < 0 || Index >= FColCount) OutOfRange();
  return FColWidths[size_t(Index)];
}

void TStringGrid::SetColWidths(int Index, int32_t Value) {
  if (Index < 0 || Index >= FColCount) OutOfRange();
  // Sizes from a program are clamped to 0..65536, while ReadSizes rejects a value outside that
  // range.
  Value = std::clamp(Value, 0, kMaxCellSize);
  if (FColWidths[size_t(Index)] == Value) return;
  FColWidths[size_t(Index)] = Value;
  CellsResized();
}

int32_t TStringGrid::RowHeights(int Index) const {
  if (Index < 0 || Index >= FRowCount) OutOfRange();
  return FRowHeights[size_t(Index)];
}

void TStringGrid::SetRowHeights(int Index, int32_t Value) {
  if (Index < 0 || Index >= FRowCount) OutOfRange();
  Value = std::clamp(Value, 0, kMaxCellSize);
  if (FRowHeights[size_t(Index)] == Value) return;
  FRowHeights[size_t(Index)] = Value;
  CellsResized();
}

void TStringGrid::SetGridLineWidth(int32_t Value) {
  Value = std::clamp(Value, 0, 100);
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  CellsResized();
}

void TStringGrid::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The base stores the new bounds first, because CellsResized measures with Width() and Height().
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  CellsResized();
}

// Cells

void TStringGrid::CheckCell(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) OutOfRange();
}

// The map is sparse: a cell without an entry reads as an empty string, and the text is returned as
// a copy.
std::string TStringGrid::Cells(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  const auto it = FCells.find({ACol, ARow});
  return it == FCells.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
  CheckCell(ACol, ARow);
  // Storing empty text removes the entry, so FCells holds non-empty cells only and its size is the
  // count that WriteCells writes.
  if (Value.empty())
    FCells.erase({ACol, ARow});
  else
    FCells[{ACol, ARow}] = Value;
  Invalidate();
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  const auto it = FObjects.find({ACol, ARow});
  return it == FObjects.end() ? nullptr : it->second;
}

// The grid keeps the bare pointer and never deletes the object; a null Value drops the entry.
// Unlike SetCells, this asks for no repaint.
void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  CheckCell(ACol, ARow);
  if (Value)
    FObjects[{ACol, ARow}] = Value;
  else
    FObjects.erase({ACol, ARow});
}

// The view of a column is made at the first call and kept, so later calls with the same index give
// the same pointer. The grid owns it; the caller must not delete it.
TStrings* TStringGrid::Cols(int Index) {
  if (Index < 0 || Index >= FColCount) OutOfRange();
  auto& strings = FCols[Index];
  if (!strings) strings = std::make_unique<TGridStrings>(this, true, Index);
  return strings.get();
}

TStrings* TStringGrid::Rows(int Index) {
  if (Index < 0 || Index >= FRowCount) OutOfRange();
  auto& strings = FRows[Index];
  if (!strings) strings = std::make_unique<TGridStrings>(this, false, Index);
  return strings.get();
}

// Selection

void TStringGrid::SetCol(int Value) {
  // A bad index throws here, whereas MoveTo would clamp it. OnSelectCell may still refuse the
  // move, and then the column stays as it was without an error.
  if (Value < FFixedCols || Value >= FColCount) OutOfRange();
  MoveTo(Value, FRow, false);
}

void TStringGrid::SetRow(int Value) {
  if (Value < FFixedRows || Value >= FRowCount) OutOfRange();
  MoveTo(FCol, Value, false);
}

// The anchor and the current cell may be any two opposite corners. Anchor column 3, row 4 and
// current column 1, row 2 give Left 1, Top 2, Right 3, Bottom 4. With goRowSelect the rows stay
// and the columns widen to all the scrolling ones.
TGridRect TStringGrid::Selection() const {
  TGridRect r{std::min(FAnchorCol, FCol), std::min(FAnchorRow, FRow), std::max(FAnchorCol, FCol),
              std::max(FAnchorRow, FRow)};
  if (FOptions.Contains(goRowSelect)) {
    r.Left = FFixedCols;
    r.Right = FColCount - 1;
  }
  return r;
}

void TStringGrid::SetSelection(const TGridRect& Value) {
  CheckCell(Value.Left, Value.Top);
  CheckCell(Value.Right, Value.Bottom);
  if (Value.Left < FFixedCols || Value.Top < FFixedRows) OutOfRange();
  // The current cell becomes the top left corner and the anchor the bottom right. This neither
  // asks OnSelectCell nor scrolls, as MoveTo would.
  FAnchorCol = Value.Right;
  FAnchorRow = Value.Bottom;
  FCol = Value.Left;
  FRow = Value.Top;
  Invalidate();
}

// Moves the current cell, with targets beyond the edges clamped to the nearest scrolling cell.
// Gives false only when OnSelectCell refuses, and then nothing has changed. Staying on the same
// cell asks no handler, but without Extend it still shrinks the selection to that cell.
bool TStringGrid::MoveTo(int ACol, int ARow, bool Extend) {
  ACol = std::clamp(ACol, FFixedCols, FColCount - 1);
  ARow = std::clamp(ARow, FFixedRows, FRowCount - 1);
  if (ACol != FCol || ARow != FRow) {
    bool can = true;
    OnSelectCell(this, ACol, ARow, can);
    if (!can) return false;
    // Must come before FCol and FRow change, since HideEditor writes the text to the cell they
    // name.
    HideEditor(true);
  }
  FCol = ACol;
  FRow = ARow;
  // An extending move leaves the anchor where it is, so Selection() spans from there to the new
  // cell.
  if (!Extend || !FOptions.Contains(goRangeSelect)) {
    FAnchorCol = ACol;
    FAnchorRow = ARow;
  }
  MakeVisible(ACol, ARow);
  Invalidate();
  return true;
}

// Geometry

int64_t TStringGrid::FixedWidth() const {
  // Every fixed column counts with the grid line after it, as in the walks of CellRect and
  // PaintWindow; the sums must agree.
  int64_t w = 0;
  for (int c = 0; c < FFixedCols; ++c) w += FColWidths[size_t(c)] + FGridLineWidth;
  return w;
}

int64_t TStringGrid::FixedHeight() const {
  int64_t h = 0;
  for (int r = 0; r < FFixedRows; ++r) h += FRowHeights[size_t(r)] + FGridLineWidth;
  return h;
}

namespace {

// Totals the lines from From to the end, each with its grid line. The sum is 64 bits wide because
// 32768 lines of 65536 already reach 2^31, too much for int32_t.
int64_t Sum(const std::vector<int32_t>& Sizes, int From, int32_t Line) {
  int64_t total = 0;
  for (size_t i = size_t(From); i < Sizes.size(); ++i) total += Sizes[i] + Line;
  return total;
}

// The first line from which the rest fits in Room.
int LastFirst(const std::vector<int32_t>& Sizes, int Fixed, int32_t Line, int64_t Room) {
  // Walks back from the end while the lines fit. Five columns of 64 with a line of 1, one fixed
  // and Room 200: 65, 130 and 195 fit, 260 does not, so the result is 2 and columns 2 to 4 show.
  int first = static_cast<int>(Sizes.size());
  int64_t used = 0;
  while (first > Fixed) {
    used += Sizes[size_t(first) - 1] + Line;
    if (used > Room) break;
    --first;
  }
  // When not even the last line fits, or Room is negative, first is still one past the end; the
  // last line is then the answer.
  return std::min(first, static_cast<int>(Sizes.size()) - 1);
}

}  // namespace

// Each bar takes room from the other direction, so the two depend on each other. This works out
// the need for a vertical bar itself, from the full height, rather than calling HasVertBar, which
// calls back here and would recurse without end. With no border, width 320 and five columns of 64
// plus 1, one of them fixed, the room is 255 and the rest needs 260, so the bar shows if
// FScrollBars allows it.
bool TStringGrid::HasHorzBar() const {
  if (FScrollBars != ssHorizontal && FScrollBars != ssBoth) return false;
  const int32_t b = BorderSize(FBorderStyle);
  int64_t room = Width() - 2 * b - FixedWidth();
  const bool vert = (FScrollBars == ssVertical || FScrollBars == ssBoth) &&
                    Sum(FRowHeights, FFixedRows, FGridLineWidth) > Height() - 2 * b - FixedHeight();
  if (vert) room -= kScrollBarSize;
  return Sum(FColWidths, FFixedCols, FGridLineWidth) > room;
}

bool TStringGrid::HasVertBar() const {
  if (FScrollBars != ssVertical && FScrollBars != ssBoth) return false;
  const int32_t b = BorderSize(FBorderStyle);
  int64_t room = Height() - 2 * b - FixedHeight();
  // A horizontal bar lowers the room for rows and can by itself make the vertical bar necessary.
  if (HasHorzBar()) room -= kScrollBarSize;
  return Sum(FRowHeights, FFixedRows, FGridLineWidth) > room;
}

// The area inside the border and the bars, fixed cells included. Drawing, hit testing and
// scrolling all measure from it.
TRect TStringGrid::CellsRect() const {
  const int32_t b = BorderSize(FBorderStyle);
  TRect r = Rect(b, b, Width() - b, Height() - b);
  if (HasVertBar()) r.Right -= kScrollBarSize;
  if (HasHorzBar()) r.Bottom -= kScrollBarSize;
  return r;
}

// Never below FFixedCols, which keeps the clamp in SetLeftCol valid even when the fixed columns
// fill the whole width.
int TStringGrid::LastLeftCol() const {
  return std::max(FFixedCols, LastFirst(FColWidths, FFixedCols, FGridLineWidth,
                                        CellsRect().Width() - FixedWidth()));
}

int TStringGrid::LastTopRow() const {
  return std::max(FFixedRows, LastFirst(FRowHeights, FFixedRows, FGridLineWidth,
                                        CellsRect().Height() - FixedHeight()));
}

void TStringGrid::SetLeftCol(int Value) {
  Value = std::clamp(Value, FFixedCols, LastLeftCol());
  if (Value == FLeftCol) return;
  FLeftCol = Value;
  // The open editor follows its cell, or closes with its text kept when the cell has scrolled out
  // of view.
  if (EditorMode()) PlaceEditor();
  Invalidate();
}

void TStringGrid::SetTopRow(int Value) {
  Value = std::clamp(Value, FFixedRows, LastTopRow());
  if (Value == FTopRow) return;
  FTopRow = Value;
  if (EditorMode()) PlaceEditor();
  Invalidate();
}

// Counts the scrolling columns shown whole, from FLeftCol on. A column ending exactly at the right
// edge counts, as its grid line need not fit; the result is 0 when even the first is cut off.
int TStringGrid::VisibleColCount() const {
  const TRect cells = CellsRect();
  int64_t x = cells.Left + FixedWidth();
  int n = 0;
  for (int c = FLeftCol; c < FColCount; ++c, ++n) {
    x += FColWidths[size_t(c)];
    if (x > cells.Right) break;
    x += FGridLineWidth;
  }
  return n;
}

int TStringGrid::VisibleRowCount() const {
  const TRect cells = CellsRect();
  int64_t y = cells.Top + FixedHeight();
  int n = 0;
  for (int r = FTopRow; r < FRowCount; ++r, ++n) {
    y += FRowHeights[size_t(r)];
    if (y > cells.Bottom) break;
    y += FGridLineWidth;
  }
  return n;
}

namespace {

// The first line to show so that line Index is shown whole at the end of
// Room, or Index itself when it alone is larger.
int FirstShowing(const std::vector<int32_t>& Sizes, int Fixed, int Index, int32_t Line,
                 int64_t Room) {
  // Starts at Index and takes in earlier lines as long as all of them still fit, stopping at the
  // fixed ones.
  int first = Index;
  int64_t used = Sizes[size_t(Index)] + Line;
  while (first > Fixed && used + Sizes[size_t(first) - 1] + Line <= Room) {
    --first;
    used += Sizes[size_t(first)] + Line;
  }
  return first;
}

}  // namespace

void TStringGrid::MakeVisible(int ACol, int ARow) {
  const TRect cells = CellsRect();
  // A column left of the view becomes the first one. A column past the last whole one is brought
  // in at the far edge, and the max keeps the view from moving backwards on the way. A column
  // already whole in view causes no scrolling.
  if (ACol < FLeftCol)
    SetLeftCol(ACol);
  else if (ACol >= FLeftCol + VisibleColCount())
    SetLeftCol(std::max(FLeftCol, FirstShowing(FColWidths, FFixedCols, ACol, FGridLineWidth,
                                               cells.Width() - FixedWidth())));
  if (ARow < FTopRow)
    SetTopRow(ARow);
  else if (ARow >= FTopRow + VisibleRowCount())
    SetTopRow(std::max(FTopRow, FirstShowing(FRowHeights, FFixedRows, ARow, FGridLineWidth,
                                             cells.Height() - FixedHeight())));
}

// Gives an empty rectangle for a cell that does not exist, is scrolled out before the view, or
// starts past the far edge. A cell cut by the edge gets its full size, not the visible part.
TRect TStringGrid::CellRect(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return Rect(0, 0, 0, 0);
  if ((ACol >= FFixedCols && ACol < FLeftCol) || (ARow >= FFixedRows && ARow < FTopRow))
    return Rect(0, 0, 0, 0);
  const TRect cells = CellsRect();
  int64_t x = cells.Left;
  for (int c = 0; c < ACol; ++c) {
    // Jumps over the columns scrolled away. With one fixed column, FLeftCol 3 and columns of 64
    // plus 1, column 4 adds column 0 and column 3 and starts 130 from the left edge.
    if (c == FFixedCols) c = FLeftCol;
    if (c >= ACol) break;
    x += FColWidths[size_t(c)] + FGridLineWidth;
    if (x >= cells.Right) return Rect(0, 0, 0, 0);
  }
  int64_t y = cells.Top;
  for (int r = 0; r < ARow; ++r) {
    if (r == FFixedRows) r = FTopRow;
    if (r >= ARow) break;
    y += FRowHeights[size_t(r)] + FGridLineWidth;
    if (y >= cells.Bottom) return Rect(0, 0, 0, 0);
  }
  const auto left = static_cast<int32_t>(x), top = static_cast<int32_t>(y);
  return Rect(left, top, left + FColWidths[size_t(ACol)], top + FRowHeights[size_t(ARow)]);
}

// A point on a grid line belongs to the cell before that line. Outside CellsRect, so on a border
// or bar, ACol and ARow are left untouched; inside it, past the last line, the missing index is -1
// and the result is false.
bool TStringGrid::MouseToCell(int32_t X, int32_t Y, int& ACol, int& ARow) const {
  const TRect cells = CellsRect();
  if (!cells.Contains(TPoint{X, Y})) return false;
  ACol = -1;
  int32_t x = cells.Left;
  for (int c = 0; c < FColCount && x < cells.Right; ++c) {
    if (c == FFixedCols) c = FLeftCol;
    if (c >= FColCount) break;
    const int32_t next = x + FColWidths[size_t(c)] + FGridLineWidth;
    if (X < next) {
      ACol = c;
      break;
    }
    x = next;
  }
  ARow = -1;
  int32_t y = cells.Top;
  for (int r = 0; r < FRowCount && y < cells.Bottom; ++r) {
    if (r == FFixedRows) r = FTopRow;
    if (r >= FRowCount) break;
    const int32_t next = y + FRowHeights[size_t(r)] + FGridLineWidth;
    if (Y < next) {
      ARow = r;
      break;
    }
    y = next;
  }
  return ACol >= 0 && ARow >= 0;
}

// The editor

bool TStringGrid::EditorMode() const {
  // The editor object outlives an edit, so being visible, not merely existing, means that editing
  // goes on.
  return FEditor && FEditor->Visible();
}

void TStringGrid::SetEditorMode(bool Value) {
  if (Value)
    ShowEditor(nullptr);
  else
    HideEditor(true);
}

void TStringGrid::PlaceEditor() {
  const TRect cell = CellRect(FCol, FRow);
  // An empty rectangle means the cell is out of view; an editor left there would float over other
  // cells.
  if (cell.IsEmpty()) {
    HideEditor(true);
    return;
  }
  FEditor->SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
}

// Opens the editor on the current cell. Typed, when given, replaces the cell's text in the editor;
// null loads the stored text and selects all of it. The cell itself changes only when the editor
// closes.
void TStringGrid::ShowEditor(const std::string* Typed) {
  if (!FOptions.Contains(goEditing)) return;
  // Scrolls first, because PlaceEditor closes the editor again when the cell is not in view.
  MakeVisible(FCol, FRow);
  if (!FEditor) {
    FEditor = new TInplaceEdit(this, this);
  }
  FEditor->SetFont(Font());
  FEditor->SetText(Typed ? *Typed : Cells(FCol, FRow));
  // Visible before placing: HideEditor does nothing to an invisible editor, so PlaceEditor could
  // not close it otherwise. The check after it catches the case where it did.
  FEditor->SetVisible(true);
  PlaceEditor();
  if (!EditorMode()) return;
  if (CanFocus()) FEditor->SetFocus();
  // The caret goes behind the typed text, counted in UTF-16 units: an e with an acute accent is
  // two bytes in UTF-8 but moves the caret by 1.
  if (Typed)
    FEditor->SetSelStart(static_cast<int32_t>(Utf8ToUtf16(*Typed).size()));
  else
    FEditor->SelectAll();
}

bool TStringGrid::EditorKey(WORD Key, TShiftState Shift) {
  // The grid moves on with what was typed kept.
  HideEditor(true);
  // KeyDown takes the key by reference and may zero it; that reaches only the copy here, and the
  // caller is told true in any case.
  KeyDown(Key, Shift);
  return true;
}

void TStringGrid::HideEditor(bool Keep, bool Refocus) {
  // Moving the focus or hiding the editor can lead back into this method, and the flag makes such
  // a nested call return. Without an open editor nothing happens, so callers need not test first.
  if (!EditorMode() || FHidingEditor) return;
  FHidingEditor = true;
  const std::string text = FEditor->Text();
  if (Refocus && FEditor->Focused()) SetFocus();
  FEditor->SetVisible(false);
  FHidingEditor = false;
  // Runs after the editor is hidden, so a handler that ends up in HideEditor finds nothing to
  // close. OnSetEditText is called only when the text really differs from the cell's.
  if (Keep && text != Cells(FCol, FRow)) {
    SetCells(FCol, FRow, text);
    OnSetEditText(this, FCol, FRow, text);
  }
  Invalidate();
}

// Input

TScrollBarLook TStringGrid::VertBar() const {
  // Bar positions count from 0 at the first scrolling row: FTopRow 3 with one fixed row is
  // position 2. The mouse methods add FFixedRows back.
  return TScrollBarLook{true, FTopRow - FFixedRows, VisibleRowCount(), FRowCount - FFixedRows};
}

TScrollBarLook TStringGrid::HorzBar() const {
  return TScrollBarLook{false, FLeftCol - FFixedCols, VisibleColCount(), FColCount - FFixedCols};
}

// The strip just right of the cells. It is set aside only when HasVertBar() is true, so callers
// ask that first.
TRect TStringGrid::VertBarRect() const {
  const TRect cells = CellsRect();
  return Rect(cells.Right, cells.Top, cells.Right + kScrollBarSize, cells.Bottom);
}

TRect TStringGrid::HorzBarRect() const {
  const TRect cells = CellsRect();
  return Rect(cells.Left, cells.Bottom, cells.Right, cells.Bottom + kScrollBarSize);
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    const TPoint at{X, Y};
    int c = 0, r = 0;
    int position = 0;
    // The bars are asked before the cells, and a press taken by one of them does not touch the
    // selection.
    if (HasVertBar() && FVertTracking.Press(VertBar(), VertBarRect(), at, 1, position)) {
      SetTopRow(FFixedRows + position);
    } else if (HasHorzBar() && FHorzTracking.Press(HorzBar(), HorzBarRect(), at, 1, position)) {
      SetLeftCol(FFixedCols + position);
    } else if (MouseToCell(X, Y, c, r) && c >= FFixedCols && r >= FFixedRows) {
      const bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
      // Must be worked out before MoveTo, which makes the clicked cell current and would make the
      // comparison true for any cell. A double click clears it, so that MouseUp does not open the
      // editor a second time.
      FClickedCurrent = c == FCol && r == FRow && !extend && !Shift.Contains(ssDouble);
      if (Shift.Contains(ssDouble) && FOptions.Contains(goEditing)) {
        ShowEditor(nullptr);
      } else if (MoveTo(c, r, extend)) {
        // Dragging extends the selection only after a move that OnSelectCell allowed.
        FSelecting = FOptions.Contains(goRangeSelect);
      }
    }
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TStringGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  int position = 0;
  if (HasVertBar() && FVertTracking.Move(VertBar(), VertBarRect(), TPoint{X, Y}, position))
    SetTopRow(FFixedRows + position);
  if (HasHorzBar() && FHorzTracking.Move(HorzBar(), HorzBarRect(), TPoint{X, Y}, position))
    SetLeftCol(FFixedCols + position);
  int c = 0, r = 0;
  // Acts only when the pointer reaches another cell. Over a fixed cell MoveTo clamps, so the
  // selection grows to the nearest scrolling one. Leaving the cell also means the press no longer
  // counts as a click on the current cell.
  if (FSelecting && MouseToCell(X, Y, c, r) && (c != FCol || r != FRow)) {
    FClickedCurrent = false;
    MoveTo(c, r, true);
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    FVertTracking.Release();
    FHorzTracking.Release();
    FSelecting = false;
    // A click on the cell already current starts editing it.
    if (FClickedCurrent) ShowEditor(nullptr);
    FClickedCurrent = false;
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

// Answers as for WM_GETDLGCODE, which keys the grid wants instead of dialog navigation. Tab is
// claimed under the same conditions under which KeyDown handles it.
LRESULT TStringGrid::WantKeys() {
  LRESULT result = DLGC_WANTARROWS;
  if (FOptions.Contains(goTabs) && !FOptions.Contains(goRowSelect)) result |= DLGC_WANTTAB;
  if (FOptions.Contains(goEditing)) result |= DLGC_WANTCHARS;
  return result;
}

void TStringGrid::KeyDown(WORD& Key, TShiftState Shift) {
  // The base goes first and gets Key by reference, so the switch below works on whatever it leaves
  // there.
  TWinControl::KeyDown(Key, Shift);
  const bool ctrl = Shift.Contains(ssCtrl);
  const bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
  const bool rows = FOptions.Contains(goRowSelect);
  // The cases may step past the edges, since MoveTo clamps: from row 4 of 5, a page of 3 down asks
  // for row 7 and stays on 4.
  int c = FCol, r = FRow;
  switch (Key) {
    case VK_RETURN:
    case kF2:
      if (!FOptions.Contains(goEditing)) return;
      ShowEditor(nullptr);
      Key = 0;
      return;
    case VK_UP:
      --r;
      break;
    case VK_DOWN:
      ++r;
      break;
    case VK_LEFT:
      // Key stays as it is when a key is not used; a handled key is set to 0.
      if (rows) return;
      --c;
      break;
    case VK_RIGHT:
      if (rows) return;
      ++c;
      break;
    case VK_PRIOR:
      r -= std::max(1, VisibleRowCount());
      break;
    case VK_NEXT:
      r += std::max(1, VisibleRowCount());
      break;
    case VK_HOME:
      c = FFixedCols;
      if (ctrl) r = FFixedRows;
      break;
    case VK_END:
      c = FColCount - 1;
      if (ctrl) r = FRowCount - 1;
      break;
    case VK_TAB:
      if (!FOptions.Contains(goTabs) || rows) return;
      // Along the row, on to the next (Shift: back to the previous).
      if (Shift.Contains(ssShift)) {
        // Tab wraps here itself, as clamping would stop it at the edge. With five columns, one
        // fixed, Tab on column 4 of row 2 goes to column 1 of row 3; from the last cell it returns
        // to the first scrolling one.
        if (--c < FFixedCols) {
          c = FColCount - 1;
          if (--r < FFixedRows) r = FRowCount - 1;
        }
      } else if (++c >= FColCount) {
        c = FFixedCols;
        if (++r >= FRowCount) r = FFixedRows;
      }
      MoveTo(c, r, false);
      Key = 0;
      return;
    default:
      return;
  }
  Key = 0;
  MoveTo(c, r, extend);
}

void TStringGrid::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  // Codes below the space include Backspace, Tab and Enter, which must not open the editor with a
  // control character as its text.
  if (Key < u' ' || Key == 0x7F || !FOptions.Contains(goEditing) || EditorMode()) return;
  // A character typed on the grid starts the editor with it.
  const std::string typed = Utf16ToUtf8(std::u16string(1, Key));
  Key = 0;
  ShowEditor(&typed);
}

void TStringGrid::DoEnter() {
  TWinControl::DoEnter();
  // The focused state of the current cell depends on whether the grid has the focus, so both
  // entering and leaving repaint.
  Invalidate();
}

void TStringGrid::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

void TStringGrid::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    // SetTopRow clamps, so turning the wheel at either end leaves the view there. The message is
    // answered here and does not reach the base.
    SetTopRow(FTopRow + WheelLines(Message));
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

// Painting

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
  if (FDefaultDrawing) {
    const bool fixed = State.Contains(gdFixed);
    // The focused cell keeps the plain background, so it stands out from the rest of the range,
    // unless goDrawFocusSelected or goRowSelect asks for the highlight there too.
    const bool selected = State.Contains(gdSelected) &&
                          (!State.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                           FOptions.Contains(goRowSelect));
    TColor text = Font()->Color();
    if (fixed) {
      TControlLook::Fill(FCanvas, Rect, FFixedColor);
      TControlLook::Edge(FCanvas, Rect, esRaised);
      text = clBtnText;
    } else {
      TControlLook::Fill(FCanvas, Rect, selected ? clHighlight : Color());
      if (selected) text = clHighlightText;
    }
    FCanvas->SetFont(Font());
    // The parameter Rect hides the function of that name, hence the qualified call. The text is
    // inset by 2 on both sides.
    TControlLook::Text(FCanvas, vitrel::Rect(Rect.Left + 2, Rect.Top, Rect.Right - 2, Rect.Bottom),
                       Cells(ACol, ARow), taLeftJustify, Enabled(), text);
    if (State.Contains(gdFocused) && !FOptions.Contains(goRowSelect))
      TControlLook::FocusRect(FCanvas, Rect);
  }
  // Called with default drawing on or off; when on, the handler draws over the finished cell.
  OnDrawCell(this, ACol, ARow, Rect, State);
}

void TStringGrid::PaintWindow(TCanvas* Canvas) {
  FCanvas = Canvas;
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  const TRect cells = CellsRect();
  const TGridRect selection = Selection();
  // While the editor is open no cell is drawn as focused.
  const bool focused = Focused() && !EditorMode();
  int32_t y = cells.Top;
  for (int r = 0; r < FRowCount && y < cells.Bottom; ++r) {
    // Goes from the last fixed row straight to the first one in view; the columns below do the
    // same.
    if (r == FFixedRows) r = FTopRow;
    if (r >= FRowCount) break;
    const int32_t h = FRowHeights[size_t(r)];
    int32_t x = cells.Left;
    for (int c = 0; c < FColCount && x < cells.Right; ++c) {
      if (c == FFixedCols) c = FLeftCol;
      if (c >= FColCount) break;
      const int32_t w = FColWidths[size_t(c)];
      const bool fixed = c < FFixedCols || r < FFixedRows;
      TGridDrawState state;
      if (fixed) state += gdFixed;
      if (!fixed && c >= selection.Left && c <= selection.Right && r >= selection.Top &&
          r <= selection.Bottom)
        state += gdSelected;
      if (!fixed && focused && c == FCol && r == FRow) state += gdFocused;
      const TRect cell = Rect(x, y, x + w, y + h);
      DrawCell(c, r, cell, state);
      // The strips lie outside the cell rectangle and are filled even when their option is off,
      // then in the background colour. The right one also covers the corner, so the lower one
      // stops at the cell's width.
      if (FGridLineWidth > 0) {
        const bool vert = FOptions.Contains(fixed ? goFixedVertLine : goVertLine);
        const bool horz = FOptions.Contains(fixed ? goFixedHorzLine : goHorzLine);
        const TColor back = fixed ? FFixedColor : Color();
        TControlLook::Fill(Canvas, Rect(x + w, y, x + w + FGridLineWidth, y + h + FGridLineWidth),
                           vert ? clBtnShadow : back);
        TControlLook::Fill(Canvas, Rect(x, y + h, x + w, y + h + FGridLineWidth),
                           horz ? clBtnShadow : back);
      }
      x += w + FGridLineWidth;
    }
    y += h + FGridLineWidth;
  }
  const bool vert = HasVertBar(), horz = HasHorzBar();
  if (vert) VertBar().Draw(Canvas, VertBarRect());
  if (horz) HorzBar().Draw(Canvas, HorzBarRect());
  // With both bars showing, the square where they meet belongs to neither and would keep the
  // background fill.
  if (vert && horz)
    TControlLook::Fill(Canvas,
                       Rect(cells.Right, cells.Bottom, cells.Right + kScrollBarSize,
                            cells.Bottom + kScrollBarSize),
                       clBtnFace);
  // Over cells cut at the edges.
  DrawBorder(Canvas, all, FBorderStyle);
  FCanvas = nullptr;
}

// Form files

bool TStringGrid::SizesStored(const std::vector<int32_t>& Sizes, int32_t Default) const {
  // Sizes that all equal the default need no list in the form file.
  return std::any_of(Sizes.begin(), Sizes.end(), [&](int32_t s) { return s != Default; });
}

void TStringGrid::ReadSizes(TReader& Reader, std::vector<int32_t>& Sizes, const char* What) {
  // Read into a local list and taken over only once complete and checked, so a read error leaves
  // the old sizes. The number must match the current line count, so the counts have to be set
  // before.
  std::vector<int32_t> sizes;
  Reader.ReadListBegin();
  while (!Reader.EndOfList()) {
    const int64_t v = Reader.ReadInteger();
    if (v < 0 || v > kMaxCellSize) throw EReadError(Format("Invalid %s %lld", What, (long long)v));
    sizes.push_back(static_cast<int32_t>(v));
  }
  Reader.ReadListEnd();
  if (sizes.size() != Sizes.size())
    throw EReadError(Format("%zu %ss given for %zu lines", sizes.size(), What, Sizes.size()));
  Sizes = std::move(sizes);
  CellsResized();
}

void TStringGrid::WriteSizes(TWriter& Writer, const std::vector<int32_t>& Sizes) const {
  Writer.WriteListBegin();
  for (int32_t s : Sizes) Writer.WriteInteger(s);
  Writer.WriteListEnd();
}

// The other dialect's cells: the number of cells, then column, row and text
// of each.
void TStringGrid::ReadCells(TReader& Reader) {
  std::map<std::pair<int, int>, std::string> cells;
  Reader.ReadListBegin();
  const int64_t count = Reader.ReadInteger();
  int64_t read = 0;
  for (; read < count && !Reader.EndOfList(); ++read) {
    const int64_t c = Reader.ReadInteger();
    const int64_t r = Reader.ReadInteger();
    std::string text = Reader.ReadString();
    // Checked as 64-bit values, before the narrowing to int could turn a large number into a valid
    // index.
    if (c < 0 || c >= FColCount || r < 0 || r >= FRowCount)
      throw EReadError(Format("Cell %lld, %lld is outside the grid", (long long)c, (long long)r));
    if (!text.empty()) cells[{int(c), int(r)}] = std::move(text);
  }
  // Both a list that ends early and one with something left over are errors; a negative count
  // fails here too, since read stays 0.
  if (read != count || !Reader.EndOfList())
    throw EReadError("The number of cells does not match the cells");
  Reader.ReadListEnd();
  // Replaces all cells at once without OnSetEditText calls. FCellsRead then lets DefineProperties
  // write them out again.
  FCells = std::move(cells);
  FCellsRead = true;
  Invalidate();
}

void TStringGrid::WriteCells(TWriter& Writer) const {
  Writer.WriteListBegin();
  Writer.WriteInteger(static_cast<int64_t>(FCells.size()));
  // The map's order makes the output stable: by column, then by row within it.
  for (const auto& [at, text] : FCells) {
    Writer.WriteInteger(at.first);
    Writer.WriteInteger(at.second);
    Writer.WriteString(text);
  }
  Writer.WriteListEnd();
}

void TStringGrid::DefineProperties(TFiler* Filer) {
  TWinControl::DefineProperties(Filer);
  Filer->DefineProperty(
      "ColWidths", [this](TReader& r) { ReadSizes(r, FColWidths, "column width"); },
      [this](TWriter& w) { WriteSizes(w, FColWidths); }, SizesStored(FColWidths, FDefaultColWidth));
  Filer->DefineProperty(
      "RowHeights", [this](TReader& r) { ReadSizes(r, FRowHeights, "row height"); },
      [this](TWriter& w) { WriteSizes(w, FRowHeights); },
      SizesStored(FRowHeights, FDefaultRowHeight));
  // Cells are written only if a form file gave them to this grid earlier; text set by the program
  // alone is not stored.
  Filer->DefineProperty(
      "Cells", [this](TReader& r) { ReadCells(r); }, [this](TWriter& w) { WriteCells(w); },
      FCellsRead && !FCells.empty());
}

}  // namespace vitrel
