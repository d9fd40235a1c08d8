// TStringGrid: a table of texts. The first FixedCols columns and FixedRows
// rows are headers that stay in place while the others scroll. One cell is
// current (Col, Row); Selection is the rectangle selected, the current cell
// and, with goRangeSelect, the cells Shift or a drag extends it to (whole
// rows with goRowSelect). OnSelectCell may refuse a cell. The arrows, Home,
// End (Control: the first and last cell), the page keys and, with goTabs,
// Tab move the current cell; a click selects. With goEditing, Enter, F2, a
// double click, a click on the current cell or a typed character open an
// in-place editor on the current cell: Enter keeps what was typed, Escape
// takes it back. Cells are drawn by the grid and then by OnDrawCell; without
// DefaultDrawing OnDrawCell alone draws them.
//
// Form files hold the grid's shape and options, and the column widths and
// row heights (ColWidths, RowHeights) where any differs from the default;
// the cells are kept only as the other dialect stores them (Cells).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/BorderStyle.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/controls/Memo.h"
#include "platform/controls/ScrollBarTracking.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/Strings.h"

namespace vitrel {

class TReader;
class TWriter;
class TGridStrings;

// The options of both dialects, in an order that keeps each one's own.
enum TGridOption : uint8_t {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goAutoAddRows,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking,
  goFixedColClick,
  goFixedRowClick,
  goFixedHotTrack,
  goColSpanning,
  goRelaxedRowSelect,
  goDblClickAutoSize,
  goSmoothScroll,
  goFixedRowNumbering,
  goScrollKeepVisible,
  goHeaderHotTracking,
  goHeaderPushedLook,
  goSelectionActive,
  goFixedColSizing,
  goDontScrollPartCell,
  goCellHints,
  goTruncCellHints,
  goCellEllipsis,
  goAutoAddRowsSkipContentCheck,
  goRowHighlight,
};
using TGridOptions = TSet<TGridOption>;
extern const TEnumType GridOptionType;
constexpr TGridOptions kDefaultGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                           goRangeSelect};

enum TGridDrawStateItem : uint8_t { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

struct TGridRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

class EInvalidGridOperation : public Exception {
 public:
  using Exception::Exception;
};

using TSelectCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent =
    TEvent<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSetEditEvent = TEvent<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

class TStringGrid : public TWinControl, private TInplaceEditHost {
  VITREL_CLASS(TStringGrid, TWinControl)

  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;
  static void Publish(TPublisher<TStringGrid>& p);

