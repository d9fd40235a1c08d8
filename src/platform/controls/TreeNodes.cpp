/*
 * Holds a tree of nodes in which each parent owns its children, under a hidden root that Parent
 * reports as null. Edits made through the setters, AddAt, Delete and Assign end in
 * TTreeNodes::Changed, which tells the view at once or, between BeginUpdate and EndUpdate, once at
 * the end. The view is asked before a node expands or collapses and told before one is destroyed.
 * For form files, Fill and Take copy the tree to and from TStoredTreeNode, and DefineProperties
 * chooses the property it is stored under.
 */
#include "platform/controls/TreeNodes.h"

#include "platform/controls/TreeView.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"

namespace vitrel {

// TTreeNode

TTreeNode::TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent) : FOwner(AOwner), FParent(AParent) {}

TTreeNode::~TTreeNode() = default;

TTreeView* TTreeNode::TreeView() const {
  return FOwner->Owner();
}

TTreeNode* TTreeNode::Parent() const {
  // Hides the root, so loops over Parent end at a top-level node. Code that needs the real owner
  // of the node, such as Index and Delete, uses FParent instead.
  return FParent == FOwner->FRoot.get() ? nullptr : FParent;
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = Parent(); p; p = p->Parent()) ++level;
  return level;
}

int TTreeNode::Index() const {
  // Only the root has no parent; the -1 lets the sibling methods answer null for it without
  // touching FParent.
  if (!FParent) return -1;
  for (size_t i = 0; i < FParent->FChildren.size(); ++i)
    if (FParent->FChildren[i].get() == this) return static_cast<int>(i);
  return -1;
}

int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  // Counts the nodes that come before this one in GetNext order, collapsed ones included, so the
  // result is the index that TTreeNodes::Item takes. The walk gets longer with the position in the
  // tree.
  for (const TTreeNode* n = GetPrev(); n; n = n->GetPrev()) ++index;
  return index;
}

void TTreeNode::Changed() {
  FOwner->Changed();
}

void TTreeNode::SetText(const std::string& Value) {
  // As in the setters below, an equal value returns early, so the view is not notified for
  // nothing.
  if (FText == Value) return;
  FText = Value;
  Changed();
}

void TTreeNode::SetImageIndex(int32_t Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed();
}

void TTreeNode::SetSelectedIndex(int32_t Value) {
  if (FSelectedIndex == Value) return;
  FSelectedIndex = Value;
  Changed();
}

void TTreeNode::SetStateIndex(int32_t Value) {
  if (FStateIndex == Value) return;
  FStateIndex = Value;
  Changed();
}

void TTreeNode::SetOverlayIndex(int32_t Value) {
  if (FOverlayIndex == Value) return;
  FOverlayIndex = Value;
  Changed();
}

TTreeNode* TTreeNode::Item(int Index) const {
  // Throws for a bad index, whereas GetFirstChild and GetLastChild answer null when there is no
  // child.
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FChildren[size_t(Index)].get();
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return FChildren.empty() ? nullptr : FChildren.front().get();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return FChildren.empty() ? nullptr : FChildren.back().get();
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const int i = Index();
  // The test of i comes first, since FParent is null when Index gives -1.
  return i >= 0 && i + 1 < FParent->Count() ? FParent->FChildren[size_t(i) + 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const int i = Index();
  return i > 0 ? FParent->FChildren[size_t(i) - 1].get() : nullptr;
}

// Walks depth first: the first child, else the next sibling of the node or of its nearest ancestor
// that has one. If A holds B and D, and B holds C, the order is A, B, C, D; from C the loop climbs
// to B and finds D.
TTreeNode* TTreeNode::GetNext() const {
  if (TTreeNode* child = GetFirstChild()) return child;
  for (const TTreeNode* n = this; n && n->FParent; n = n->Parent())
    if (TTreeNode* next = n->GetNextSibling()) return next;
  return nullptr;
}

// Reverse of GetNext: the deepest last descendant of the previous sibling, or the parent when
// there is none. With A holding B and D, and B holding C, D leads back to C, and B to A.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* prev = GetPrevSibling();
  if (!prev) return Parent();
  while (TTreeNode* last = prev->GetLastChild()) prev = last;
  return prev;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  // Differs from GetNext only in passing over the children of a collapsed node. The ancestors are
  // not checked, so the start should itself be visible.
  if (FExpanded && HasChildren()) return GetFirstChild();
  for (const TTreeNode* n = this; n && n->FParent; n = n->Parent())
    if (TTreeNode* next = n->GetNextSibling()) return next;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* prev = GetPrevSibling();
  if (!prev) return Parent();
  while (prev->FExpanded && prev->HasChildren()) prev = prev->GetLastChild();
  return prev;
}

