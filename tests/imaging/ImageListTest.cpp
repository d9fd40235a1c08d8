// The image list: who hears of which change, how often and in which order,
// link registration and release, assignment, and the stored form.
#include "imaging/ImageList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Filer.h"
#include "platform/framework/FormBinary.h"

namespace vitrel {
namespace {

using testing::MakeBitmap;
using testing::Pixels;
using testing::SolidBitmap;

// A list with one link and OnChanged recorded into one journal.
struct TWatchedList {
  // The list is declared before the link, so the link is destroyed first and can still unregister
  // from a living list.
  TBitmaps32List List{nullptr};
  TChangeLink Link;
  std::vector<std::string> Journal;

  TWatchedList() {
    // Both handlers hold this, so a watched list must stay where it was built and not be copied or
    // moved.
    Link.SetOnChange([this] { Journal.push_back("link"); });
    List.RegisterChanges(&Link);
    List.SetOnChanged([this](TObject* Sender) {
      EXPECT_EQ(Sender, &List);
      Journal.push_back("list");
    });
  }
  // Counts just the OnChanged entries. One announcement writes two journal lines, link and list,
  // so the journal size would double the result.
  int Changes() const {
    int n = 0;
    for (const std::string& e : Journal) n += e == "list";
    return n;
  }
  // Adding and filling the pictures writes to the journal as well, so tests clear it before the
  // step they measure.
  void AddImages(int Count, int32_t Size = 2) {
    for (int i = 0; i < Count; ++i)
      List.Images()->Add()->Bitmap32()->Assign(SolidBitmap(Size, Size, 0xFF000000u + i).get());
  }
};

TEST(ImageList, NewListHasNoItemsAndNoLinks) {
  TBitmaps32List list(nullptr);
  EXPECT_EQ(list.Images()->Count(), 0);
  EXPECT_EQ(list.ClientCount(), 0);
  EXPECT_EQ(list.Images()->GetOwner(), &list);
  try {
    // An index outside the list raises an error instead of returning null, and the message names
    // the index.
    list.GetBitmap32(0);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (0)");
  }
  EXPECT_THROW(list.Images()->GetItem(-1), EListError);
}

TEST(ImageList, AddCallsEachLinkThenOnChangedWithTheEmptyBitmapInPlace) {
  TBitmaps32List list(nullptr);
  TChangeLink first, second;
  std::vector<std::string> journal;
  auto seen = [&](const char* who) {
    // The name is captured by value because the handler outlives the call to seen; the list and
    // the journal live as long as the test.
    return [&, who] {
      // The new item and its empty bitmap are there while the news spreads.
      ASSERT_EQ(list.Images()->Count(), 1);
      EXPECT_TRUE(list.GetBitmap32(0)->Empty());
      journal.push_back(who);
    };
  };
  first.SetOnChange(seen("first"));
  second.SetOnChange(seen("second"));
  list.RegisterChanges(&first);
  list.RegisterChanges(&second);
  list.SetOnChanged([&](TObject*) { journal.push_back("list"); });
  // Registration also stores the list in the link, which lets the link unregister itself later.
  EXPECT_EQ(first.Sender(), &list);

  TBitmap32Item* item = list.Images()->Add();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "list"}));
  EXPECT_TRUE(item->Bitmap32()->Empty());
  EXPECT_TRUE(list.IsChanged());
}

