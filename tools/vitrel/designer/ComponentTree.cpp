/*
 * Flattens a designed form into indented lines, parents before their children. ComponentTree
 * starts with the root and descends through the controls that hold others, and AddItems puts the
 * collection items of each component right below it.
 */
#include "designer/ComponentTree.h"

#include <functional>

#include "imaging/Transform32.h"
#include "platform/controls/Control.h"
#include "platform/controls/WinControl.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/PropInfo.h"

namespace vitrel::tool {

namespace {

std::string Indent(int Level) {
  return std::string(2 * static_cast<size_t>(Level), ' ');
}

// The items of one published sub-object that holds a list of them, with
// their texts; nothing for any other sub-object.
std::vector<std::pair<TPersistent*, std::string>> ItemsOf(TObject* Holder) {
  std::vector<std::pair<TPersistent*, std::string>> items;
  if (auto* collection = dynamic_cast<TCollection*>(Holder)) {
    for (int i = 0; i < collection->Count(); ++i) {
      TCollectionItem* item = collection->Items(i);
      items.emplace_back(item, std::to_string(i) + " - " + item->DisplayName());
    }
  } else if (auto* chain = dynamic_cast<TTransform32Collection*>(Holder)) {
    int i = 0;
    for (TTransform32Item* item : chain->List())
      items.emplace_back(item, std::to_string(i++) + " - " + item->ClassName());
  }
  return items;
}

void AddItems(TComponent* Component, int Level, std::vector<TTreeEntry>& Out) {
  for (const TPropInfo& p : PublishedProperties(Component).Properties()) {
    // Only an object property with a getter can lead to a list of items.
    if (p.Kind != tkClass || !p.GetObj) continue;
    const auto items = ItemsOf(p.GetObj(Component));
    // An empty collection gets no line, not even its property name.
    if (items.empty()) continue;
    // For a component at level 0 this gives "  Images", with its items below as "    0 - ...".
    Out.push_back({Indent(Level) + p.Name, Component, false, true});
    for (const auto& [item, text] : items)
      Out.push_back({Indent(Level + 1) + text, item, true, false});
  }
}

}  // namespace

std::vector<TTreeEntry> ComponentTree(TComponent* Root) {
  std::vector<TTreeEntry> out;
  if (!Root) return out;
  out.push_back({Root->Name() + ": " + Root->ClassName(), Root, false});
  AddItems(Root, 1, out);
  std::function<void(TComponent*, int)> add = [&](TComponent* Parent, int Level) {
    for (TComponent* c : Root->ComponentList()) {
      auto* control = dynamic_cast<TControl*>(c);
      // Components that are no controls, and controls without a parent, are listed directly under
      // the root.
      TComponent* holder = control && control->Parent() ? control->Parent() : Root;
      if (holder != Parent) continue;
      out.push_back({Indent(Level) + c->Name() + ": " + c->ClassName(), c, false});
      AddItems(c, Level + 1, out);
      // Each call scans the root's whole list for the children of one parent, so only controls
      // that can be a parent are worth descending into.
      if (dynamic_cast<TWinControl*>(c)) add(c, Level + 1);
    }
  };
  add(Root, 1);
  return out;
}

}  // namespace vitrel::tool
