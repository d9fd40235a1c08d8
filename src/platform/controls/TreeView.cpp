#include "platform/controls/TreeView.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ScrollBarLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/Keyboard.h"
#include "platform/controls/ScrollBarTracking.h"

namespace vitrel {

const TEnumType TreeViewOptionType{
    "TTreeViewOption",
    {"tvoAllowMultiselect", "tvoAutoExpand", "tvoAutoInsertMark", "tvoAutoItemHeight",
     "tvoHideSelection", "tvoHotTrack", "tvoKeepCollapsedNodes", "tvoReadOnly",
     "tvoRightClickSelect", "tvoRowSelect", "tvoShowButtons", "tvoShowLines", "tvoShowRoot",
     "tvoShowSeparators", "tvoToolTips", "tvoNoDoubleClickExpand", "tvoThemedDraw",
     "tvoEmptySpaceUnselect"}};

namespace {

constexpr int32_t kButtonSize = 9;

}  // namespace

TTreeView::TTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents});
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
}

TTreeView::~TTreeView() {
  // The editor and the nodes go while the tree is whole; nothing is edited
  // or selected while they do.
  TInplaceEdit* editor = FEditor;
  FEditor = nullptr;
  FEditing = nullptr;
  delete editor;
  FItems->BeginUpdate();
  FItems->Clear();
  FSelected = nullptr;
}

