// TTreeNode / TTreeNodes: the nodes of a tree view. A node has a text, the
// image shown normally and the one shown while it is selected, a pointer of
// the program's own (Data, never stored), children and an expanded state.
// TTreeNodes numbers all nodes depth first (Item, Count) and adds, inserts
// and deletes them; deleting a node deletes its children.
//
// Form files hold the nodes as a binary property in one of the stored forms
// of TreeNodeStream.h; the form read is the form written back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/TreeNodeStream.h"
#include "platform/framework/Persistent.h"

namespace vitrel {

class TTreeNodes;
class TTreeView;

class TTreeNode : public TPersistent {
  VITREL_CLASS(TTreeNode, TPersistent)

  TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent);
  ~TTreeNode() override;

  TTreeNodes* Owner() const { return FOwner; }
  TTreeView* TreeView() const;
  // Null for a node at the top level.
  TTreeNode* Parent() const;
  int Level() const;
  // The place among its siblings.
  int Index() const;
  // The place among all nodes, depth first.
  int AbsoluteIndex() const;

  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  int32_t SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int32_t Value);
  int32_t StateIndex() const { return FStateIndex; }
  void SetStateIndex(int32_t Value);
  int32_t OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int32_t Value);
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }

  int Count() const { return static_cast<int>(FChildren.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TTreeNode* Item(int Index) const;
  bool HasChildren() const { return !FChildren.empty(); }
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // Depth first: the first child, else the next sibling of the nearest
  // node on the way up that has one.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // The same, over the nodes shown (those whose parents are all expanded).
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  bool IsVisible() const;
  bool HasAsParent(const TTreeNode* Value) const;

  // Expanding and collapsing ask OnExpanding / OnCollapsing first and tell
  // OnExpanded / OnCollapsed after; a node without children stays collapsed.
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  bool Selected() const;
  void SetSelected(bool Value);
  bool Focused() const;
  void MakeVisible();
  // Opens the tree's editor on the text; false when ReadOnly or OnEditing
  // refuses. EndEdit closes it, keeping the text unless Cancel.
  bool EditText();
  void EndEdit(bool Cancel);
  // Frees the node and its children.
  void Delete();
  void DeleteChildren();

  void Assign(TPersistent* Source) override;

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  void Changed();
  TTreeNode* Adopt(std::unique_ptr<TTreeNode> Child, int Index);
  void Fill(TStoredTreeNode& Stored) const;
  void Take(const TStoredTreeNode& Stored);

  TTreeNodes* FOwner;
  TTreeNode* FParent;  // the hidden root for top-level nodes
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  std::string FText;
  int32_t FImageIndex = -1;
  int32_t FSelectedIndex = -1;
  int32_t FStateIndex = -1;
  int32_t FOverlayIndex = -1;
  void* FData = nullptr;
  bool FExpanded = false;
  // Values the stored forms carry that this tree does not use; kept so that
  // a form file writes back what it read.
  uint32_t FStoredData = 0;
  int32_t FExpandedImageIndex = -1;
  bool FEnabled = true;
  int32_t FHeight = 0;
};

class TTreeNodes : public TPersistent {
  VITREL_CLASS(TTreeNodes, TPersistent)

  explicit TTreeNodes(TTreeView* AOwner);
  ~TTreeNodes() override;

  TTreeView* Owner() const { return FOwner; }
  // All nodes.
  int Count() const;
  // The node at a depth-first place; raises EListError
  // "List index out of bounds (%d)".
  TTreeNode* Item(int Index) const;
  TTreeNode* operator[](int Index) const { return Item(Index); }
  TTreeNode* GetFirstNode() const;
  int TopLevelCount() const { return FRoot->Count(); }
  TTreeNode* TopLevelItem(int Index) const { return FRoot->Item(Index); }

  // A node after the last sibling of Sibling (at the top level for null).
  TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
  TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
  // A node after the last child of Parent (at the top level for null).
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
  // A node before Sibling (the last at the top level for null).
  TTreeNode* Insert(TTreeNode* Sibling, const std::string& S);
  void Delete(TTreeNode* Node);
  void Clear();

  // Changes inside are shown once, when the outermost bracket ends.
  void BeginUpdate();
  void EndUpdate();

  // The stored form written to form files: the one read, or the classic one.
  TTreeNodeFormat StoredFormat() const { return FFormat; }
  void SetStoredFormat(TTreeNodeFormat Value) { FFormat = Value; }

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  friend class TTreeNode;
  void Changed();
  void Removing(TTreeNode* Node);
  std::vector<TStoredTreeNode> Stored() const;
  void Load(const std::vector<TStoredTreeNode>& Nodes, TTreeNodeFormat Format);
  TTreeNode* AddAt(TTreeNode* Parent, int Index, const std::string& S);

  TTreeView* FOwner;
  std::unique_ptr<TTreeNode> FRoot;
  TTreeNodeFormat FFormat = tnfNodeData3;
  int FUpdateCount = 0;
  bool FChanged = false;
};

}  // namespace vitrel