// Asks only whether the ancestors are expanded; the node's own state and the scroll position play
// no part.
bool TTreeNode::IsVisible() const {
  for (const TTreeNode* p = Parent(); p; p = p->Parent())
    if (!p->FExpanded) return false;
  return true;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
  // Starts at the parent, so a node does not count as its own parent.
  for (const TTreeNode* p = Parent(); p; p = p->Parent())
    if (p == Value) return true;
  return false;
}

void TTreeNode::SetExpanded(bool Value) {
  if (Value)
    Expand(false);
  else
    Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
  // A leaf does not expand, and the view can refuse through CanExpand.
  if (HasChildren() && !FExpanded && TreeView()->CanExpand(this)) {
    // Set before the view is notified, so that code run from there already sees the node expanded.
    FExpanded = true;
    Changed();
    TreeView()->DidExpand(this);
  }
  // Goes on to the children even when this node was refused or already open. The size is read
  // again on each pass, so a list that changes meanwhile leaves no stale iterator.
  if (Recurse)
    for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  // The children go first and regardless of this node's own state, so a refusal here does not keep
  // the branches below from closing.
  if (Recurse)
    for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Collapse(true);
  if (!FExpanded || !TreeView()->CanCollapse(this)) return;
  FExpanded = false;
  Changed();
  TreeView()->DidCollapse(this);
}

bool TTreeNode::Selected() const {
  // The selection is kept in the view, not in the node, so selecting another node there needs no
  // change here.
  return TreeView()->Selected() == this;
}

void TTreeNode::SetSelected(bool Value) {
  if (Value)
    TreeView()->SetSelected(this);
  else if (Selected())
    TreeView()->SetSelected(nullptr);
}

bool TTreeNode::Focused() const {
  return Selected() && TreeView()->Focused();
}

void TTreeNode::MakeVisible() {
  // Each ancestor goes through Expand, so the view can refuse one, and the node may then stay
  // hidden.
  for (TTreeNode* p = Parent(); p; p = p->Parent()) p->Expand(false);
  TreeView()->MakeVisible(this);
}

bool TTreeNode::EditText() {
  return TreeView()->StartEdit(this);
}

void TTreeNode::EndEdit(bool Cancel) {
  // Does nothing unless this very node is being edited. The view's flag means accept, hence the
  // inverted Cancel.
  if (TreeView()->EditingNode() == this) TreeView()->EditorDone(!Cancel, true);
}

void TTreeNode::Delete() {
  // Destroys this node together with its children; neither it nor pointers into its branch may be
  // used afterwards.
  FOwner->Delete(this);
}

// Each child goes through TTreeNodes::Delete, so the view hears of every node removed; taking the
// last one spares shifting the rest.
void TTreeNode::DeleteChildren() {
  while (HasChildren()) FOwner->Delete(FChildren.back().get());
}

void TTreeNode::Assign(TPersistent* Source) {
  auto* node = dynamic_cast<TTreeNode*>(Source);
  if (!node) {
    TPersistent::Assign(Source);
    return;
  }
  if (node == this) return;
  // Its own children would go before they were copied.
  if (node->HasAsParent(this)) throw EInvalidOperation("A node cannot take a copy of its child");
  FText = node->FText;
  FImageIndex = node->FImageIndex;
  FSelectedIndex = node->FSelectedIndex;
  FStateIndex = node->FStateIndex;
  FOverlayIndex = node->FOverlayIndex;
  FData = node->FData;
  FStoredData = node->FStoredData;
  FExpandedImageIndex = node->FExpandedImageIndex;
  FEnabled = node->FEnabled;
  FHeight = node->FHeight;
  DeleteChildren();
  // Copies the branch recursively. Each added node and each Assign calls Changed, so a large copy
  // should stand between BeginUpdate and EndUpdate, as in TTreeNodes::Assign.
  for (const auto& child : node->FChildren) FOwner->AddChild(this, "")->Assign(child.get());
  // Must follow the copying, because HasChildren looks at the new children. Set directly, so the
  // view is not asked through CanExpand.
  FExpanded = node->FExpanded && HasChildren();
  Changed();
}