void TTreeView::Publish(TPublisher<TTreeView>& p) {
  PublishLayout(p);
  p.Bool("AutoExpand", &TTreeView::AutoExpand, &TTreeView::SetAutoExpand, false)
      .Stored(&TTreeView::AreSwitchesStored)
      .Enum("BorderStyle", &TTreeView::BorderStyle, &TTreeView::SetBorderStyle, BorderStyleType,
            bsSingle);
  PublishColor(p, clWindow);
  PublishEnabled(p);
  PublishFont(p);
  p.Int("DefaultItemHeight", &TTreeView::DefaultItemHeight, &TTreeView::SetDefaultItemHeight, 0);
  p.Bool("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection, true)
      .Stored(&TTreeView::AreSwitchesStored)
      .Component("Images", &TTreeView::Images, &TTreeView::SetImages)
      .Int("Indent", &TTreeView::Indent, &TTreeView::SetIndent);
  PublishParentColor(p);
  PublishPopupMenu(p);
  p.Bool("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly, false)
      .Stored(&TTreeView::AreSwitchesStored)
      .Bool("RowSelect", &TTreeView::RowSelect, &TTreeView::SetRowSelect, false)
      .Stored(&TTreeView::AreSwitchesStored)
      .Bool("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons, true)
      .Stored(&TTreeView::AreSwitchesStored)
      .Bool("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines, true)
      .Stored(&TTreeView::AreSwitchesStored)
      .Bool("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot, true)
      .Stored(&TTreeView::AreSwitchesStored);
  PublishTabs(p, true);
  p.Bool("ToolTips", &TTreeView::ToolTips, &TTreeView::SetToolTips, true)
      .Stored(&TTreeView::AreSwitchesStored);
  PublishVisible(p);
  p.Event("OnChange", &TTreeView::OnChange)
      .Type("TTVChangedEvent")
      .Event("OnChanging", &TTreeView::OnChanging)
      .Type("TTVChangingEvent")
      .Event("OnClick", &TControl::OnClick)
      .Event("OnCollapsed", &TTreeView::OnCollapsed)
      .Type("TTVExpandedEvent")
      .Event("OnCollapsing", &TTreeView::OnCollapsing)
      .Type("TTVCollapsingEvent")
      .Event("OnDblClick", &TControl::OnDblClick)
      .Event("OnEdited", &TTreeView::OnEdited)
      .Type("TTVEditedEvent")
      .Event("OnEditing", &TTreeView::OnEditing)
      .Type("TTVEditingEvent")
      .Event("OnExpanded", &TTreeView::OnExpanded)
      .Type("TTVExpandedEvent")
      .Event("OnExpanding", &TTreeView::OnExpanding)
      .Type("TTVExpandingEvent");
  PublishKeyEvents(p);
  PublishMouseEvents(p);
  // After everything else, so that the nodes are read last.
  p.Set("Options", &TTreeView::Options, &TTreeView::SetOptions, TreeViewOptionType,
        "TTreeViewOptions")
      .Stored(&TTreeView::IsOptionsStored)
      .Object("Items", &TTreeView::Items, &TTreeView::SetItems);
}

void TTreeView::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    Invalidate();
  }
}

std::span<const TTreeView::TSwitch> TTreeView::Switches() {
  static const TSwitch switches[] = {
      {tvoAutoExpand, &TTreeView::FAutoExpand},   {tvoHideSelection, &TTreeView::FHideSelection},
      {tvoReadOnly, &TTreeView::FReadOnly},       {tvoRowSelect, &TTreeView::FRowSelect},
      {tvoShowButtons, &TTreeView::FShowButtons}, {tvoShowLines, &TTreeView::FShowLines},
      {tvoShowRoot, &TTreeView::FShowRoot},       {tvoToolTips, &TTreeView::FToolTips}};
  return switches;
}

TTreeViewOptions TTreeView::Options() const {
  TTreeViewOptions o = FOtherOptions;
  for (const TSwitch& s : Switches())
    if (this->*s.Field) o += s.Option;
  return o;
}

void TTreeView::SetOptions(TTreeViewOptions Value) {
  if (ComponentState().Contains(csReading)) FOptionsRead = true;
  FOtherOptions = Value;
  for (const TSwitch& s : Switches()) {
    this->*s.Field = Value.Contains(s.Option);
    FOtherOptions -= s.Option;
  }
  Invalidate();
}

void TTreeView::SetDefaultItemHeight(int32_t Value) {
  Change(FDefaultItemHeight, std::clamp(Value, 0, 1000));
}

void TTreeView::SetIndent(int32_t Value) {
  Change(FIndent, std::clamp(Value, 0, 1000));
}

void TTreeView::CheckImageIndexes(const TTreeNode* Node) const {
  for (const int32_t index : {Node->ImageIndex(), Node->SelectedIndex()})
    if (index >= FImages->Count())
      throw EListError(Format("Image index %d is out of range (the list has %d images)", index,
                              FImages->Count()));
}

void TTreeView::Loaded() {
  TWinControl::Loaded();
  if (!FImages) return;
  for (const TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext()) CheckImageIndexes(n);
}

void TTreeView::SetSelected(TTreeNode* Value) {
  if (Value == FSelected) return;
  if (Value && Value->TreeView() != this)
    throw EInvalidOperation("The node belongs to another tree");
  bool allow = true;
  OnChanging(this, Value, allow);
  if (!allow) return;
  FSelected = Value;
  if (Value) {
    if (FAutoExpand) Value->Expand(false);
    Value->MakeVisible();
  }
  Invalidate();
  OnChange(this, Value);
}

void TTreeView::FullExpand() {
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TTreeView::FullCollapse() {
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

bool TTreeView::CanExpand(TTreeNode* Node) {
  bool allow = true;
  OnExpanding(this, Node, allow);
  return allow;
}

void TTreeView::DidExpand(TTreeNode* Node) {
  OnExpanded(this, Node);
}

bool TTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  OnCollapsing(this, Node, allow);
  return allow;
}

void TTreeView::DidCollapse(TTreeNode* Node) {
  if (FEditing && FEditing->HasAsParent(Node)) EditorDone(true, true);
  // A selection hidden by the collapse moves up to the node collapsed.
  if (FSelected && FSelected->HasAsParent(Node)) SetSelected(Node);
  Scroll(0);
  OnCollapsed(this, Node);
}

void TTreeView::NodesChanged() {
  Scroll(0);
  Invalidate();
}

void TTreeView::NodeRemoving(TTreeNode* Node) {
  if (FSelected == Node) FSelected = nullptr;
  if (FEditing == Node) {
    FEditing = nullptr;
    if (IsEditing()) EditorDone(false, true);
  }
}

bool TTreeView::IsEditing() const {
  return FEditor && FEditor->Visible();
}

bool TTreeView::StartEdit(TTreeNode* Node) {
  if (FReadOnly || !Node || Node->TreeView() != this || FEnding) return false;
  if (IsEditing()) EditorDone(true, false);
  bool allow = true;
  OnEditing(this, Node, allow);
  if (!allow) return false;
  Node->MakeVisible();
  const int row = RowOf(Node);
  if (row < FTopIndex || row >= FTopIndex + VisibleRows()) return false;
  if (!FEditor) FEditor = new TInplaceEdit(this, this);
  int32_t x = ContentLeft(Node);
  if (FImages) x += FImages->Width() + 2;
  const TRect rows = RowsRect();
  FEditor->SetBounds(x, rows.Top + (row - FTopIndex) * RowHeight(), std::max(8, rows.Right - x),
                     RowHeight());
  FEditor->SetFont(Font());
  FEditor->SetText(Node->Text());
  FEditing = Node;
  FEditor->SetVisible(true);
  if (CanFocus()) FEditor->SetFocus();
  FEditor->SelectAll();
  return true;
}

void TTreeView::EditorDone(bool Keep, bool Refocus) {
  if (!IsEditing() || FEnding) return;
  FEnding = true;
  std::string text = FEditor->Text();
  if (Refocus && FEditor->Focused()) SetFocus();
  FEditor->SetVisible(false);
  FEnding = false;
  TTreeNode* node = FEditing;
  FEditing = nullptr;
  if (!Keep || !node) return;
  OnEdited(this, node, text);
  node->SetText(text);
}

int32_t TTreeView::RowHeight() const {
  if (FDefaultItemHeight > 0) return FDefaultItemHeight;
  int32_t h = 17;
  if (FImages) h = std::max(h, FImages->Height() + 1);
  return h;
}

int TTreeView::RowCount() const {
  int n = 0;
  for (const TTreeNode* node = FItems->GetFirstNode(); node; node = node->GetNextVisible()) ++n;
  return n;
}

TRect TTreeView::RowsRect() const {
  const int32_t b = BorderSize(FBorderStyle);
  TRect r = Rect(b, b, Width() - b, Height() - b);
  if (r.Height() / RowHeight() < RowCount()) r.Right -= kScrollBarSize;
  return r;
}

int TTreeView::VisibleRows() const {
  return std::max(1, RowsRect().Height() / RowHeight());
}

void TTreeView::Scroll(int Rows) {
  const int last = std::max(0, RowCount() - VisibleRows());
  const int top = std::clamp(FTopIndex + Rows, 0, last);
  if (top == FTopIndex) return;
  // The editor stays with its row only while nothing moves.
  EditorDone(true, true);
  FTopIndex = top;
  Invalidate();
}

TTreeNode* TTreeView::NodeOfRow(int Row) const {
  if (Row < 0) return nullptr;
  TTreeNode* node = FItems->GetFirstNode();
  for (int i = 0; node && i < Row; ++i) node = node->GetNextVisible();
  return node;
}

int TTreeView::RowOf(const TTreeNode* Node) const {
  if (!Node || !Node->IsVisible()) return -1;
  int row = 0;
  for (const TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible(), ++row)
    if (n == Node) return row;
  return -1;
}

void TTreeView::MakeVisible(const TTreeNode* Node) {
  const int row = RowOf(Node);
  if (row < 0) return;
  if (row < FTopIndex)
    Scroll(row - FTopIndex);
  else if (row >= FTopIndex + VisibleRows())
    Scroll(row - (FTopIndex + VisibleRows()) + 1);
}

// The left edge of the column a node of Level has its button and lines in;
// the node's own content starts one indent further.
int32_t TTreeView::LevelLeft(int Level) const {
  return RowsRect().Left + (Level + (FShowRoot ? 0 : -1)) * FIndent;
}

int32_t TTreeView::ContentLeft(const TTreeNode* Node) const {
  return LevelLeft(Node->Level()) + FIndent + 2;
}

TRect TTreeView::ButtonRect(const TTreeNode* Node) const {
  const int row = RowOf(Node);
  const bool rootless = !FShowRoot && Node->Level() == 0;
  if (!FShowButtons || !Node->HasChildren() || rootless || row < FTopIndex ||
      row >= FTopIndex + VisibleRows())
    return Rect(0, 0, 0, 0);
  const int32_t cx = LevelLeft(Node->Level()) + FIndent / 2;
  const int32_t cy = RowsRect().Top + (row - FTopIndex) * RowHeight() + RowHeight() / 2;
  return Rect(cx - kButtonSize / 2, cy - kButtonSize / 2, cx + kButtonSize / 2 + 1,
              cy + kButtonSize / 2 + 1);
}

TTreeNode* TTreeView::GetNodeAt(int32_t X, int32_t Y) const {
  const TRect rows = RowsRect();
  if (!rows.Contains(TPoint{X, Y})) return nullptr;
  return NodeOfRow(FTopIndex + (Y - rows.Top) / RowHeight());
}

TScrollBarLook TTreeView::ScrollBar() const {
  return TScrollBarLook{true, FTopIndex, VisibleRows(), RowCount()};
}

TRect TTreeView::ScrollBarRect() const {
  if (VisibleRows() >= RowCount()) return Rect(0, 0, 0, 0);
  const TRect rows = RowsRect();
  return Rect(rows.Right, rows.Top, rows.Right + kScrollBarSize, rows.Bottom);
}

void TTreeView::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (int top = FTopIndex; FScrollTracking.Move(ScrollBar(), ScrollBarRect(), TPoint{X, Y}, top))
    Scroll(top - FTopIndex);
  TWinControl::MouseMove(Shift, X, Y);
}

void TTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) FScrollTracking.Release();
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TTreeView::ToggleNode(TTreeNode* Node) {
  if (Node->Expanded())
    Node->Collapse(false);
  else
    Node->Expand(false);
}

void TTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    const TPoint at{X, Y};
    if (int top = FTopIndex; FScrollTracking.Press(ScrollBar(), ScrollBarRect(), at, 1, top)) {
      Scroll(top - FTopIndex);
    } else if (TTreeNode* node = GetNodeAt(X, Y)) {
      if (ButtonRect(node).Contains(at)) {
        ToggleNode(node);
      } else if (FRowSelect || X >= ContentLeft(node) - 2) {
        SetSelected(node);
        // The second press of a double click expands or collapses.
        if (Shift.Contains(ssDouble) && node == FSelected && node->HasChildren()) ToggleNode(node);
      }
    }
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

LRESULT TTreeView::WantKeys() {
  return DLGC_WANTARROWS;
}

void TTreeView::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  TTreeNode* first = FItems->GetFirstNode();
  if (Key == 0 || !first) return;
  TTreeNode* node = FSelected;
  TTreeNode* target = nullptr;
  switch (Key) {
    case VK_F1 + 1:  // F2
      if (node) node->EditText();
      break;
    case VK_UP:
      target = node ? node->GetPrevVisible() : first;
      break;
    case VK_DOWN:
      target = node ? node->GetNextVisible() : first;
      break;
    case VK_HOME:
      target = first;
      break;
    case VK_END:
      target = NodeOfRow(RowCount() - 1);
      break;
    case VK_PRIOR:
      target = NodeOfRow(std::max(0, (node ? RowOf(node) : 0) - VisibleRows() + 1));
      break;
    case VK_NEXT:
      target = NodeOfRow(std::min(RowCount() - 1, (node ? RowOf(node) : 0) + VisibleRows() - 1));
      break;
    case VK_RIGHT:
      if (!node) {
        target = first;
      } else if (node->HasChildren() && !node->Expanded()) {
        node->Expand(false);
      } else {
        target = node->GetFirstChild();
      }
      break;
    case VK_LEFT:
      if (!node) {
        target = first;
      } else if (node->Expanded()) {
        node->Collapse(false);
      } else {
        target = node->Parent();
      }
      break;
    case VK_ADD:
      if (node) node->Expand(false);
      break;
    case VK_SUBTRACT:
      if (node) node->Collapse(false);
      break;
    case VK_MULTIPLY:
      if (node) node->Expand(true);
      break;
    default:
      return;
  }
  Key = 0;
  if (target) SetSelected(target);
}

void TTreeView::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  // The same as the keypad's keys, from the main keyboard.
  if (!FSelected) return;
  if (Key == u'+') {
    FSelected->Expand(false);
  } else if (Key == u'-') {
    FSelected->Collapse(false);
  } else if (Key == u'*') {
    FSelected->Expand(true);
  } else {
    return;
  }
  Key = 0;
}