// Each row runs on a new list of 2 x 2 pictures. Resizing counts only if the size really changes,
// while structural changes count once per call or once per update bracket.
TEST(ImageList, ChangesAnnouncedPerOperation) {
  struct Case {
    const char* Name;
    int Items;
    std::function<void(TBitmaps32List&)> Change;
    int Want;
  } cases[] = {
      {"resize a bitmap", 1, [](TBitmaps32List& l) { l.GetBitmap32(0)->SetSize(5, 6); }, 1},
      {"resize to the current size", 1, [](TBitmaps32List& l) { l.GetBitmap32(0)->SetSize(2, 2); },
       0},
      {"delete", 2, [](TBitmaps32List& l) { l.Images()->Delete(0); }, 1},
      {"bracketed additions", 0,
       [](TBitmaps32List& l) {
         // The three additions are held back and merged into one announcement when the bracket
         // closes.
         l.Images()->BeginUpdate();
         for (int i = 0; i < 3; ++i) l.Images()->Add();
         l.Images()->EndUpdate();
       },
       1},
      {"clear", 3, [](TBitmaps32List& l) { l.Images()->Clear(); }, 1},
      {"exchange", 2, [](TBitmaps32List& l) { l.Images()->Exchange(0, 1); }, 1},
      {"move", 3, [](TBitmaps32List& l) { l.Images()->GetItem(2)->SetIndex(0); }, 1},
      {"free an item", 2, [](TBitmaps32List& l) { delete l.Images()->GetItem(1); }, 1},
      // The picture writer copies (a new size) and then announces the copy.
      {"picture of another size", 1,
       [](TBitmaps32List& l) {
         // 4 x 1 differs from the 2 x 2 picture, so the resize inside the copy is announced first
         // and the finished copy second.
         TGPBitmap image(4, 1);
         l.GetBitmap32(0)->SetBitmap(&image);
       },
       2},
      {"picture of the same size", 1,
       [](TBitmaps32List& l) {
         // With an equal size the resize stays silent, which leaves just the announcement of the
         // copy.
         TGPBitmap image(2, 2);
         l.GetBitmap32(0)->SetBitmap(&image);
       },
       1},
      {"a bitmap object handed over", 1,
       [](TBitmaps32List& l) { l.SetBitmap32(0, SolidBitmap(3, 3, 0xFF102030).release()); }, 0},
      {"an item takes a copy", 2,
       [](TBitmaps32List& l) {
         // The source item belongs to no list, so filling it is not heard. The single announcement
         // comes from the target growing from 2 x 2 to 7 x 1.
         TBitmap32Item source;
         source.Bitmap32()->Assign(SolidBitmap(7, 1, 0x80FFFFFF).get());
         l.Images()->SetItem(1, &source);
       },
       1},
  };
  for (const Case& c : cases) {
    TWatchedList w;
    w.AddImages(c.Items);
    w.Journal.clear();
    c.Change(w.List);
    EXPECT_EQ(w.Changes(), c.Want) << c.Name;
    // Every change reaches the link first, then OnChanged.
    for (size_t i = 0; i + 1 < w.Journal.size(); i += 2) {
      EXPECT_EQ(w.Journal[i], "link") << c.Name;
      EXPECT_EQ(w.Journal[i + 1], "list") << c.Name;
    }
    // Two entries per announcement also rules out a link called without OnChanged, or the reverse.
    EXPECT_EQ(w.Journal.size(), size_t(2 * c.Want)) << c.Name;
  }
}

// The bracket holds back changes to the collection, not to the pictures in it. The resize is heard
// immediately, giving 1; the deletion waits for EndUpdate, giving 2.
TEST(ImageList, PictureChangesInsideABracketAreAnnouncedAtOnce) {
  TWatchedList w;
  w.AddImages(2);
  w.Journal.clear();
  w.List.Images()->BeginUpdate();
  w.List.GetBitmap32(0)->SetSize(9, 9);
  w.List.Images()->Delete(1);
  EXPECT_EQ(w.Changes(), 1);
  w.List.Images()->EndUpdate();
  EXPECT_EQ(w.Changes(), 2);
}