// Takes ownership but neither sets the child's parent nor reports a change: the child must have
// been built with this node as its parent, and Index must lie from 0 to Count().
TTreeNode* TTreeNode::Adopt(std::unique_ptr<TTreeNode> Child, int Index) {
  // Fetched before the move, which leaves Child empty.
  TTreeNode* raw = Child.get();
  FChildren.insert(FChildren.begin() + Index, std::move(Child));
  return raw;
}

void TTreeNode::Fill(TStoredTreeNode& Stored) const {
  Stored.Text = FText;
  Stored.ImageIndex = FImageIndex;
  Stored.SelectedIndex = FSelectedIndex;
  Stored.StateIndex = FStateIndex;
  Stored.OverlayIndex = FOverlayIndex;
  // The number kept for the file is FStoredData; FData is not stored, and Take does not set it.
  Stored.Data = FStoredData;
  Stored.ExpandedImageIndex = FExpandedImageIndex;
  Stored.Enabled = FEnabled;
  Stored.Height = FHeight;
  Stored.Expanded = FExpanded;
  // Sized once before the recursion, so the references handed to the children stay valid.
  Stored.Children.resize(FChildren.size());
  for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Fill(Stored.Children[i]);
}

// Counterpart of Fill for a freshly made node: it adds children without removing old ones, and
// leaves the call to Changed to Load.
void TTreeNode::Take(const TStoredTreeNode& Stored) {
  FText = Stored.Text;
  FImageIndex = Stored.ImageIndex;
  FSelectedIndex = Stored.SelectedIndex;
  FStateIndex = Stored.StateIndex;
  FOverlayIndex = Stored.OverlayIndex;
  FStoredData = Stored.Data;
  FExpandedImageIndex = Stored.ExpandedImageIndex;
  FEnabled = Stored.Enabled;
  FHeight = Stored.Height;
  for (const TStoredTreeNode& child : Stored.Children)
    Adopt(std::make_unique<TTreeNode>(FOwner, this), Count())->Take(child);
  // Read without asking: the file says how the tree was left.
  FExpanded = Stored.Expanded && HasChildren();
}

// TTreeNodes

TTreeNodes::TTreeNodes(TTreeView* AOwner)
    : FOwner(AOwner), FRoot(std::make_unique<TTreeNode>(this, nullptr)) {}

// The nodes go with FRoot, without the NodeRemoving calls that Clear makes.
TTreeNodes::~TTreeNodes() = default;

TPersistent* TTreeNodes::GetOwner() const {
  return FOwner;
}

// Counts the nodes of all levels by walking the tree, unlike TTreeNode::Count, which covers the
// direct children.
int TTreeNodes::Count() const {
  int n = 0;
  for (const TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++n;
  return n;
}

// Finds the node by walking from the first one, so a loop over all indexes costs quadratic time;
// GetNext does the same in one pass. A negative index and one past the end both reach the throw.
TTreeNode* TTreeNodes::Item(int Index) const {
  if (Index >= 0) {
    int i = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext(), ++i)
      if (i == Index) return node;
  }
  throw EListError(Format("List index out of bounds (%d)", Index));
}

TTreeNode* TTreeNodes::GetFirstNode() const {
  return FRoot->GetFirstChild();
}

