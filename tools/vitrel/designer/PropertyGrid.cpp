/*
 * Shows the properties or events of the designed selection as rows of name and value, and lets the
 * user edit them in place, from a drop-down list or in a dialog. Rebuild asks the design registry
 * for property editors, and AddRows turns them into rows, going down into the expanded ones. Mouse
 * and keys work on the selected row, and Commit or PickFromDropDown hands the new text to its
 * editor. Such calls run through Guarded, which reports what they raise and puts off a rebuild
 * until they return, since a rebuild destroys the editors. Rows are known by path across rebuilds,
 * because their indexes change.
 */
#include "designer/PropertyGrid.h"

#include <algorithm>

#include "platform/controls/CustomForm.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBarLook.h"
#include "platform/design/DesignRegistry.h"
#include "platform/design/PropertyDrawing.h"
#include "platform/design/StandardProperties.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Unicode.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::tool {

namespace {

// Pixels per nesting level, and also the width of the strip that holds the plus or minus sign.
constexpr int32_t Indent = 10;

}  // namespace

TPropertyGrid::TPropertyGrid(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents});
  SetTabStop(true);
  SetColor(clWindow);
}

TPropertyGrid::~TPropertyGrid() = default;

// Setting the same designer again serves as a refresh that keeps selection and expansion. Another
// designer starts afresh, and text still being typed is dropped, not committed.
void TPropertyGrid::SetDesigner(IDesigner* Value) {
  if (Value == FDesigner.get()) {
    Rebuild();
    return;
  }
  CloseDropDown();
  FEditing = false;
  FDesigner = TDesignerRef(Value);
  FExpanded.clear();
  FSelected = -1;
  FTopRow = 0;
  Rebuild();
}

// The lists compare by pointer and order, so passing the same objects again does not refresh their
// values; Rebuild does that. FSelected is reset first, or Rebuild would carry the old path over to
// the new objects.
void TPropertyGrid::SetObjects(const std::vector<TPersistent*>& Objects) {
  if (Objects == FObjects) return;
  FObjects = Objects;
  FSelected = -1;
  FTopRow = 0;
  Rebuild();
}

void TPropertyGrid::SetShowEvents(bool Value) {
  if (FShowEvents == Value) return;
  FShowEvents = Value;
  FSelected = -1;
  FTopRow = 0;
  Rebuild();
}

// Adds one row and, when its path is in FExpanded, its sub properties right below it, depth first.
// A sub property Size of an expanded Font gets the path "Font.Size" and level 1.
void TPropertyGrid::AddRows(std::unique_ptr<TPropertyEditor> Editor, const std::string& Parent,
                            int Level) {
  TRow row;
  row.Path = Parent.empty() ? Editor->GetName() : Parent + "." + Editor->GetName();
  row.Level = Level;
  row.Expandable = Editor->GetAttributes().Contains(paSubProperties);
  row.Expanded = row.Expandable && FExpanded.count(row.Path) > 0;
  row.Editor = std::move(Editor);
  // Taken before the row is moved away. The recursion grows FRows and may move its rows, so a
  // reference to the row would not last, while the editor itself stays where it is on the heap.
  TPropertyEditor* editor = row.Editor.get();
  const std::string path = row.Path;
  const bool expanded = row.Expanded;
  FRows.push_back(std::move(row));
  if (expanded)
    editor->GetProperties(
        [&](std::unique_ptr<TPropertyEditor> sub) { AddRows(std::move(sub), path, Level + 1); });
}

// Drops the rows without asking the registry for new ones. With Objects true the explicit object
// list goes too, so a later Rebuild falls back to the designer's own selection.
void TPropertyGrid::Clear(bool Objects) {
  if (Objects) FObjects.clear();
  CloseDropDown();
  FEditing = false;
  if (FBusy) {
    // The running editor still uses its row; it goes once it returns.
    FRebuildPending = true;
    return;
  }
  FRows.clear();
  Invalidate();
}

