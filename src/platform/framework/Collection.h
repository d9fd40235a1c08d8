// Owned, ordered collections of items of one class, with update brackets and
// the virtual Update that announces structural changes.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/Persistent.h"

namespace vitrel {

class TCollection;

enum TCollectionNotification : uint8_t { cnAdded, cnExtracting, cnDeleting };

// Items join a collection once they are fully built (TCollection::Add or
// Insert, or SetCollection), so whoever reacts to the addition sees the
// whole item.
class TCollectionItem : public TPersistent {
  VITREL_CLASS(TCollectionItem, TPersistent)

  TCollectionItem() = default;
  // Leaves its collection (one announced change).
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return FCollection; }
  // Leaves the old collection and joins the new one (each announces it).
  virtual void SetCollection(TCollection* Value);
  // Unique within the collection, in joining order; never reused.
  int ID() const { return FID; }
  // The position in the collection; -1 outside one.
  int Index() const;
  // Moves the item; announced as a change of the whole collection.
  virtual void SetIndex(int Value);
  // The default is the class name.
  virtual std::string DisplayName() const;
  virtual void SetDisplayName(const std::string& Value);

  TPersistent* GetOwner() const override;
  // "<collection path>[<index>]".
  std::string GetNamePath() const override;

 protected:
  // Announces a change of this item (or, with AllItems, of all of them)
  // unless the collection is inside an update bracket.
  void Changed(bool AllItems);

 private:
  TCollection* FCollection = nullptr;
  int FID = 0;

  friend class TCollection;
};

class TCollection : public TPersistent {
  VITREL_CLASS(TCollection, TPersistent)

  explicit TCollection(const TClassInfo* ItemClass);
  // Frees the items without announcing anything.
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  // A new item of ItemClass at the end; one announced change.
  TCollectionItem* Add();
  // A new item at Index; one announced change.
  TCollectionItem* Insert(int Index);
  // Frees the item at Index; one announced change.
  void Delete(int Index);
  // Frees every item; one announced change when there were any.
  void Clear();
  void Exchange(int Index1, int Index2);

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
  TCollectionItem* Items(int Index) const;
  void SetItems(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }
  TCollectionItem* FindItemID(int ID) const;
  const TClassInfo* ItemClass() const { return FItemClass; }

  // Nested brackets: changes inside are announced once, by the outermost
  // EndUpdate.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Inside one bracket: clear, then add and assign a copy of each source item.
  void Assign(TPersistent* Source) override;
  // "<owner path>.<property>" when the owner publishes this collection.
  std::string GetNamePath() const override;

 protected:
  // Announces a structural change (Update(nullptr)) unless inside a bracket.
  void Changed();
  // Called after every change announced: nullptr for a structural change or
  // one of all items, the item for a change of that item alone.
  virtual void Update(TCollectionItem* Item);
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  // The owner's published name for this collection, for GetNamePath.
  std::string GetPropName() const;

 private:
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  const TClassInfo* FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;

  friend class TCollectionItem;
};

// A collection whose owner is given at construction (and returned by
// GetOwner), as components publish them.
class TOwnedCollection : public TCollection {
  VITREL_CLASS(TOwnedCollection, TCollection)

  TOwnedCollection(TPersistent* AOwner, const TClassInfo* ItemClass)
      : TCollection(ItemClass), FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

}  // namespace vitrel