// All the adding methods end here. A null Parent stands for the root, and Index is not checked, so
// callers pass 0, the count or a sibling's index.
TTreeNode* TTreeNodes::AddAt(TTreeNode* Parent, int Index, const std::string& S) {
  TTreeNode* parent = Parent ? Parent : FRoot.get();
  if (parent->FOwner != this) throw EInvalidOperation("The node belongs to another tree");
  TTreeNode* node = parent->Adopt(std::make_unique<TTreeNode>(this, parent), Index);
  // Set directly rather than by SetText, so that adding a node reports one change and not two.
  node->FText = S;
  Changed();
  return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) {
  TTreeNode* parent = Sibling ? Sibling->Parent() : nullptr;
  // The sibling only tells the parent: the new node goes to the end of that list, not next to the
  // sibling. Insert is the one that places it right before.
  return AddAt(parent, (parent ? parent : FRoot.get())->Count(), S);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& S) {
  return AddAt(Sibling ? Sibling->Parent() : nullptr, 0, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
  return AddAt(Parent, (Parent ? Parent : FRoot.get())->Count(), S);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) {
  return AddAt(Parent, 0, S);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
  // With no sibling to stand before, the node goes to the end of the top level.
  if (!Sibling) return AddChild(nullptr, S);
  return AddAt(Sibling->Parent(), Sibling->Index(), S);
}

void TTreeNodes::Removing(TTreeNode* Node) {
  // Children before their parent, and all of them while the whole branch is still alive, so the
  // view can drop what it holds on each node.
  for (const auto& child : Node->FChildren) Removing(child.get());
  FOwner->NodeRemoving(Node);
}

void TTreeNodes::Delete(TTreeNode* Node) {
  // Ignores null, a node of another tree and the root itself, which has no parent.
  if (!Node || Node->FOwner != this || !Node->FParent) return;
  Removing(Node);
  // Kept in a local because the erase below destroys Node and its branch.
  TTreeNode* parent = Node->FParent;
  parent->FChildren.erase(parent->FChildren.begin() + Node->Index());
  // A node that lost its last child must not stay expanded, or a child added later would show at
  // once.
  if (parent->FChildren.empty()) parent->FExpanded = false;
  Changed();
}

void TTreeNodes::Clear() {
  if (!FRoot->HasChildren()) return;
  // Joins the deletions into one NodesChanged; the early return above keeps an empty tree from
  // reporting anything.
  BeginUpdate();
  while (FRoot->HasChildren()) Delete(FRoot->GetLastChild());
  EndUpdate();
}

void TTreeNodes::BeginUpdate() {
  // Calls nest: with two open, only the second EndUpdate notifies the view.
  ++FUpdateCount;
}

void TTreeNodes::EndUpdate() {
  // A surplus EndUpdate is ignored instead of taking the count below zero.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) {
    // Cleared before the call, so a BeginUpdate and EndUpdate pair run from within NodesChanged
    // does not report the same change again.
    FChanged = false;
    FOwner->NodesChanged();
  }
}

void TTreeNodes::Changed() {
  if (FUpdateCount > 0) {
    FChanged = true;
    return;
  }
  FOwner->NodesChanged();
}

void TTreeNodes::Assign(TPersistent* Source) {
  auto* nodes = dynamic_cast<TTreeNodes*>(Source);
  if (!nodes) {
    TPersistent::Assign(Source);
    return;
  }
  if (nodes == this) return;
  BeginUpdate();
  Clear();
  for (const TTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNextSibling())
    AddChild(nullptr, "")->Assign(const_cast<TTreeNode*>(n));
  // The format comes along, so the copy is saved in the same form as its source if the texts fit.
  FFormat = nodes->FFormat;
  EndUpdate();
}

std::vector<TStoredTreeNode> TTreeNodes::Stored() const {
  TStoredTreeNode root;
  FRoot->Fill(root);
  // Children is a member of the local, so without the move the return would copy the whole tree.
  return std::move(root.Children);
}

void TTreeNodes::Load(const std::vector<TStoredTreeNode>& Nodes, TTreeNodeFormat Format) {
  BeginUpdate();
  Clear();
  for (const TStoredTreeNode& node : Nodes)
    FRoot->Adopt(std::make_unique<TTreeNode>(this, FRoot.get()), FRoot->Count())->Take(node);
  // Remembered so that the next save starts from the form that was read.
  FFormat = Format;
  // Called by hand because Adopt and Take report nothing, and Clear is silent when the tree was
  // empty.
  Changed();
  EndUpdate();
}

void TTreeNodes::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // Only the form that holds every text is written; both are read.
  const bool has = FRoot->HasChildren();
  std::vector<TStoredTreeNode> stored;
  TTreeNodeFormat written = FFormat;
  if (has) {
    stored = Stored();
    // May differ from FFormat when a text has outgrown it; FFormat itself stays, so the tree
    // returns to its old form once the texts fit again.
    written = FittingFormat(FFormat, stored);
  }
  // Captures copies, so it stays valid after this method returns. Both properties get the same
  // writer, and the flags passed with them let at most one be written: none for an empty tree.
  const auto write = [stored, written](TStream& s) { WriteTreeNodes(s, written, stored); };
  const bool wide = std::string(StoredPropertyName(written)) == "NodeData";
  Filer->DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        TTreeNodeFormat format = tnfAnsiData;
        // The whole property is parsed before Load clears the tree, so a read error leaves the
        // present nodes in place.
        std::vector<TStoredTreeNode> nodes = ReadTreeData(s, format);
        Load(nodes, format);
      },
      write, has && !wide);
  Filer->DefineBinaryProperty(
      "NodeData",
      [this](TStream& s) {
        // Only a starting value: ReadNodeData replaces it according to the version byte.
        TTreeNodeFormat format = tnfNodeData3;
        std::vector<TStoredTreeNode> nodes = ReadNodeData(s, format);
        Load(nodes, format);
      },
      write, has && wide);
}

}  // namespace vitrel