// Makes the rows anew, closing the list and dropping an unfinished edit. While an editor is
// running it only leaves a note for Guarded, which calls it again later.
void TPropertyGrid::Rebuild() {
  if (FBusy) {
    FRebuildPending = true;
    return;
  }
  // The path is copied before the rows go; the selection is found again by it, or becomes -1 when
  // that row no longer exists.
  const std::string selected = FSelected >= 0 && FSelected < RowCount() ? RowPath(FSelected) : "";
  CloseDropDown();
  FEditing = false;
  FRows.clear();
  if (FDesigner) {
    TDesignerSelections selection;
    // Objects set by SetObjects come first, then the designer's selection, then the root when
    // nothing is selected.
    if (FObjects.empty()) {
      FDesigner->GetSelections(selection);
      if (selection.Count() == 0 && FDesigner->GetRoot()) selection.Add(FDesigner->GetRoot());
    }
    for (TPersistent* p : FObjects) selection.Add(p);
    Guarded([&] {
      DesignRegistry().GetComponentProperties(
          selection, FDesigner.get(), [&](std::unique_ptr<TPropertyEditor> editor) {
            // Only top-level editors are sorted into events and properties; sub properties follow
            // their parent whatever they are.
            const bool event = dynamic_cast<TMethodProperty*>(editor.get()) != nullptr;
            if (event == FShowEvents) AddRows(std::move(editor), "", 0);
          });
    });
  }
  FSelected = selected.empty() ? -1 : RowOf(selected);
  // The new rows may be fewer, so the top row is clamped again: with 10 rows visible, top row 25
  // becomes 2 when only 12 rows are left.
  SetTopRow(FTopRow);
  if (FSelected >= 0) ScrollTo(FSelected);
  Invalidate();
}

int TPropertyGrid::RowOf(const std::string& Path) const {
  for (int i = 0; i < RowCount(); ++i)
    if (SameText(FRows[static_cast<size_t>(i)].Path, Path)) return i;
  return -1;
}

// Null for a row out of range, so callers may pass FSelected or FDropDownRow while they are -1.
TPropertyEditor* TPropertyGrid::RowEditor(int Row) const {
  return Row >= 0 && Row < RowCount() ? FRows[static_cast<size_t>(Row)].Editor.get() : nullptr;
}

// Unlike RowEditor this throws on a row out of range, so check the index first.
const std::string& TPropertyGrid::RowPath(int Row) const {
  return FRows.at(static_cast<size_t>(Row)).Path;
}

bool TPropertyGrid::Expanded(int Row) const {
  return Row >= 0 && Row < RowCount() && FRows[static_cast<size_t>(Row)].Expanded;
}

// Counts whole rows only, and at least one, so that paging and scrolling still move in a very low
// window.
int TPropertyGrid::VisibleRows() const {
  return std::max(1, ClientHeight() / RowHeight);
}

TScrollBarLook TPropertyGrid::Bar() const {
  return {true, FTopRow, VisibleRows(), RowCount()};
}

// Empty when the rows all fit; RowsWidth then gives the rows the full width, and no mouse press
// counts as on the bar.
TRect TPropertyGrid::ScrollBarRect() const {
  if (RowCount() <= VisibleRows()) return {};
  return Rect(ClientWidth() - kScrollBarSize, 0, ClientWidth(), ClientHeight());
}

int32_t TPropertyGrid::RowsWidth() const {
  return ClientWidth() - ScrollBarRect().Width();
}

// A new height changes how many rows fit, so the top row has to be clamped again.
void TPropertyGrid::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  SetTopRow(FTopRow);
}

void TPropertyGrid::SetTopRow(int Top) {
  // With 30 rows and 10 visible the top row ranges from 0 to 20; when the rows all fit it is 0.
  const int top = std::clamp(Top, 0, std::max(0, RowCount() - VisibleRows()));
  if (top == FTopRow) return;
  FTopRow = top;
  // A list dropped down from a row belongs to where the row was.
  CloseDropDown();
  Invalidate();
}

TRect TPropertyGrid::NameRect(int Row) const {
  const int32_t top = (Row - FTopRow) * RowHeight;
  return Rect(0, top, RowsWidth() / 2, top + RowHeight);
}

// Starts one pixel right of the name column; PaintWindow draws the dividing line in that gap.
TRect TPropertyGrid::ValueRect(int Row) const {
  const int32_t top = (Row - FTopRow) * RowHeight;
  return Rect(RowsWidth() / 2 + 1, top, RowsWidth(), top + RowHeight);
}

TRect TPropertyGrid::ButtonRect(int Row) const {
  const TRect v = ValueRect(Row);
  return Rect(v.Right - ButtonWidth, v.Top, v.Right, v.Bottom);
}