TEST(ImageList, AssignCopiesPixelsAndAnnouncesEachPictureAndTheBracket) {
  TBitmaps32List source(nullptr);
  const std::vector<std::vector<uint32_t>> images = {
      {0xFF112233, 0x80445566}, {0x01020304, 0xFFFFFFFF}, {0x7F00FF00, 0x00000000}};
  for (const auto& pixels : images)
    source.Images()->Add()->Bitmap32()->Assign(MakeBitmap(2, 1, pixels).get());

  TWatchedList w;
  w.AddImages(1, 5);  // replaced by the copy
  w.Journal.clear();
  w.List.Assign(&source);
  // Three empty pictures each take a 2 x 1 size, which makes three announcements, and the end of
  // the update bracket adds the fourth.
  EXPECT_EQ(w.Changes(), 4);
  ASSERT_EQ(w.List.Images()->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pixels(*w.List.GetBitmap32(i)), images[size_t(i)]) << i;
    // Different pointers show that the pictures were copied, so later edits to one list do not
    // reach the other.
    EXPECT_NE(w.List.GetBitmap32(i), source.GetBitmap32(i)) << i;
  }
}

TEST(ImageList, AWorkingCopyOwnedByAnotherObjectAnnouncesNothing) {
  TWatchedList w;
  w.AddImages(2);
  w.Journal.clear();
  TBitmap32 stranger;
  // News travels through the collection's owner. This owner is a bitmap and not a list, so changes
  // to the copy reach nobody.
  TBitmap32Collection copy(&stranger, TBitmap32Item::ClassInfo());
  copy.Assign(w.List.Images());
  copy.GetItem(0)->Bitmap32()->SetSize(8, 8);
  copy.Add();
  copy.Delete(0);
  // Two items were copied, one was added and the first removed. What remains is one 2 x 2 picture
  // and one empty one.
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_TRUE(w.Journal.empty());
  // Taking the copy back is one ordinary assignment: the 2 x 2 picture is
  // announced, the empty one changes no size, then the bracket ends.
  w.List.Images()->Assign(&copy);
  EXPECT_EQ(w.Changes(), 2);
}

// Registrations are kept as separate entries without a check for duplicates, so each
// RegisterChanges needs its own UnRegisterChanges.
TEST(ImageList, ALinkRegisteredTwiceIsCalledTwiceUntilUnregisteredOnce) {
  TBitmaps32List list(nullptr);
  auto link = std::make_unique<TChangeLink>();
  int calls = 0;
  link->SetOnChange([&] { ++calls; });
  list.RegisterChanges(link.get());
  list.RegisterChanges(link.get());
  list.Images()->Add();
  EXPECT_EQ(calls, 2);
  list.UnRegisterChanges(link.get());
  EXPECT_EQ(list.ClientCount(), 1);
  EXPECT_EQ(link->Sender(), &list);  // still registered once
  list.Images()->Add();
  EXPECT_EQ(calls, 3);
  TChangeLink stranger;
  // Unregistering a link the list does not know changes nothing and raises no error.
  list.UnRegisterChanges(&stranger);
  EXPECT_EQ(list.ClientCount(), 1);
  // Its destruction takes the remaining entry with it.
  link.reset();
  EXPECT_EQ(list.ClientCount(), 0);
  list.Images()->Add();
  EXPECT_EQ(calls, 3);

  TChangeLink twice;
  list.RegisterChanges(&twice);
  list.RegisterChanges(&twice);
  list.UnRegisterChanges(&twice);
  list.UnRegisterChanges(&twice);
  // The link forgets its list only when its last entry is gone; after the first of the two calls
  // it would still point there.
  EXPECT_EQ(twice.Sender(), nullptr);
  EXPECT_EQ(list.ClientCount(), 0);
}

TEST(ImageList, DestroyingALinkUnregistersIt) {
  TBitmaps32List list(nullptr);
  TChangeLink stays;
  int calls = 0;
  stays.SetOnChange([&] { ++calls; });
  auto goes = std::make_unique<TChangeLink>();
  goes->SetOnChange([] { ADD_FAILURE() << "a freed link was called"; });
  // The link that goes is registered first, so its removal moves the remaining one forward in the
  // list, where it must still be called.
  list.RegisterChanges(goes.get());
  list.RegisterChanges(&stays);
  goes.reset();
  EXPECT_EQ(list.ClientCount(), 1);
  list.Images()->Add();
  EXPECT_EQ(calls, 1);
}