void TTreeView::DoEnter() {
  TWinControl::DoEnter();
  Invalidate();
}

void TTreeView::DoExit() {
  TWinControl::DoExit();
  Invalidate();
}

void TTreeView::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    Scroll(WheelLines(Message));
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TTreeView::PaintNode(TCanvas* Canvas, TTreeNode* Node, int32_t Y, bool ShowSelection) {
  const TRect rows = RowsRect();
  const int32_t h = RowHeight();
  const int32_t cy = Y + h / 2;
  const int level = Node->Level();
  const bool rootless = !FShowRoot && level == 0;
  if (FShowLines) {
    // The lines of the ancestors that have siblings still to come.
    const TTreeNode* a = Node->Parent();
    for (int l = level - 1; a && l >= 0; --l, a = a->Parent()) {
      if (!a->GetNextSibling() || (!FShowRoot && l == 0)) continue;
      const int32_t x = LevelLeft(l) + FIndent / 2;
      TControlLook::Fill(Canvas, Rect(x, Y, x + 1, Y + h), clBtnShadow);
    }
    if (!rootless) {
      const int32_t x = LevelLeft(level) + FIndent / 2;
      const bool above = Node->Parent() || Node->GetPrevSibling();
      const int32_t top = above ? Y : cy;
      const int32_t bottom = Node->GetNextSibling() ? Y + h : cy + 1;
      TControlLook::Fill(Canvas, Rect(x, top, x + 1, bottom), clBtnShadow);
      TControlLook::Fill(Canvas, Rect(x, cy, ContentLeft(Node) - 2, cy + 1), clBtnShadow);
    }
  }
  const TRect button = ButtonRect(Node);
  if (!button.IsEmpty()) {
    TControlLook::Fill(Canvas, button, clWindow);
    Canvas->Brush()->SetColor(clBtnShadow);
    Canvas->FrameRect(button);
    const int32_t mx = button.Left + kButtonSize / 2, my = button.Top + kButtonSize / 2;
    TControlLook::Fill(Canvas, Rect(button.Left + 2, my, button.Right - 2, my + 1), clWindowText);
    if (!Node->Expanded())
      TControlLook::Fill(Canvas, Rect(mx, button.Top + 2, mx + 1, button.Bottom - 2), clWindowText);
  }
  const bool selected = Node == FSelected && ShowSelection;
  int32_t x = ContentLeft(Node);
  const int32_t image = Node == FSelected ? Node->SelectedIndex() : Node->ImageIndex();
  if (FImages) {
    if (image >= 0 && image < FImages->Count())
      FImages->Draw(Canvas, x, Y + (h - FImages->Height()) / 2, image, Enabled());
    x += FImages->Width() + 2;
  }
  const int32_t textWidth = Canvas->TextExtent(Node->Text()).cx;
  TRect label = Rect(x, Y, std::min(rows.Right, x + textWidth + 4), Y + h);
  if (FRowSelect) label = Rect(rows.Left, Y, rows.Right, Y + h);
  if (selected) TControlLook::Fill(Canvas, label, clHighlight);
  TControlLook::Text(Canvas, Rect(x + 2, Y, rows.Right, Y + h), Node->Text(), taLeftJustify,
                     Enabled(), selected ? clHighlightText : Font()->Color());
  if (Focused() && Node == FSelected) TControlLook::FocusRect(Canvas, label);
}

void TTreeView::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  DrawBorder(Canvas, all, FBorderStyle);
  Canvas->SetFont(Font());
  const TRect rows = RowsRect();
  const bool showSelection = Focused() || !FHideSelection;
  const int32_t h = RowHeight();
  int32_t y = rows.Top;
  for (TTreeNode* node = NodeOfRow(FTopIndex); node && y < rows.Bottom;
       node = node->GetNextVisible(), y += h)
    PaintNode(Canvas, node, y, showSelection);
  // Over a row cut at the bottom.
  DrawBorder(Canvas, all, FBorderStyle);
  if (VisibleRows() < RowCount()) ScrollBar().Draw(Canvas, ScrollBarRect());
}

}  // namespace vitrel