// Runs code of a property editor and returns false when it raised. FBusy counts nested calls, and
// only the outermost one runs a rebuild asked for meanwhile. That rebuild happens before this
// returns, so an editor pointer or row reference taken earlier may be dead afterwards; fetch it
// again by row.
bool TPropertyGrid::Guarded(const std::function<void()>& Action) {
  bool ok = false;
  ++FBusy;
  try {
    Action();
    ok = true;
  } catch (const Exception& e) {
    // FBusy is still raised here, so a Rebuild called by the error handler is put off as well.
    if (OnError) OnError(e.Message());
  } catch (const std::exception& e) {
    if (OnError) OnError(e.what());
  }
  if (--FBusy == 0 && FRebuildPending) {
    FRebuildPending = false;
    Rebuild();
  }
  return ok;
}

// Scrolls no further than needed: with 10 rows visible from row 0, row 15 makes row 6 the top one,
// leaving 15 at the bottom.
void TPropertyGrid::ScrollTo(int Row) {
  const int visible = VisibleRows();
  if (Row < FTopRow) SetTopRow(Row);
  if (Row >= FTopRow + visible) SetTopRow(Row - visible + 1);
}

void TPropertyGrid::Select(int Row) {
  if (Row < 0 || Row >= RowCount()) return;
  // Moving to another row commits the edit first. If the editor refuses the text, the selection
  // stays, so callers compare FSelected with the row they asked for.
  if (FEditing && Row != FSelected && !Commit()) return;
  if (Row != FSelected) CloseDropDown();
  FSelected = Row;
  ScrollTo(Row);
  Invalidate();
}

// Changes only the set of expanded paths; Rebuild then adds or leaves out the sub rows. The
// reference to the row is dead after that.
void TPropertyGrid::ToggleExpanded(int Row) {
  TRow& r = FRows.at(static_cast<size_t>(Row));
  if (!r.Expandable) return;
  if (r.Expanded)
    FExpanded.erase(r.Path);
  else
    FExpanded.insert(r.Path);
  FSelected = Row;
  Rebuild();
}

// Begins an edit of the selected row with the given text; does nothing without a row or when the
// property is read-only.
void TPropertyGrid::StartEdit(const std::string& Text) {
  TPropertyEditor* editor = RowEditor(FSelected);
  if (!editor || editor->GetAttributes().Contains(paReadOnly)) return;
  FEditing = true;
  FEditText = Text;
  Invalidate();
}

// True when nothing is left to commit. On a refused value it returns false before FEditing is
// cleared, so the user can correct the text.
bool TPropertyGrid::Commit() {
  if (!FEditing) return true;
  TPropertyEditor* editor = RowEditor(FSelected);
  // A copy, so the editor gets a text that does not change if FEditText does while SetValue runs.
  const std::string text = FEditText;
  if (!editor) {
    FEditing = false;
    return true;
  }
  if (!Guarded([&] { editor->SetValue(text); })) return false;
  FEditing = false;
  Invalidate();
  return true;
}

void TPropertyGrid::EditDialog(int Row) {
  TPropertyEditor* editor = RowEditor(Row);
  if (!editor) return;
  Guarded([&] { editor->Edit(); });
  Invalidate();
}