TEST(ImageList, DestroyingTheListReleasesEveryLinkWithoutCallingIt) {
  TChangeLink a, b;
  a.SetOnChange([] { ADD_FAILURE() << "called while the list goes"; });
  b.SetOnChange([] { ADD_FAILURE() << "called while the list goes"; });
  {
    TBitmaps32List list(nullptr);
    // The picture is filled before the links are registered, so any call they receive could only
    // come from the destruction.
    list.Images()->Add()->Bitmap32()->SetSize(3, 3);
    list.RegisterChanges(&a);
    list.RegisterChanges(&b);
  }
  // The links outlive the list. Their reference must be cleared, or their own destructors would
  // try to unregister from a freed object.
  EXPECT_EQ(a.Sender(), nullptr);
  EXPECT_EQ(b.Sender(), nullptr);
}

// The links are called directly from Add with nothing catching errors between them. One exception
// therefore skips the later links and OnChanged and reaches whoever made the change.
TEST(ImageList, AFailingLinkStopsTheNewsAndTheErrorReachesTheCaller) {
  TBitmaps32List list(nullptr);
  TChangeLink failing, later;
  int laterCalls = 0, listCalls = 0;
  failing.SetOnChange([] { throw Exception("link failed"); });
  later.SetOnChange([&] { ++laterCalls; });
  list.RegisterChanges(&failing);
  list.RegisterChanges(&later);
  list.SetOnChanged([&](TObject*) { ++listCalls; });
  try {
    list.Images()->Add();
    ADD_FAILURE() << "the link's error did not arrive";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "link failed");
  }
  // The addition is not rolled back: the item is already in the list when the links are told.
  EXPECT_EQ(list.Images()->Count(), 1);
  EXPECT_EQ(laterCalls, 0);
  EXPECT_EQ(listCalls, 0);
}

// The first link removes its own entry while the list is walking through the entries. That round
// ends without reaching the second link, which is called on the next addition, hence one call in
// total over two additions.
TEST(ImageList, ALinkLeavingWhileCalledEndsTheRoundSafely) {
  TBitmaps32List list(nullptr);
  TChangeLink first, second;
  int secondCalls = 0;
  first.SetOnChange([&] { list.UnRegisterChanges(&first); });
  second.SetOnChange([&] { ++secondCalls; });
  list.RegisterChanges(&first);
  list.RegisterChanges(&second);
  list.Images()->Add();
  EXPECT_EQ(list.ClientCount(), 1);
  list.Images()->Add();
  EXPECT_EQ(secondCalls, 1);
}

// Two outcomes are kept apart: assigning null raises EConvertError with the class name, while a
// source of an unsuitable class is ignored without an error.
TEST(ImageList, AssignmentRules) {
  TBitmaps32List list(nullptr);
  list.Images()->Add()->Bitmap32()->SetSize(2, 2);
  TBitmap32Item item;
  item.Bitmap32()->SetSize(4, 4);

  struct Case {
    const char* Name;
    std::function<void()> Assign;
    const char* Error;  // null: nothing raised
  } cases[] = {
      {"item from nil", [&] { item.Assign(nullptr); }, "Cannot assign a nil to a TBitmap32Item"},
      {"list from nil", [&] { list.Assign(nullptr); }, "Cannot assign a nil to a TBitmaps32List"},
      {"item from a collection", [&] { item.Assign(list.Images()); }, nullptr},
      {"list from a bitmap", [&] { list.Assign(list.GetBitmap32(0)); }, nullptr},
  };
  for (const Case& c : cases) {
    if (c.Error) {
      try {
        c.Assign();
        ADD_FAILURE() << c.Name << ": nothing raised";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), c.Error) << c.Name;
      }
    } else {
      EXPECT_NO_THROW(c.Assign()) << c.Name;
    }
    // Checked after every case, so neither the raising nor the ignored assignments may have
    // altered the 4-wide item or the single list entry.
    EXPECT_EQ(item.Bitmap32()->Width(), 4) << c.Name;
    EXPECT_EQ(list.Images()->Count(), 1) << c.Name;
  }
}

