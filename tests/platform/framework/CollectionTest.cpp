/*
 * Checks when collections announce changes, how assignment copies items and how name paths are
 * formed. Two kinds of collection serve as probes: one counts Update calls and keeps the last
 * argument, the other mixes structural updates with immediate announcements from its items. A null
 * Update argument stands for a structural change, while an item pointer names the one item that
 * changed. BeginUpdate and EndUpdate form brackets that nest, and the tests reset their counters
 * after setup so that only the action under test is measured.
 */
#include "platform/framework/Collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/Component.h"

namespace vitrel {
namespace {

class TNamedItem : public TCollectionItem {
  VITREL_CLASS(TNamedItem, TCollectionItem)
  std::string DisplayName() const override {
    // An item without a name falls back to the inherited text, which the tests see as the class
    // name.
    return FName.empty() ? inherited::DisplayName() : FName;
  }
  void SetDisplayName(const std::string& Value) override {
    // The name is stored before the inherited call, because that call triggers the announcement
    // and a listener must already see the new name.
    FName = Value;
    inherited::SetDisplayName(Value);
  }
  void Assign(TPersistent* Source) override {
    if (auto* s = dynamic_cast<TNamedItem*>(Source)) {
      // This writes the field directly and so announces nothing itself. In a collection-wide
      // Assign the closing bracket reports the change.
      FName = s->FName;
      return;
    }
    inherited::Assign(Source);
  }
  std::string FName;
};

// Counts Update calls and remembers their argument.
class TCountingCollection : public TOwnedCollection {
  VITREL_CLASS(TCountingCollection, TOwnedCollection)
  explicit TCountingCollection(TPersistent* AOwner = nullptr)
      : TOwnedCollection(AOwner, TNamedItem::ClassInfo()) {}
  void Update(TCollectionItem* Item) override {
    ++Updates;
    LastItem = Item;
  }
  int Updates = 0;
  TCollectionItem* LastItem = nullptr;
};

// Every row starts from a fresh collection of two items, so count is the size after the action: 3
// after one Add, 5 after three. A move to the item's present index is no change and expects 0
// updates.
TEST(CollectionTest, EachStructuralChangeIsAnnouncedOnce) {
  struct Case {
    const char* what;
    std::function<void(TCountingCollection&)> action;
    int updates;
    int count;
  } cases[] = {
      {"Add", [](TCountingCollection& c) { c.Add(); }, 1, 3},
      {"Insert", [](TCountingCollection& c) { c.Insert(0); }, 1, 3},
      {"Delete", [](TCountingCollection& c) { c.Delete(0); }, 1, 1},
      {"delete an item", [](TCountingCollection& c) { delete c.Items(1); }, 1, 1},
      {"Clear", [](TCountingCollection& c) { c.Clear(); }, 1, 0},
      {"Exchange", [](TCountingCollection& c) { c.Exchange(0, 1); }, 1, 2},
      {"move by Index", [](TCountingCollection& c) { c.Items(0)->SetIndex(1); }, 1, 2},
      {"Index unchanged", [](TCountingCollection& c) { c.Items(0)->SetIndex(0); }, 0, 2},
      {"three adds in a bracket",
       [](TCountingCollection& c) {
         c.BeginUpdate();
         c.Add();
         c.Add();
         c.Add();
         c.EndUpdate();
       },
       1, 5},
      {"nested brackets",
       [](TCountingCollection& c) {
         // The count goes 2, 1, 2. The inner EndUpdate leaves the outer bracket open, so the
         // deletion and the addition share one announcement.
         c.BeginUpdate();
         c.BeginUpdate();
         c.Delete(0);
         c.EndUpdate();
         c.Add();
         c.EndUpdate();
       },
       1, 2},
      {"empty bracket",
       [](TCountingCollection& c) {
         // Closing the outermost bracket announces even when nothing changed inside it.
         c.BeginUpdate();
         c.EndUpdate();
       },
       1, 2},
  };
  for (const Case& c : cases) {
    TCountingCollection coll;
    coll.Add();
    coll.Add();
    // The two Adds above have already announced themselves and must not count.
    coll.Updates = 0;
    c.action(coll);
    EXPECT_EQ(coll.Updates, c.updates) << c.what;
    EXPECT_EQ(coll.Count(), c.count) << c.what;
  }
  // Clearing a collection that has no items is silent, unlike the Clear row above.
  TCountingCollection empty;
  empty.Clear();
  EXPECT_EQ(empty.Updates, 0);
}

TEST(CollectionTest, ItemChangesNameTheItemAndMoveBetweenCollections) {
  TCountingCollection a, b;
  auto* item = static_cast<TNamedItem*>(a.Add());
  a.Add();
  a.Updates = 0;
  item->SetDisplayName("First");
  EXPECT_EQ(a.Updates, 1);
  EXPECT_EQ(a.LastItem, item);
  // The move is structural for both sides: a is told with a null item and goes from 1 to 2
  // updates, and b gets its first.
  item->SetCollection(&b);
  EXPECT_EQ(a.Updates, 2);
  EXPECT_EQ(a.LastItem, nullptr);
  EXPECT_EQ(b.Updates, 1);
  EXPECT_EQ(item->Collection(), &b);
  EXPECT_EQ(item->Index(), 0);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(a.Items(0)->DisplayName(), "TNamedItem");
  // IDs keep counting and are found again.
  EXPECT_EQ(b.FindItemID(item->ID()), item);
  try {
    a.Items(1);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (1)");
  }
}

TEST(CollectionTest, AssignCopiesItemsInsideOneBracket) {
  TCountingCollection source, dest;
  static_cast<TNamedItem*>(source.Add())->SetDisplayName("x");
  static_cast<TNamedItem*>(source.Add())->SetDisplayName("y");
  // This item must be replaced, not kept: the final count is 2 rather than 3.
  dest.Add();
  dest.Updates = 0;
  dest.Assign(&source);
  EXPECT_EQ(dest.Updates, 1);
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_EQ(dest.Items(1)->DisplayName(), "y");
  EXPECT_NE(dest.Items(1), source.Items(1));
  TPersistent other;
  try {
    dest.Assign(&other);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TCountingCollection");
  }
}

class TCollectionOwner : public TComponent {
  VITREL_CLASS(TCollectionOwner, TComponent)
  explicit TCollectionOwner(TComponent* AOwner) : TComponent(AOwner), FItems(this) {}
  static void Publish(TPublisher<TCollectionOwner>& p) {
    // The published name supplies the "Items" part of the name path.
    p.Object("Items", &TCollectionOwner::Items);
  }
  // The collection is a member and lives exactly as long as its owner. The cast lets the const
  // getter hand out a pointer that callers can modify.
  TCountingCollection* Items() const { return const_cast<TCountingCollection*>(&FItems); }
  TCountingCollection FItems;
};

TEST(CollectionTest, NamePathsFollowTheOwnersProperty) {
  TCollectionOwner owner(nullptr);
  owner.SetName("List1");
  owner.Items()->Add();
  TCollectionItem* item = owner.Items()->Add();
  EXPECT_EQ(owner.Items()->GetNamePath(), "List1.Items");
  EXPECT_EQ(item->GetNamePath(), "List1.Items[1]");
  EXPECT_EQ(item->GetOwner(), owner.Items());
}

// The shape of an image list: items own a picture whose size changes are
// announced at once through the collection's own Changed, while structural
// changes arrive through Update.
class TPictureItem : public TCollectionItem {
  VITREL_CLASS(TPictureItem, TCollectionItem)
  void SetSize(int Value);
  void Assign(TPersistent* Source) override {
    if (auto* s = dynamic_cast<TPictureItem*>(Source)) {
      // Going through SetSize makes a copied picture announce itself, even while the collection is
      // inside a bracket.
      SetSize(s->Size);
      return;
    }
    inherited::Assign(Source);
  }
  int Size = 0;
};

class TPictureCollection : public TCollection {
  VITREL_CLASS(TPictureCollection, TCollection)
  TPictureCollection() : TCollection(TPictureItem::ClassInfo()) {}
  void Changed() { ++Announced; }  // what the owning list hears
  int Announced = 0;