void TPropertyGrid::OpenDropDown(int Row) {
  TPropertyEditor* editor = RowEditor(Row);
  TCustomForm* form = GetParentForm(this);
  if (!editor || !form) return;
  // The list is made once and used again for later rows. Its handlers therefore look the editor up
  // through FDropDownRow on each call instead of capturing one that a rebuild would destroy.
  if (!FDropDown) {
    FDropDown = new TListBox(this);
    FDropDown->SetStyle(lbOwnerDrawVariable);
    FDropDown->OnMeasureItem = [this](TWinControl*, int Index, int& Height) {
      auto* drawing = dynamic_cast<ICustomPropertyListDrawing*>(RowEditor(FDropDownRow));
      if (drawing)
        drawing->ListMeasureHeight(FDropDown->Items()->Strings(Index), FDropDown->Canvas(), Height);
    };
    FDropDown->OnDrawItem = [this](TWinControl*, int Index, TRect R, TOwnerDrawState State) {
      const std::string value = FDropDown->Items()->Strings(Index);
      const bool selected = State.Contains(odSelected);
      TCanvas* canvas = FDropDown->Canvas();
      canvas->Brush()->SetColor(selected ? clHighlight : clWindow);
      canvas->Font()->SetColor(selected ? clHighlightText : clWindowText);
      canvas->FillRect(R);
      if (auto* drawing = dynamic_cast<ICustomPropertyListDrawing*>(RowEditor(FDropDownRow)))
        drawing->ListDrawValue(value, canvas, R, selected);
      else
        DefaultPropertyListDrawValue(value, canvas, R, selected);
    };
    FDropDown->OnClick = [this](TObject*) { PickFromDropDown(); };
    FDropDown->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
      if (Key == VK_RETURN) PickFromDropDown();
      if (Key == VK_ESCAPE) CloseDropDown();
      if (Key == VK_RETURN || Key == VK_ESCAPE) Key = 0;
    };
  }
  // Set before the list is filled, because the measuring and drawing handlers find their editor
  // through it.
  FDropDownRow = Row;
  std::vector<std::string> values;
  if (!Guarded([&] { editor->GetValues([&](const std::string& v) { values.push_back(v); }); }))
    return;
  if (editor->GetAttributes().Contains(paSortList)) std::sort(values.begin(), values.end());
  FDropDown->Items()->BeginUpdate();
  FDropDown->Items()->Clear();
  for (const std::string& v : values) FDropDown->Items()->Add(v);
  FDropDown->Items()->EndUpdate();
  FDropDown->SetTopIndex(0);
  auto* drawing = dynamic_cast<ICustomPropertyListDrawing*>(editor);
  int32_t height = 4;
  for (const std::string& v : values) {
    int32_t h = FDropDown->ItemHeight();
    if (drawing) drawing->ListMeasureHeight(v, FDropDown->Canvas(), h);
    // Each item counts for at least one pixel; five items of 16 make 84 with the starting 4.
    height += std::max(1, h);
  }
  int32_t width = ValueRect(Row).Width();
  if (drawing)
    for (const std::string& v : values) drawing->ListMeasureWidth(v, FDropDown->Canvas(), width);
  // Below the row, or above it when there is no room below.
  const TRect v = ValueRect(Row);
  // Worked out in form coordinates. In a form 400 high, a list of 84 below a row from 334 to 350
  // would end at 434, so it goes above, at 334 - 84 = 250.
  TPoint at = form->ScreenToClient(ClientToScreen({v.Left, v.Bottom}));
  height = std::min(height, form->ClientHeight());
  if (at.Y + height > form->ClientHeight())
    at.Y = std::max(0, form->ScreenToClient(ClientToScreen({v.Left, v.Top})).Y - height);
  // A child of the form, not of the grid, so that it can reach beyond the grid's edges.
  FDropDown->SetParent(form);
  FDropDown->SetBounds(std::min(at.X, std::max(0, form->ClientWidth() - width)), at.Y, width,
                       height);
  FDropDown->SetItemIndex(FDropDown->Items()->IndexOf(editor->GetValue()));
  FDropDown->Show();
  FDropDown->BringToFront();
  FDropDownShown = true;
  if (FDropDown->CanFocus()) FDropDown->SetFocus();
}

// Hides the list but keeps it for the next use. The flag is cleared before Hide, so a call made
// from within Hide returns at once.
void TPropertyGrid::CloseDropDown() {
  if (!FDropDownShown) return;
  FDropDownShown = false;
  FDropDown->Hide();
  FDropDownRow = -1;
}

void TPropertyGrid::PickFromDropDown() {
  if (!FDropDownShown) return;
  const int index = FDropDown->ItemIndex();
  // Editor and value are read before CloseDropDown, which resets FDropDownRow to -1.
  TPropertyEditor* editor = RowEditor(FDropDownRow);
  std::string value = index >= 0 ? FDropDown->Items()->Strings(index) : "";
  CloseDropDown();
  if (editor && index >= 0) Guarded([&] { editor->SetValue(value); });
  if (CanFocus()) SetFocus();
  Invalidate();
}

void TPropertyGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (CanFocus() && !Focused()) SetFocus();
  if (Button != mbLeft) return;
  const TRect bar = ScrollBarRect();
  FDownOnBar = bar.Contains({X, Y});
  if (FDownOnBar) {
    if (FEditing && !Commit()) return;
    int top = FTopRow;
    if (FScrollTracking.Press(Bar(), bar, {X, Y}, 1, top)) SetTopRow(top);
    return;
  }
  const int row = FTopRow + Y / RowHeight;
  if (row < 0 || row >= RowCount()) return;
  // Must be read before Select. The first click on a value only selects the row; a click on the
  // row already selected starts the edit.
  const bool wasSelected = row == FSelected;
  Select(row);
  if (FSelected != row) return;
  TPropertyEditor* editor = RowEditor(row);
  const TPropertyAttributes attrs = editor->GetAttributes();
  const TRow& r = FRows[static_cast<size_t>(row)];
  // The sign of a level 1 row takes X from 10 to 19, the place where PaintWindow draws it.
  const int32_t sign = r.Level * Indent;
  if (r.Expandable && X >= sign && X < sign + Indent) {
    ToggleExpanded(row);
    return;
  }
  const TPoint p{X, Y};
  if (ButtonRect(row).Contains(p) && (attrs.Contains(paValueList) || attrs.Contains(paDialog))) {
    if (FEditing && !Commit()) return;
    // With both, the button drops the list down; a double click opens the dialog.
    if (!attrs.Contains(paValueList))
      EditDialog(row);
    else if (FDropDownShown)
      CloseDropDown();
    else
      OpenDropDown(row);
    return;
  }
  if (wasSelected && ValueRect(row).Contains(p) && !FEditing) StartEdit(editor->GetValue());
}

void TPropertyGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseMove(Shift, X, Y);
  int top = FTopRow;
  if (FScrollTracking.Move(Bar(), ScrollBarRect(), {X, Y}, top)) SetTopRow(top);
}

void TPropertyGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) FScrollTracking.Release();
}

void TPropertyGrid::DblClick() {
  TWinControl::DblClick();
  // The second click of a double click on the scroll bar pages again.
  if (FDownOnBar) return;
  TPropertyEditor* editor = RowEditor(FSelected);
  if (!editor) return;
  // An expandable row without a dialog opens or closes; for other rows the editor's Edit is
  // called.
  if (FRows[static_cast<size_t>(FSelected)].Expandable &&
      !editor->GetAttributes().Contains(paDialog)) {
    ToggleExpanded(FSelected);
    return;
  }
  // The first click may have started an edit; its text is dropped, not committed, before the
  // dialog opens.
  FEditing = false;
  EditDialog(FSelected);
}

// Keys handled here are set to 0, even when a refused commit keeps the selection in place; others
// are left as they are.
void TPropertyGrid::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_UP:
      if (FEditing && !Commit()) break;
      // With nothing selected, FSelected is -1, and both Up and Down arrive at row 0.
      Select(std::max(0, FSelected - 1));
      break;
    case VK_DOWN:
      if (FEditing && !Commit()) break;
      Select(std::min(RowCount() - 1, FSelected + 1));
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
      if (FEditing && !Commit()) break;
      // A page is one row less than fits, so with 10 visible rows the selection moves by 9.
      const int page = VisibleRows() - 1;
      const int target = Key == VK_HOME   ? 0
                         : Key == VK_END  ? RowCount() - 1
                         : Key == VK_NEXT ? FSelected + std::max(1, page)
                                          : FSelected - std::max(1, page);
      Select(std::clamp(target, 0, RowCount() - 1));
      break;
    }
    case VK_RETURN:
      if (FEditing)
        Commit();
      else if (TPropertyEditor* editor = RowEditor(FSelected))
        StartEdit(editor->GetValue());
      break;
    case VK_ESCAPE:
      FEditing = false;
      CloseDropDown();
      Invalidate();
      break;
    case VK_BACK:
      if (FEditing && !FEditText.empty()) {
        // One character, not one byte, of UTF-8.
        size_t n = FEditText.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(FEditText[n]) & 0xC0) == 0x80) --n;
        // For a two-byte character, C3 A9, the loop steps back from A9 to C3 and both bytes go.
        FEditText.erase(n);
        Invalidate();
      }
      break;
    default:
      return;
  }
  Key = 0;
}