  // Counts of at least 1 (fixed ones follow a smaller count); at most
  // kMaxGridLines.
  static constexpr int kMaxGridLines = 1 << 20;
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  // Fewer than the counts; otherwise EInvalidGridOperation "Fixed column
  // count must be less than column count" (rows alike).
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);
  // Setting a default gives every column (row) that size.
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int32_t Value);
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t Value);
  // Raise EInvalidGridOperation "Grid index out of range" outside the grid.
  int32_t ColWidths(int Index) const;
  void SetColWidths(int Index, int32_t Value);
  int32_t RowHeights(int Index) const;
  void SetRowHeights(int Index, int32_t Value);
  int32_t GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int32_t Value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value) { Change(FDefaultDrawing, Value); }
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value) { Change(FFixedColor, Value); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value) { Change(FScrollBars, Value); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) { Change(FBorderStyle, Value); }

  // Raise EInvalidGridOperation "Grid index out of range" outside the grid.
  std::string Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const std::string& Value);
  TObject* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, TObject* Value);
  // A column's (row's) cells as lines, from the first fixed one.
  TStrings* Cols(int Index);
  void SetCols(int Index, TStrings* Value) { Cols(Index)->Assign(Value); }
  TStrings* Rows(int Index);
  void SetRows(int Index, TStrings* Value) { Rows(Index)->Assign(Value); }

  // The current cell; setting asks OnSelectCell and selects only it.
  int Col() const { return FCol; }
  void SetCol(int Value);
  int Row() const { return FRow; }
  void SetRow(int Value);
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);

  // The first scrolling column and row shown.
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int Value);
  int TopRow() const { return FTopRow; }
  void SetTopRow(int Value);
  // Scrolling columns and rows shown whole.
  int VisibleColCount() const;
  int VisibleRowCount() const;
  // A cell's rectangle in client coordinates (empty when out of view).
  TRect CellRect(int ACol, int ARow) const;
  // The cell at a client point; false outside the cells.
  bool MouseToCell(int32_t X, int32_t Y, int& ACol, int& ARow) const;

  // The in-place editor on the current cell, open or not.
  bool EditorMode() const;
  void SetEditorMode(bool Value);
  TInplaceEdit* InplaceEditor() const { return FEditor; }
  // The canvas OnDrawCell draws on, while it runs.
  TCanvas* Canvas() const { return FCanvas; }

  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;
  TSetEditEvent OnSetEditText;

  void Dispatch(TMessage& Message) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  LRESULT WantKeys() override;
  void DoEnter() override;
  void DoExit() override;
  void DefineProperties(TFiler* Filer) override;
  // Draws a cell: the grid's own look (with DefaultDrawing), then OnDrawCell.
  virtual void DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State);

 private:
  void EditorDone(bool Keep, bool Refocus) override { HideEditor(Keep, Refocus); }
  bool EditorKey(WORD Key, TShiftState Shift) override;
  bool EditorWantsTab() const override { return FOptions.Contains(goTabs); }
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  void CheckCell(int ACol, int ARow) const;
  bool IsOptionsStored() const;
  TRect CellsRect() const;
  bool HasVertBar() const;
  bool HasHorzBar() const;
  // The scroll bars as shown (positions counted from the first scrolling
  // line), and where.
  TScrollBarLook VertBar() const;
  TScrollBarLook HorzBar() const;
  TRect VertBarRect() const;
  TRect HorzBarRect() const;
  // In 64 bits: many wide fixed lines reach past 32.
  int64_t FixedWidth() const;
  int64_t FixedHeight() const;
  int LastLeftCol() const;
  int LastTopRow() const;
  // Moves the current cell as the user does: OnSelectCell first, the
  // selection from the anchor with Extend, scrolled into view.
  bool MoveTo(int ACol, int ARow, bool Extend);
  void MakeVisible(int ACol, int ARow);
  void ShowEditor(const std::string* Typed);
  // Keep: the cell takes the text. Refocus: the grid takes the focus back.
  void HideEditor(bool Keep, bool Refocus = true);
  void PlaceEditor();
  void CellsResized();
  void ReadSizes(TReader& Reader, std::vector<int32_t>& Sizes, const char* What);
  void WriteSizes(TWriter& Writer, const std::vector<int32_t>& Sizes) const;
  void ReadCells(TReader& Reader);
  void WriteCells(TWriter& Writer) const;
  bool SizesStored(const std::vector<int32_t>& Sizes, int32_t Default) const;

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int32_t FDefaultColWidth = 64;
  int32_t FDefaultRowHeight = 24;
  int32_t FGridLineWidth = 1;
  std::vector<int32_t> FColWidths;
  std::vector<int32_t> FRowHeights;
  TGridOptions FOptions = kDefaultGridOptions;
  bool FOptionsRead = false;  // written back even when they are the default
  bool FDefaultDrawing = true;
  TColor FFixedColor = clBtnFace;
  TScrollStyle FScrollBars = ssBoth;
  TBorderStyle FBorderStyle = bsSingle;
  // Cells by (column, row); empty ones are not kept.
  std::map<std::pair<int, int>, std::string> FCells;
  std::map<std::pair<int, int>, TObject*> FObjects;
  bool FCellsRead = false;  // the form file stored the cells
  std::map<int, std::unique_ptr<TGridStrings>> FCols;
  std::map<int, std::unique_ptr<TGridStrings>> FRows;
  int FCol = 1;
  int FRow = 1;
  int FAnchorCol = 1;
  int FAnchorRow = 1;
  int FLeftCol = 1;
  int FTopRow = 1;
  bool FSelecting = false;  // a drag is extending the selection
  TScrollBarTracking FVertTracking;
  TScrollBarTracking FHorzTracking;
  bool FClickedCurrent = false;
  bool FHidingEditor = false;
  TInplaceEdit* FEditor = nullptr;
  TCanvas* FCanvas = nullptr;
};

}  // namespace vitrel