 protected:
  void Update(TCollectionItem* Item) override {
    inherited::Update(Item);
    Changed();
  }
};

// Defined here because the cast and the call need the complete collection type. An equal size
// returns early, and an item outside such a collection changes silently.
void TPictureItem::SetSize(int Value) {
  if (Value == Size) return;
  Size = Value;
  if (auto* c = dynamic_cast<TPictureCollection*>(Collection())) c->Changed();
}

TEST(CollectionTest, ImmediateItemChangesAndOneStructuralChangePerBracket) {
  TPictureCollection source;
  // Sizes 1 to 3 all differ from the initial 0, so each copy made later counts as a size change.
  for (int i = 1; i <= 3; ++i) static_cast<TPictureItem*>(source.Add())->SetSize(i);
  TPictureCollection copy;
  copy.Assign(&source);
  // One per copied picture (its size changes inside the bracket) and one
  // when the bracket ends.
  EXPECT_EQ(copy.Announced, 4);
  copy.Announced = 0;
  copy.BeginUpdate();
  // The size goes from 1 to 9 and is heard at once. The deletion that follows waits for EndUpdate,
  // which raises the count from 1 to 2.
  static_cast<TPictureItem*>(copy.Items(0))->SetSize(9);
  copy.Delete(2);
  EXPECT_EQ(copy.Announced, 1);
  copy.EndUpdate();
  EXPECT_EQ(copy.Announced, 2);
  copy.Announced = 0;
  static_cast<TPictureItem*>(copy.Items(0))->SetSize(9);
  EXPECT_EQ(copy.Announced, 0);
}

}  // namespace
}  // namespace vitrel