TEST(ImageList, StoredAsACollectionOfPngPicturesAndReadBackByClassName) {
  // Reading creates components from their stored class name, so the class has to be registered
  // beforehand.
  ASSERT_NE(GetClass("TBitmaps32List"), nullptr);
  TComponent form(nullptr);
  form.SetName("Form1");
  // The form owns the list and frees it, so there is no delete here.
  auto* list = new TBitmaps32List(&form);
  list->SetName("Bitmaps32List1");
  const std::vector<uint32_t> first = {0xFF0000FF, 0x80FF0000, 0x00000000, 0x01020304};
  list->Images()->Add()->Bitmap32()->Assign(MakeBitmap(2, 2, first).get());
  list->Images()->Add();  // an empty picture stores no bytes

  TWriter writer;
  const TFormObject tree = writer.WriteRootComponent(&form);
  ASSERT_EQ(tree.Children.size(), 1u);
  const TFormObject& stored = tree.Children[0];
  EXPECT_EQ(stored.ClassName, "TBitmaps32List");
  ASSERT_EQ(stored.Properties.size(), 1u);
  EXPECT_EQ(stored.Properties[0].Name, "Images");
  ASSERT_EQ(stored.Properties[0].Value.Items.size(), 2u);
  const auto& items = stored.Properties[0].Value.Items;
  ASSERT_EQ(items[0].Properties.size(), 1u);
  EXPECT_EQ(items[0].Properties[0].Name, "Bitmap32.Bitmap");
  // Eight bytes are the length of a PNG signature, whose second byte is the letter P. This
  // identifies the format without fixing the encoded size.
  ASSERT_GE(items[0].Properties[0].Value.Bytes.size(), 8u);
  EXPECT_EQ(items[0].Properties[0].Value.Bytes[1], 'P');
  // The empty picture still writes its property, with no bytes, so the item count and order
  // survive the round trip.
  EXPECT_TRUE(items[1].Properties[0].Value.Bytes.empty());

  // Through the binary form file, so the class is found by its name.
  const std::vector<uint8_t> file = WriteBinaryForm(tree);
  TComponent loaded(nullptr);
  TReader reader;
  reader.ReadRootComponent(ReadBinaryForm(file.data(), file.size()), &loaded);
  auto* back = dynamic_cast<TBitmaps32List*>(loaded.FindComponent("Bitmaps32List1"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Images()->Count(), 2);
  const std::vector<uint32_t> got = Pixels(*back->GetBitmap32(0));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], first[0]);
  EXPECT_EQ(got[1], first[1]);
  // The clear pixel is compared by alpha alone, while the one with alpha 1 must return exactly.
  EXPECT_EQ(got[2] >> 24, 0u);
  EXPECT_EQ(got[3], first[3]);
  EXPECT_TRUE(back->GetBitmap32(1)->Empty());
}

TEST(ImageList, EffectPlaceholdersFollowTheFrameworkDefaults) {
  TBitmaps32List owner(nullptr);
  TEffect32Collection effects(&owner, TEffect32Item::ClassInfo());
  TEffect32Item* item = effects.Add();
  EXPECT_EQ(effects.GetItem(0), item);
  EXPECT_EQ(effects.GetOwner(), &owner);
  item->Changed();
  EXPECT_THROW(item->Assign(nullptr), EConvertError);
  TEffect32Item other;
  // Even an item of the same class is refused, because nothing defines how to copy one.
  EXPECT_THROW(item->Assign(&other), EConvertError);
  TEffect32Collection copy(nullptr, TEffect32Item::ClassInfo());
  // The error arises from the item in effects: copying the collection assigns item by item.
  EXPECT_THROW(copy.Assign(&effects), EConvertError);  // items have no assignment of their own
}

}  // namespace
}  // namespace vitrel
