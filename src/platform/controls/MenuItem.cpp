/*
 * Builds the tree of menu entries. A parent's FItems and a child's FParent describe the same link,
 * so Insert and Delete change both together, and the other ways in and out go through these two.
 * Only a menu's root entry knows its menu; other entries find it by walking up.
 */
#include "platform/controls/MenuItem.h"

#include <algorithm>

#include "platform/controls/Menu.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // Sub-entries go first, while this entry can still take their Remove calls.
  Clear();
  if (FParent) FParent->Remove(this);
}

void TMenuItem::Publish(TPublisher<TMenuItem>& p) {
  p.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
      .Type("TCaption")
      .Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
      .Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
      .String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
      .Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
      .Event("OnClick", &TMenuItem::OnClick);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) {
  Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
  // Walks from this entry up to the root, so an entry cannot be put inside itself or one of its
  // own descendants. The FParent test above misses a root, which has no parent.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EMenuError("Menu inserted twice");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Delete(int Index) {
  TMenuItem* item = Items(Index);
  FItems.erase(FItems.begin() + Index);
  item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
  const int i = IndexOf(Item);
  if (i < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(i);
}

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  // Null when the topmost entry is not the root of a menu, as for a detached entry.
  return root->FMenu;
}

void TMenuItem::Click() {
  if (FEnabled) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // An entry directly below the root names the menu as its parent, so the root stays hidden;
  // SetParentComponent maps the menu back to its root.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  // The old link is cut first, since Add refuses an entry that has a parent. A value that is
  // neither a menu nor an entry leaves this one detached.
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(Value))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (TMenuItem* item : FItems)
    if (item->Owner() == Root) Proc(item);
}

}  // namespace vitrel
