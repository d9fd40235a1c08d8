// TTreeView: nodes in rows, each child indented under its parent, with
// optional lines joining them, buttons that expand and collapse them and
// images from an image list. One node is selected: a click selects the node
// of its row and a click on a button expands or collapses its node; the
// arrows move the selection up and down the rows shown, Right expands (or
// goes to the first child), Left collapses (or goes to the parent), + and -
// expand and collapse, * expands all below, Home and End go to the first
// and the last row. A double click expands or collapses. OnChanging may
// refuse a new selection, OnExpanding and OnCollapsing a change of a node.
// Unless ReadOnly, F2 (or EditText) opens an editor on the selected node's
// text: OnEditing may refuse it, Enter keeps the text (through OnEdited,
// which may change it), Escape takes it back.
// With HideSelection the selection is not shown while the view is not
// focused.
#pragma once

#include <memory>
#include <span>

#include "platform/controls/BorderStyle.h"
#include "platform/controls/InplaceEdit.h"
#include "platform/controls/ScrollBarTracking.h"
#include "platform/controls/TreeNodes.h"
#include "platform/controls/WinControl.h"

namespace vitrel {

class TCustomImageList;

// The other dialect stores the tree's switches as one set, Options.
enum TTreeViewOption : uint8_t {
  tvoAllowMultiselect,
  tvoAutoExpand,
  tvoAutoInsertMark,
  tvoAutoItemHeight,
  tvoHideSelection,
  tvoHotTrack,
  tvoKeepCollapsedNodes,
  tvoReadOnly,
  tvoRightClickSelect,
  tvoRowSelect,
  tvoShowButtons,
  tvoShowLines,
  tvoShowRoot,
  tvoShowSeparators,
  tvoToolTips,
  tvoNoDoubleClickExpand,
  tvoThemedDraw,
  tvoEmptySpaceUnselect,
};
using TTreeViewOptions = TSet<TTreeViewOption>;
extern const TEnumType TreeViewOptionType;

using TTVChangingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVChangedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVExpandedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVCollapsingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVEditingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = TEvent<void(TObject* Sender, TTreeNode* Node, std::string& S)>;

class TTreeView : public TWinControl, private TInplaceEditHost {
  VITREL_CLASS(TTreeView, TWinControl)

  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;
  static void Publish(TPublisher<TTreeView>& p);

  TTreeNodes* Items() const { return FItems.get(); }
  void SetItems(TTreeNodes* Value) { FItems->Assign(Value); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool Value) { Change(FShowLines, Value); }
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool Value) { Change(FShowRoot, Value); }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool Value) { Change(FShowButtons, Value); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { Change(FHideSelection, Value); }
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value) { Change(FRowSelect, Value); }
  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool Value) { FAutoExpand = Value; }
  bool ToolTips() const { return FToolTips; }
  void SetToolTips(bool Value) { FToolTips = Value; }
  // The width each level is indented by.
  int32_t Indent() const { return FIndent; }
  void SetIndent(int32_t Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) { Change(FBorderStyle, Value); }
  // The switches above as one set, with the other dialect's further ones
  // kept as they are. A form file that holds Options stores the switches
  // there and not one by one.
  TTreeViewOptions Options() const;
  void SetOptions(TTreeViewOptions Value);
  // The row height the other dialect stores (0: from the images).
  int32_t DefaultItemHeight() const { return FDefaultItemHeight; }
  void SetDefaultItemHeight(int32_t Value);

  // The selected node, or null. Setting it asks OnChanging, which may
  // refuse, and tells OnChange.
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* Value);
  void FullExpand();
  void FullCollapse();
  // The node whose text is being edited, or null.
  bool IsEditing() const;
  TTreeNode* EditingNode() const { return IsEditing() ? FEditing : nullptr; }
  TInplaceEdit* InplaceEditor() const { return FEditor; }

  // The first row shown.
  int TopIndex() const { return FTopIndex; }
  void Scroll(int Rows);
  int32_t RowHeight() const;
  // The node in the row at a client point, or null.
  TTreeNode* GetNodeAt(int32_t X, int32_t Y) const;
  // The row a shown node is in (counted from the first node), or -1.
  int RowOf(const TTreeNode* Node) const;
  // The square of a node's expand button, in client coordinates (empty for
  // a node without one or not in view).
  TRect ButtonRect(const TTreeNode* Node) const;
  // Where a node's image (or, without one, its text) starts.
  int32_t ContentLeft(const TTreeNode* Node) const;

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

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

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  bool CanExpand(TTreeNode* Node);
  void DidExpand(TTreeNode* Node);
  bool CanCollapse(TTreeNode* Node);
  void DidCollapse(TTreeNode* Node);
  void NodesChanged();
  void NodeRemoving(TTreeNode* Node);
  TRect RowsRect() const;
  int RowCount() const;
  int VisibleRows() const;
  // The scroll bar as shown, and where (only while not every row fits).
  TScrollBarLook ScrollBar() const;
  TRect ScrollBarRect() const;
  void MakeVisible(const TTreeNode* Node);
  void ToggleNode(TTreeNode* Node);
  TTreeNode* NodeOfRow(int Row) const;
  int32_t LevelLeft(int Level) const;
  void PaintNode(TCanvas* Canvas, TTreeNode* Node, int32_t Y, bool ShowSelection);
  void CheckImageIndexes(const TTreeNode* Node) const;
  // The options that are this tree's own switches.
  struct TSwitch {
    TTreeViewOption Option;
    bool TTreeView::*Field;
  };
  static std::span<const TSwitch> Switches();
  bool AreSwitchesStored() const { return !FOptionsRead; }
  bool IsOptionsStored() const { return FOptionsRead; }
  bool StartEdit(TTreeNode* Node);
  void EditorDone(bool Keep, bool Refocus) override;
  bool EditorKey(WORD, TShiftState) override { return false; }
  bool EditorWantsTab() const override { return false; }

  std::unique_ptr<TTreeNodes> FItems;
  TCustomImageList* FImages = nullptr;
  TTreeNode* FSelected = nullptr;
  bool FShowLines = true;
  bool FShowRoot = true;
  bool FShowButtons = true;
  bool FReadOnly = false;
  bool FHideSelection = true;
  bool FRowSelect = false;
  bool FAutoExpand = false;
  bool FToolTips = true;
  int32_t FIndent = 19;
  TBorderStyle FBorderStyle = bsSingle;
  int FTopIndex = 0;
  TScrollBarTracking FScrollTracking;
  TTreeViewOptions FOtherOptions;  // those this tree keeps but does not use
  bool FOptionsRead = false;
  int32_t FDefaultItemHeight = 0;
  TInplaceEdit* FEditor = nullptr;
  TTreeNode* FEditing = nullptr;
  bool FEnding = false;  // the editor is closing
};

}  // namespace vitrel
