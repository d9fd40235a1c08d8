// The object inspector: the properties (or the events) of the designer's
// selection as rows of name and value, through the registered property
// editors. Sub-properties expand in place, value lists drop down (drawn by
// editors that draw their own entries), dialog editors get a "..." button,
// and a value is typed in place and taken with Enter.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/controls/ScrollBarTracking.h"
#include "platform/controls/WinControl.h"
#include "platform/design/PropertyEditor.h"

namespace vitrel {
class TListBox;
}  // namespace vitrel

namespace vitrel::tool {

class TPropertyGrid : public TWinControl {
  VITREL_CLASS(TPropertyGrid, TWinControl)

  explicit TPropertyGrid(TComponent* AOwner);
  ~TPropertyGrid() override;

  static constexpr int32_t RowHeight = 16;
  static constexpr int32_t ButtonWidth = 16;

  // The designer whose selection is shown; null shows nothing.
  void SetDesigner(IDesigner* Value);
  // Shows these objects instead of the designer's selection (empty: the
  // selection again).
  void SetObjects(const std::vector<TPersistent*>& Objects);
  const std::vector<TPersistent*>& Objects() const { return FObjects; }
  // Events (TMethodProperty rows) instead of properties.
  bool ShowEvents() const { return FShowEvents; }
  void SetShowEvents(bool Value);
  // Makes the rows anew for the current selection, keeping what was
  // expanded and the selected row.
  void Rebuild();
  // Lets go of every row (their objects are about to go), keeping what was
  // expanded; with Objects, of the objects shown instead of the selection
  // as well, which then shows at the next rebuild.
  void Clear(bool Objects = false);

  int RowCount() const { return static_cast<int>(FRows.size()); }
  // The row of a property path ("Effect.EffectStep"); -1 when not shown.
  int RowOf(const std::string& Path) const;
  TPropertyEditor* RowEditor(int Row) const;
  const std::string& RowPath(int Row) const;
  bool Expanded(int Row) const;
  // Areas of a row in the inspector's client coordinates.
  TRect NameRect(int Row) const;
  TRect ValueRect(int Row) const;
  // The drop-down or dialog button of the selected row.
  TRect ButtonRect(int Row) const;
  int Selected() const { return FSelected; }
  // The first row shown, and how many rows the inspector has room for.
  int TopRow() const { return FTopRow; }
  int VisibleRows() const;
  // The scroll bar at the right edge while the rows do not all fit; empty
  // when they do.
  TRect ScrollBarRect() const;
  bool Editing() const { return FEditing; }
  const std::string& EditText() const { return FEditText; }
  // The value list now dropped down, null when none is.
  TListBox* DropDown() const { return FDropDownShown ? FDropDown : nullptr; }

  std::function<void(const std::string&)> OnError;

  // A new height may leave room for more rows: they show from further up.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  LRESULT WantKeys() override;
  void Dispatch(TMessage& Message) override;
  void DoExit() override;

 private:
  struct TRow {
    std::unique_ptr<TPropertyEditor> Editor;
    std::string Path;
    int Level = 0;
    bool Expandable = false;
    bool Expanded = false;
  };
  void AddRows(std::unique_ptr<TPropertyEditor> Editor, const std::string& Parent, int Level);
  void Select(int Row);
  void ToggleExpanded(int Row);
  void StartEdit(const std::string& Text);
  // Takes the typed text; false when the editor refused it (the text stays
  // for another try).
  bool Commit();
  void OpenDropDown(int Row);
  void CloseDropDown();
  void PickFromDropDown();
  void EditDialog(int Row);
  bool Guarded(const std::function<void()>& Action);
  void ScrollTo(int Row);
  // Shows rows from Top on, as far as there are rows to fill the inspector.
  void SetTopRow(int Top);
  // The width the rows take: the client width less the scroll bar's.
  int32_t RowsWidth() const;
  TScrollBarLook Bar() const;

  TDesignerRef FDesigner;
  std::vector<TRow> FRows;
  std::set<std::string> FExpanded;
  std::vector<TPersistent*> FObjects;
  bool FShowEvents = false;
  int FSelected = -1;
  int FTopRow = 0;
  // The mouse on the scroll bar: the press was there, and the thumb's drag.
  bool FDownOnBar = false;
  TScrollBarTracking FScrollTracking;
  bool FEditing = false;
  std::string FEditText;
  TListBox* FDropDown = nullptr;
  bool FDropDownShown = false;
  int FDropDownRow = -1;
  // Editors are running: rows are made anew only after they return.
  int FBusy = 0;
  bool FRebuildPending = false;
};

}  // namespace vitrel::tool