// Typing on a selected row starts an edit that replaces the old value, whereas Enter starts one
// with the old value in it. Control characters are left out; KeyDown deals with Backspace, Enter
// and Escape.
void TPropertyGrid::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key < 0x20 || Key == 0x7F || FSelected < 0) return;
  const std::string typed = Utf16ToUtf8(std::u16string(1, Key));
  if (!FEditing)
    StartEdit(typed);
  else
    FEditText += typed;
  Key = 0;
  Invalidate();
}

// Asks Windows for the arrow keys, which dialog navigation would otherwise use to move the focus.
LRESULT TPropertyGrid::WantKeys() {
  return DLGC_WANTARROWS;
}

void TPropertyGrid::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    // Three rows a notch.
    const int16_t delta = static_cast<int16_t>(HIWORD(Message.WParam));
    // One notch is 120, giving 3 rows; the signed cast above makes turning the wheel the other way
    // negative, which scrolls down.
    SetTopRow(FTopRow - delta / 40);
    return;
  }
  TWinControl::Dispatch(Message);
}

void TPropertyGrid::DoExit() {
  TWinControl::DoExit();
  // Leaving the inspector takes what was typed, as leaving an edit does.
  if (FEditing) Commit();
}

// Paints the rows from FTopRow on, including one cut off at the bottom, then the scroll bar. Each
// editor's drawing is guarded by itself, so one that raises does not keep the other rows from
// being painted.
void TPropertyGrid::PaintWindow(TCanvas* Canvas) {
  Canvas->Brush()->SetColor(Color());
  Canvas->FillRect(ClientRect());
  for (int i = FTopRow; i < RowCount(); ++i) {
    const TRect name = NameRect(i);
    if (name.Top >= ClientHeight()) break;
    const TRow& r = FRows[static_cast<size_t>(i)];
    const bool selected = i == FSelected;
    TPropertyEditor* editor = r.Editor.get();
    TRect nameText = name;
    nameText.Left += r.Level * Indent + Indent;
    Canvas->Brush()->SetColor(selected ? clHighlight : clWindow);
    Canvas->Font()->SetColor(selected ? clHighlightText : clWindowText);
    Canvas->FillRect(name);
    if (r.Expandable)
      Canvas->TextOut(name.Left + r.Level * Indent + 1, name.Top + 1, r.Expanded ? "-" : "+");
    auto* drawing = dynamic_cast<ICustomPropertyDrawing*>(editor);
    Guarded([&] {
      if (drawing)
        drawing->PropDrawName(Canvas, nameText, selected);
      else
        DefaultPropertyDrawName(editor, Canvas, nameText);
    });
    TRect value = ValueRect(i);
    // The highlight covers only the name, so the colours are set back before the value is drawn.
    Canvas->Brush()->SetColor(clWindow);
    Canvas->Font()->SetColor(clWindowText);
    Canvas->FillRect(value);
    const TPropertyAttributes attrs = editor->GetAttributes();
    const bool button = selected && (attrs.Contains(paValueList) || attrs.Contains(paDialog));
    // Keeps the value clear of the button, which only the selected row shows.
    if (button) value.Right -= ButtonWidth;
    if (FEditing && selected) {
      // The bar stands for the caret, which stays at the end, since typing and Backspace work only
      // there.
      Canvas->TextOut(value.Left + 1, value.Top + 1, FEditText + "|");
    } else {
      Guarded([&] {
        if (drawing)
          drawing->PropDrawValue(Canvas, value, selected);
        else
          DefaultPropertyDrawValue(editor, Canvas, value);
      });
    }
    if (button) {
      const TRect b = ButtonRect(i);
      Canvas->Brush()->SetColor(clBtnFace);
      Canvas->FillRect(b);
      Canvas->Brush()->SetColor(clBtnShadow);
      Canvas->FrameRect(b);
      Canvas->Brush()->SetColor(clBtnFace);
      Canvas->Font()->SetColor(clBtnText);
      // With both a list and a dialog the button shows the list sign, matching what a click does
      // in MouseDown.
      Canvas->TextOut(b.Left + 3, b.Top + 1, attrs.Contains(paValueList) ? "v" : "...");
    }
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(Rect(0, name.Bottom - 1, RowsWidth(), name.Bottom));
    Canvas->FillRect(Rect(name.Right, name.Top, name.Right + 1, name.Bottom));
  }
  const TRect bar = ScrollBarRect();
  if (!bar.IsEmpty()) Bar().Draw(Canvas, bar);
}

}  // namespace vitrel::tool
