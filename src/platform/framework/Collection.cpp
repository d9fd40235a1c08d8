/*
 * Holds items in an ordered vector and keeps each item's back pointer in step with it. Joining and
 * leaving run through InsertItem and RemoveItem, which update both sides, call Notify and then
 * Changed. Changes are announced through Update, which is held back while FUpdateCount is above
 * zero; Insert, Clear and Assign raise that count around their several steps. An item's destructor
 * takes it out of its collection, so code here that deletes items detaches them first.
 */
#include "platform/framework/Collection.h"

#include <algorithm>
#include <memory>

#include "platform/framework/PropInfo.h"

namespace vitrel {

namespace {

// Runs Body inside an update bracket that is closed however Body ends.
template <class F>
void InUpdate(TCollection& Collection, F Body) {
  Collection.BeginUpdate();
  try {
    Body();
  } catch (...) {
    // Without this a Body that throws would leave the count raised and silence Update from then
    // on.
    Collection.EndUpdate();
    throw;
  }
  Collection.EndUpdate();
}

}  // namespace

// TCollectionItem

TCollectionItem::~TCollectionItem() {
  // Derived parts of the item are already destroyed here, so a Notify override reached this way
  // may use it only as a TCollectionItem.
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  const int current = Index();
  if (current < 0 || current == Value) return;
  auto& items = FCollection->FItems;
  if (Value < 0 || Value >= static_cast<int>(items.size()))
    throw EListError(Format("List index out of bounds (%d)", Value));
  // Value is the final position, counted after the item is taken out: moving A to 2 in A B C D
  // gives B C D, then B C A D.
  items.erase(items.begin() + current);
  items.insert(items.begin() + Value, this);
  Changed(true);
}

std::string TCollectionItem::DisplayName() const {
  return ClassName();
}

void TCollectionItem::SetDisplayName(const std::string&) {
  Changed(false);
}

TPersistent* TCollectionItem::GetOwner() const {
  return FCollection;
}

std::string TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  return FCollection->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// TCollection

TCollection::TCollection(const TClassInfo* ItemClass)
    : FItemClass(ItemClass ? ItemClass : TCollectionItem::ClassInfo()) {}

TCollection::~TCollection() {
  // The raised count suppresses Update, and clearing FCollection before each delete keeps the
  // item's destructor from calling RemoveItem on a collection that is going away.
  FUpdateCount = 1;
  while (!FItems.empty()) {
    TCollectionItem* item = FItems.back();
    FItems.pop_back();
    item->FCollection = nullptr;
    delete item;
  }
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == ID) return item;
  return nullptr;
}

TCollectionItem* TCollection::Add() {
  std::unique_ptr<TObject> made(FItemClass->Create(nullptr));
  auto* item = dynamic_cast<TCollectionItem*>(made.get());
  if (!item) throw EListError("Invalid property value");
  made.release();
  try {
    InsertItem(item);
  } catch (...) {
    // A refused item never got its FCollection and is freed here. If Notify or Update threw after
    // it joined, the collection owns it and it stays.
    if (item->FCollection != this) delete item;
    throw;
  }
  return item;
}

TCollectionItem* TCollection::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
  // One structural change, not an addition followed by a move.
  TCollectionItem* item = nullptr;
  InUpdate(*this, [&] {
    item = Add();
    // Relies on the new item still being last, so a Notify override must not add or reorder items
    // on cnAdded. With a b c and Index 1, Add gives a b c n and the move gives a n b c.
    FItems.pop_back();
    FItems.insert(FItems.begin() + Index, item);
  });
  return item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* item = Items(Index);
  // Delete sends cnDeleting and then, from RemoveItem, cnExtracting; Clear sends only
  // cnExtracting.
  Notify(item, cnDeleting);
  RemoveItem(item);
  delete item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  InUpdate(*this, [this] {
    while (!FItems.empty()) {
      TCollectionItem* item = FItems.back();
      RemoveItem(item);
      delete item;
    }
  });
}

void TCollection::Exchange(int Index1, int Index2) {
  Items(Index1);
  Items(Index2);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  Changed();
}

void TCollection::InsertItem(TCollectionItem* Item) {
  if (!Item->InheritsFrom(FItemClass)) throw EListError("Invalid property value");
  FItems.push_back(Item);
  Item->FCollection = this;
  // The counter never goes back, so an item that leaves and rejoins gets a new ID.
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Sent while the item is still listed, so its Index and Collection remain valid for the
  // receiver.
  Notify(Item, cnExtracting);
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it != FItems.end()) FItems.erase(it);
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::BeginUpdate() {
  ++FUpdateCount;
}

void TCollection::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  // With two open brackets the first EndUpdate brings 2 to 1 and stays silent; the second reaches
  // 0 and announces, even if nothing changed inside.
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Clearing first would otherwise empty the source as well.
  if (source == this) return;
  InUpdate(*this, [&] {
    Clear();
    for (TCollectionItem* item : std::vector<TCollectionItem*>(source->FItems)) Add()->Assign(item);
  });
}

std::string TCollection::GetPropName() const {
  TPersistent* owner = GetOwner();
  if (!owner) return {};
  for (const TPropInfo& p : PublishedProperties(owner).Properties())
    if (p.Kind == tkClass && p.GetObj(owner) == this) return p.Name;
  return {};
}

std::string TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  const std::string path = owner->GetNamePath();
  const std::string prop = GetPropName();
  if (path.empty() || prop.empty()) return ClassName();
  return path + "." + prop;
}

}  // namespace vitrel
