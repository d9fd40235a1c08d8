// Transformation chains: the stored "List" bytes, reading arbitrary content,
// item values and their notifications, assignment, and what a chain does to
// pixels when rendered through Transform32.
#include "imaging/Transform32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/Compositing.h"
#include "imaging/ImagingTestSupport.h"
#include "imaging/Log.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"

namespace vitrel {
namespace {

using testing::MakeBitmap;
using testing::Pixels;

// A component that publishes a chain, as the shadow control does.
class TChainHolder : public TComponent {
  VITREL_CLASS(TChainHolder, TComponent)

  explicit TChainHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TTransform32Collection* Transformation() const { return FTransformation.get(); }
  static void Publish(TPublisher<TChainHolder>& p) {
    // Published as a sub-object, which is why its bytes appear in a form under the dotted name
    // "Transformation.List".
    p.Object("Transformation", &TChainHolder::Transformation);
  }

 private:
  std::unique_ptr<TTransform32Collection> FTransformation =
      std::make_unique<TTransform32Collection>(this);
};

using Bytes = std::vector<uint8_t>;

// Saves the holder through the real writer and picks out the chain's bytes. The property must be
// present even for an empty chain, which is stored as zero bytes; a missing one fails the test.
Bytes StoredList(TChainHolder& holder) {
  TWriter writer;
  const TFormObject form = writer.WriteRootComponent(&holder);
  for (const TFormProperty& p : form.Properties)
    if (p.Name == "Transformation.List") {
      EXPECT_EQ(p.Value.Type, vaBinary);
      return p.Value.Bytes;
    }
  ADD_FAILURE() << "no Transformation.List property";
  return {};
}

// Builds the form by hand instead of through TWriter, so that truncated or unknown content can be
// fed to the reader too.
void ReadList(TChainHolder& holder, const Bytes& content) {
  TFormObject form;
  form.ClassName = "TChainHolder";
  form.Properties.push_back({"Transformation.List", FormBinary(content), {}});
  TReader reader;
  reader.ReadRootComponent(form, &holder);
}

// Stream output prints 90 as "90", where std::to_string would give "90.000000". It keeps six
// significant digits, so floats that differ further down look the same.
std::string Num(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// The chain as text: "Offset(10,-5) Rotate(90)".
std::string Describe(const TTransform32Collection& chain) {
  std::string out;
  for (TTransform32Item* item : chain.List()) {
    if (!out.empty()) out += ' ';
    // Goes by the object's class and not by its TransformStyle, so an item of the wrong class
    // shows in the text. What matches no cast, such as a base item, becomes "None".
    if (auto* s = dynamic_cast<TTransformScale32Item*>(item))
      out += "Scale(" + Num(s->X()) + "," + Num(s->Y()) + ")";
    else if (auto* m = dynamic_cast<TTransformMirrow32Item*>(item))
      out += "Mirrow(" + std::to_string(int(m->MirrowStyle())) + ")";
    else if (auto* c = dynamic_cast<TTransformColor32Item*>(item))
      out += "Color(" + std::to_string(c->R()) + "," + std::to_string(c->G()) + "," +
             std::to_string(c->B()) + ")";
    else if (auto* h = dynamic_cast<TTransformShear32Item*>(item))
      out += "Shear(" + Num(h->X()) + "," + Num(h->Y()) + ")";
    else if (auto* o = dynamic_cast<TTransformOffset32Item*>(item))
      out += "Offset(" + std::to_string(o->X()) + "," + std::to_string(o->Y()) + ")";
    else if (auto* r = dynamic_cast<TTransformRotate32Item*>(item))
      out += "Rotate(" + Num(r->Angle()) + ")";
    else
      out += "None";
  }
  return out;
}

template <class Kind>
Kind* Append(TTransform32Collection& chain) {
  // The item's constructor adds it to the chain, so the caller gets a pointer for setting values
  // and must not delete it.
  return new Kind(&chain);
}

void OffsetItem(TTransform32Collection& c, int32_t x, int32_t y) {
  // The item is already in the chain when its values are set, so each setter that changes a value
  // also raises the chain's event.
  auto* i = Append<TTransformOffset32Item>(c);
  i->SetX(x);
  i->SetY(y);
}
void RotateItem(TTransform32Collection& c, float a) {
  Append<TTransformRotate32Item>(c)->SetAngle(a);
}
void MirrowItem(TTransform32Collection& c, TMirrowStyle s) {
  Append<TTransformMirrow32Item>(c)->SetMirrowStyle(s);
}
// Both factors must be above 0, since the setters raise otherwise; a stored 0 can enter only
// through ReadList.
void ScaleItem(TTransform32Collection& c, float x, float y) {
  auto* i = Append<TTransformScale32Item>(c);
  i->SetX(x);
  i->SetY(y);
}
void ShearItem(TTransform32Collection& c, float x, float y) {
  auto* i = Append<TTransformShear32Item>(c);
  i->SetX(x);
  i->SetY(y);
}
void ColorItem(TTransform32Collection& c, uint8_t r, uint8_t g, uint8_t b) {
  auto* i = Append<TTransformColor32Item>(c);
  i->SetR(r);
  i->SetG(g);
  i->SetB(b);
}

TEST(Transform32Stored, ListBytesPerChain) {
  struct Case {
    const char* Name;
    std::function<void(TTransform32Collection&)> Build;
    // One tag byte per item, then its fields in little-endian order, with no count or length.
    // Offset(10,-5) is 06, 0A 00 00 00, FB FF FF FF, and Rotate(90) is 05, 00 00 B4 42, the float
    // 90 being 0x42B40000.
    Bytes Want;
  } cases[] = {
      {"empty chain", [](TTransform32Collection&) {}, {}},
      {"offset then rotate",
       [](TTransform32Collection& c) {
         OffsetItem(c, 10, -5);
         RotateItem(c, 90);
       },
       {0x06, 0x0A, 0x00, 0x00, 0x00, 0xFB, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0xB4, 0x42}},
      {"scale as built",
       [](TTransform32Collection& c) { Append<TTransformScale32Item>(c); },
       {0x01, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F}},
      {"mirrow both", [](TTransform32Collection& c) { MirrowItem(c, msBoth); }, {0x02, 0x03}},
      {"colour", [](TTransform32Collection& c) { ColorItem(c, 1, 2, 3); }, {0x03, 1, 2, 3}},
      {"shear",
       [](TTransform32Collection& c) { ShearItem(c, 0.5f, -2); },
       {0x04, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xC0}},
      {"rotate",
       [](TTransform32Collection& c) { RotateItem(c, -1); },
       {0x05, 0x00, 0x00, 0x80, 0xBF}},
      {"offset",
       [](TTransform32Collection& c) { OffsetItem(c, 0x01020304, -1); },
       {0x06, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"base item keeps only its tag",
       [](TTransform32Collection& c) {
         // A base item has no fields, so only its tag 0 is written. The reader skips that tag, so
         // such an item does not survive a round trip.
         new TTransform32Item(&c);
         MirrowItem(c, msHorizontal);
       },
       {0x00, 0x02, 0x00}},
  };
  for (const Case& c : cases) {
    // Each row gets a new holder, because building only ever appends to a chain.
    TChainHolder holder(nullptr);
    c.Build(*holder.Transformation());
    EXPECT_EQ(StoredList(holder), c.Want) << c.Name;
  }
}

TEST(Transform32Stored, RecordLengthPerKind) {
  const struct {
    TTransformStyle Style;
    // The tag plus the fields: 1 + 4 + 4 = 9 for two floats or two integers, 1 + 1 = 2 for the
    // mirror style, 1 + 3 = 4 for the colour bytes, 1 + 4 = 5 for the angle.
    size_t Length;
  } kinds[] = {{tsScale, 9}, {tsMirrow, 2}, {tsColor, 4},
               {tsShear, 9}, {tsRotate, 5}, {tsOffset, 9}};
  for (const auto& k : kinds) {
    TChainHolder holder(nullptr);
    TTransform32Item* item = CreateTransform32Item(k.Style, holder.Transformation());
    EXPECT_EQ(item->TransformStyle(), k.Style);
    // The factory has already put the item into the chain; adding it again would store it twice.
    EXPECT_EQ(holder.Transformation()->List().size(), 1u);
    const Bytes stored = StoredList(holder);
    // Stops on a wrong size, since the next line reads the first byte.
    ASSERT_EQ(stored.size(), k.Length) << int(k.Style);
    EXPECT_EQ(stored[0], k.Style);
  }
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Copies the float as it lies in memory, which equals the stored form on a little-endian machine.
Bytes FloatBytes(float v) {
  Bytes b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

TEST(Transform32Stored, ReadingContent) {
  // A truncated Scale keeps the constructor's bytes (1.0 = 00 00 80 3F)
  // where the content stops.
  float partialX = 1.0f;
  const uint8_t partialBytes[2] = {0xAA, 0xBB};
  // Overwrites the two low bytes of 1.0, giving AA BB 80 3F, or 0x3F80BBAA, about 1.0057. This is
  // what a reader leaves when it copies two bytes over the constructor's value.
  std::memcpy(&partialX, partialBytes, 2);

  // No content is refused. An unknown tag costs one byte and reading goes on with the next. A
  // record cut short still makes an item, whose remaining bytes keep their constructor values: the
  // lone FB for Y gives 251 and not -5, because the upper three bytes stay 0. A stored scale of 0
  // or -3 is accepted although SetX would raise.
  struct Case {
    const char* Name;
    Bytes Content;
    std::string Want;
  } cases[] = {
      {"nothing", {}, ""},
      {"the example",
       {0x06, 0x0A, 0x00, 0x00, 0x00, 0xFB, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0xB4, 0x42},
       "Offset(10,-5) Rotate(90)"},
      {"zero tag skipped", {0x00, 0x02, 0x03}, "Mirrow(3)"},
      {"unknown tag skipped", {0x07}, ""},
      {"unknown tags between records",
       {0x03, 9, 8, 7, 0xFF, 0x10, 0x02, 0x00},
       "Color(9,8,7) Mirrow(0)"},
      {"stored scale of 0 accepted", Concat({{0x01}, FloatBytes(0), FloatBytes(-3)}),
       "Scale(0,-3)"},
      {"ends after the tag", {0x06}, "Offset(0,0)"},
      {"ends inside X", {0x06, 0x0A, 0x00}, "Offset(10,0)"},
      {"ends inside Y", {0x06, 0x0A, 0x00, 0x00, 0x00, 0xFB}, "Offset(10,251)"},
      {"colour ends after R", {0x03, 0x0A}, "Color(10,255,255)"},
      {"scale ends inside X", {0x01, 0xAA, 0xBB}, "Scale(" + Num(partialX) + ",1)"},
      {"mirrow without style", {0x02}, "Mirrow(1)"},
  };
  for (const Case& c : cases) {
    TChainHolder holder(nullptr);
    int changes = 0;
    holder.Transformation()->SetOnChanged([&] { ++changes; });
    ReadList(holder, c.Content);
    EXPECT_EQ(Describe(*holder.Transformation()), c.Want) << c.Name;
    // Loading must be silent, even when it adds items.
    EXPECT_EQ(changes, 0) << c.Name;
  }
}

TEST(Transform32Stored, ReadingAppendsToTheItemsAlreadyThere) {
  TChainHolder holder(nullptr);
  ScaleItem(*holder.Transformation(), 2, 3);
  ColorItem(*holder.Transformation(), 1, 2, 3);
  // The content is Rotate(90), stored as 05 and four bytes, followed by Mirrow(2), stored as 02
  // 02. Both land behind the two items built before, so reading does not clear the chain.
  ReadList(holder, {0x05, 0x00, 0x00, 0xB4, 0x42, 0x02, 0x02});
  EXPECT_EQ(Describe(*holder.Transformation()), "Scale(2,3) Color(1,2,3) Rotate(90) Mirrow(2)");
}

TEST(Transform32Stored, EveryKindRoundTripsThroughAFormFile) {
  TChainHolder holder(nullptr);
  auto& chain = *holder.Transformation();
  ScaleItem(chain, 0.25f, 4);
  MirrowItem(chain, msVertical);
  ColorItem(chain, 0, 128, 255);
  ShearItem(chain, -0.125f, 1e-3f);
  RotateItem(chain, 359.5f);
  // The lowest int is written as a subtraction because the literal 2147483648 does not fit an int.
  // With the highest one it shows that all 32 bits are kept.
  OffsetItem(chain, -2147483647 - 1, 2147483647);
  const Bytes stored = StoredList(holder);
  // One record of each kind, 38 bytes in total.
  EXPECT_EQ(stored.size(), 9u + 2 + 4 + 9 + 5 + 9);

  TChainHolder loaded(nullptr);
  ReadList(loaded, stored);
  EXPECT_EQ(Describe(*loaded.Transformation()), Describe(chain));
  // Comparing bytes as well catches float differences that the six digits of Describe would hide.
  EXPECT_EQ(StoredList(loaded), stored);
  // The read items take part in the chain's change flow like built ones.
  int changes = 0;
  loaded.Transformation()->SetOnChanged([&] { ++changes; });
  // Index 4 is the rotation, the fifth item built above; the cast depends on that order.
  static_cast<TTransformRotate32Item*>(loaded.Transformation()->List()[4])->SetAngle(1);
  EXPECT_EQ(changes, 1);
}

TEST(Transform32Items, ValuesAfterConstruction) {
  TTransform32Collection chain(nullptr);
  // Creates the kinds in ordinal order, so an item's index equals its style, which the checks in
  // the loop below use.
  for (int s = tsNone; s <= tsOffset; ++s) CreateTransform32Item(TTransformStyle(s), &chain);
  EXPECT_EQ(Describe(chain),
            "None Scale(1,1) Mirrow(1) Color(255,255,255) Shear(0,0) Rotate(0) Offset(0,0)");
  for (size_t i = 0; i < chain.List().size(); ++i) {
    TTransform32Item* item = chain.List()[i];
    EXPECT_EQ(item->GetOwner(), &chain);
    EXPECT_EQ(item->TransformStyle(), TTransformStyle(i));
    // Only the base item has no function, so code that walks a chain must test for null before
    // calling, as Apply does.
    EXPECT_EQ(item->Transformfunction() == nullptr, i == 0) << i;
  }
  // Standing alone: no list, no event.
  TTransformRotate32Item alone(nullptr);
  EXPECT_EQ(alone.GetOwner(), nullptr);
  // The event comes with membership in a chain, so setting values on a lone item notifies nobody.
  EXPECT_FALSE(alone.OnChanged().Assigned());
}

TEST(Transform32Items, ScaleRefusesValuesOfZeroAndBelow) {
  TTransform32Collection chain(nullptr);
  int changes = 0;
  chain.SetOnChanged([&] { ++changes; });
  auto* scale = Append<TTransformScale32Item>(chain);
  // The rows run in order on one item, so X and Changes are running values. 1.0 equals the
  // constructor's value and stays silent, the first 2.0 makes the count 1, the second leaves it,
  // and 1e-30 makes it 2.
  struct Case {
    float Value;
    bool Raises;
    float X;
    int Changes;
  } cases[] = {
      {0.0f, true, 1.0f, 0},  {-1.0f, true, 1.0f, 0}, {1.0f, false, 1.0f, 0},
      {2.0f, false, 2.0f, 1}, {2.0f, false, 2.0f, 1}, {1e-30f, false, 1e-30f, 2},
  };
  for (const Case& c : cases) {
    if (c.Raises) {
      // Caught by hand because the message text is checked as well as the type.
      try {
        scale->SetX(c.Value);
        ADD_FAILURE() << c.Value << " accepted";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The value can not be less or equal than 0");
      }
      EXPECT_THROW(scale->SetY(c.Value), Exception);
    } else {
      EXPECT_NO_THROW(scale->SetX(c.Value));
    }
    // A refused value must leave the old one in place and raise no event.
    EXPECT_EQ(scale->X(), c.X) << c.Value;
    EXPECT_EQ(changes, c.Changes) << c.Value;
  }
  // Y was only ever given refused values, so it still has its initial 1.
  EXPECT_EQ(scale->Y(), 1.0f);
}

TEST(Transform32Items, EachWriterAnnouncesOnlyNewValues) {
  TTransform32Collection chain(nullptr);
  int changes = 0;
  chain.SetOnChanged([&] { ++changes; });
  auto* mirrow = Append<TTransformMirrow32Item>(chain);
  auto* color = Append<TTransformColor32Item>(chain);
  auto* shear = Append<TTransformShear32Item>(chain);
  auto* offset = Append<TTransformOffset32Item>(chain);
  auto* rotate = Append<TTransformRotate32Item>(chain);
  // Each value differs from the one set by the constructor; otherwise the first write would count
  // as no change and raise no event.
  const std::function<void()> writes[] = {
      [&] { mirrow->SetMirrowStyle(msBoth); },
      [&] { color->SetR(1); },
      [&] { color->SetG(2); },
      [&] { color->SetB(3); },
      [&] { shear->SetX(1); },
      [&] { shear->SetY(-1); },
      [&] { offset->SetX(5); },
      [&] { offset->SetY(-5); },
      [&] { rotate->SetAngle(45); },
  };
  EXPECT_EQ(changes, 0);  // construction is silent
  for (size_t i = 0; i < std::size(writes); ++i) {
    writes[i]();
    // Event counts add up across the writers: after writer i there have been i + 1, and repeating
    // the value must not add another.
    EXPECT_EQ(changes, int(i) + 1) << i;
    writes[i]();  // the same value again
    EXPECT_EQ(changes, int(i) + 1) << i;
  }
  EXPECT_EQ(Describe(chain), "Mirrow(3) Color(1,2,3) Shear(1,-1) Offset(5,-5) Rotate(45)");
}

TEST(Transform32Items, PublishedForTheInspector) {
  struct Case {
    TTransformStyle Style;
    std::vector<std::string> Names;
  } cases[] = {
      {tsScale, {"X", "Y"}}, {tsMirrow, {"MirrowStyle"}}, {tsColor, {"R", "G", "B"}},
      {tsShear, {"X", "Y"}}, {tsRotate, {"Angle"}},       {tsOffset, {"X", "Y"}},
  };
  TTransform32Collection chain(nullptr);
  for (const Case& c : cases) {
    TTransform32Item* item = CreateTransform32Item(c.Style, &chain);
    std::vector<std::string> names;
    for (const TPropInfo& p : PublishedProperties(item).Properties()) names.push_back(p.Name);
    // The order counts too, as the names are compared in the order in which they were published.
    EXPECT_EQ(names, c.Names) << int(c.Style);
  }
  // Index 1 is the mirror item made for the second row of the table.
  auto* mirrow = static_cast<TTransformMirrow32Item*>(chain.List()[1]);
  const TPropInfo* style = PublishedProperties(mirrow).Find("MirrowStyle");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(GetPropText(mirrow, *style), "msNone");
  // Goes by the enumeration's text, so it depends on the registered names and not only on the
  // ordinals.
  SetPropText(mirrow, *style, "msVertical");
  EXPECT_EQ(mirrow->MirrowStyle(), msVertical);
}

TEST(Transform32Collection, AssignCopiesKindsAndValuesSilently) {
  TTransform32Collection source(nullptr), copy(nullptr);
  ScaleItem(source, 2, 3);
  new TTransform32Item(&source);  // base items are not copied
  ColorItem(source, 10, 20, 30);
  OffsetItem(copy, 1, 1);  // replaced
  int changes = 0;
  copy.SetOnChanged([&] { ++changes; });
  // Replaces the target's content, so the Offset is gone, and the base item of the source is left
  // out. None of this raises the target's event.
  copy.Assign(&source);
  EXPECT_EQ(Describe(copy), "Scale(2,3) Color(10,20,30)");
  EXPECT_EQ(changes, 0);
  // Changing the copy raises the copy's event and leaves the source at Scale(2,3), so the items
  // are duplicated and not shared.
  static_cast<TTransformScale32Item*>(copy.List()[0])->SetX(7);
  EXPECT_EQ(changes, 1);  // the copies belong to the copy
  EXPECT_EQ(Describe(source), "Scale(2,3) None Color(10,20,30)");
  // Assigning a chain to itself must not clear it before copying, or both items would be lost.
  copy.Assign(&copy);
  EXPECT_EQ(Describe(copy), "Scale(7,3) Color(10,20,30)");
}

TEST(Transform32Collection, AssignFromOtherClassesRaises) {
  TTransform32Collection chain(nullptr);
  auto* scale = Append<TTransformScale32Item>(chain);
  auto* rotate = Append<TTransformRotate32Item>(chain);
  TBitmap32 bitmap;
  EXPECT_THROW(chain.Assign(&bitmap), EConvertError);
  EXPECT_THROW(chain.Assign(nullptr), EConvertError);
  // Items are as strict as chains: a rotation cannot be assigned to a scale, nor can null.
  EXPECT_THROW(scale->Assign(rotate), EConvertError);
  EXPECT_THROW(scale->Assign(nullptr), EConvertError);
  TTransformScale32Item other(nullptr);
  other.SetX(5);
  scale->Assign(&other);
  EXPECT_EQ(scale->X(), 5.0f);
  // Assigning copies the values only; the item stays in its own chain although the source had no
  // owner.
  EXPECT_EQ(scale->GetOwner(), &chain);
}

TEST(Transform32Functions, EachAcceptsOnlyItsOwnKind) {
  // Indexed by TTransformStyle, so the order must follow the enumeration. Slot 0 is null because a
  // base item has no function.
  const TTransformfunction functions[] = {nullptr,          TransformScale32, TransformMirrow32,
                                          TransformColor32, TransformShear32, TransformRotate32,
                                          TransformOffset32};
  TTransform32Collection chain(nullptr);
  ScaleItem(chain, 2, 2);
  MirrowItem(chain, msBoth);
  ColorItem(chain, 0, 0, 0);
  ShearItem(chain, 1, 0);
  RotateItem(chain, 30);
  OffsetItem(chain, 4, 4);
  for (TTransform32Item* item : chain.List()) {
    EXPECT_EQ(item->Transformfunction(), functions[item->TransformStyle()]);
    // Starts at tsScale, since the null entry for tsNone cannot be called.
    for (int f = tsScale; f <= tsOffset; ++f) {
      // Matrix and colours are new for each call, so an effect of one function cannot be mistaken
      // for that of another.
      TGPMatrix matrix;
      ColorMatrix colors;
      SetColorMatrix(colors, 255, 255, 255, 255);
      const ColorMatrix before = colors;
      const bool applied = functions[f](item, matrix, colors);
      // A function checks the kind of the item itself and returns false for a foreign one, leaving
      // matrix and colours exactly as they were.
      EXPECT_EQ(applied, f == item->TransformStyle()) << f << " on " << int(item->TransformStyle());
      if (!applied) {
        EXPECT_TRUE(matrix.IsIdentity());
        EXPECT_EQ(std::memcmp(&colors, &before, sizeof colors), 0);
      }
    }
  }
}

// The matrix pair a chain builds, as the shadow control builds it.
struct TChainResult {
  TGPMatrix Matrix;
  ColorMatrix Colors;
};
TChainResult Apply(TTransform32Collection& chain) {
  TChainResult r;
  // Starts from full channels and an identity matrix, so an empty chain changes nothing.
  SetColorMatrix(r.Colors, 255, 255, 255, 255);
  for (TTransform32Item* item : chain.List())
    if (item->Transformfunction()) item->Transformfunction()(item, r.Matrix, r.Colors);
  return r;
}

// The item added last acts first on a point. Offset 10 then mirror takes (3,2) to (-3,2) and on to
// (7,2); the other order gives 13 and then -13. Scale (2,3) then offset (1,1) takes (1,1) to (2,2)
// and on to (4,6). A shear of 0.5 adds half of y to x, so (0,4) becomes (2,4).
TEST(Transform32Chain, LaterItemsActOnTheImageFirst) {
  struct Case {
    const char* Name;
    std::function<void(TTransform32Collection&)> Build;
    TGPPointF In, Out;
  } cases[] = {
      {"rotate 90", [](TTransform32Collection& c) { RotateItem(c, 90); }, {3, 2}, {-2, 3}},
      {"offset then mirror",
       [](TTransform32Collection& c) {
         OffsetItem(c, 10, 0);
         MirrowItem(c, msHorizontal);
       },
       {3, 2},
       {7, 2}},
      {"mirror then offset",
       [](TTransform32Collection& c) {
         MirrowItem(c, msHorizontal);
         OffsetItem(c, 10, 0);
       },
       {3, 2},
       {-13, 2}},
      {"scale then offset",
       [](TTransform32Collection& c) {
         ScaleItem(c, 2, 3);
         OffsetItem(c, 1, 1);
       },
       {1, 1},
       {4, 6}},
      {"shear", [](TTransform32Collection& c) { ShearItem(c, 0.5f, 0); }, {0, 4}, {2, 4}},
      {"mirror both", [](TTransform32Collection& c) { MirrowItem(c, msBoth); }, {3, 2}, {-3, -2}},
      {"no mirror", [](TTransform32Collection& c) { MirrowItem(c, msNone); }, {3, 2}, {3, 2}},
  };
  for (const Case& c : cases) {
    TTransform32Collection chain(nullptr);
    c.Build(chain);
    // A copy, because TransformPoints overwrites the point it is given.
    TGPPointF p = c.In;
    Apply(chain).Matrix.TransformPoints(&p);
    // The tolerance is needed because the sine and cosine behind a rotation by 90 are not exact in
    // floating point.
    EXPECT_NEAR(p.X, c.Out.X, 1e-5) << c.Name;
    EXPECT_NEAR(p.Y, c.Out.Y, 1e-5) << c.Name;
  }
}

// The second colour replaces the first. Multiplying red by green would give black, while green
// alone turns 112233 into 002200 and keeps the alpha. The rotation by 0 between them shows that
// the two need not be neighbours.
TEST(Transform32Chain, OnlyTheLastColourItemCounts) {
  TTransform32Collection chain(nullptr);
  ColorItem(chain, 255, 0, 0);
  RotateItem(chain, 0.0f);
  ColorItem(chain, 0, 255, 0);
  const TChainResult r = Apply(chain);
  auto source = MakeBitmap(2, 1, {0xFF112233, 0x80FFFFFF});
  TBitmap32 dest;
  ASSERT_TRUE(
      Transform32(source.get(), &dest, &r.Matrix, r.Colors, InterpolationModeNearestNeighbor));
  EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{0xFF002200, 0x8000FF00}));
}

// A 3 x 3 picture with a distinct opaque colour per pixel.
std::unique_ptr<TBitmap32> Numbered() {
  std::vector<uint32_t> p;
  // Gives greys from 0xFF101010 for the first pixel to 0xFF909090 for the last, so each result
  // pixel can be traced back to its source.
  for (uint32_t i = 0; i < 9; ++i) p.push_back(0xFF000000u | (i + 1) * 0x101010u);
  return MakeBitmap(3, 3, p);
}

TEST(Transform32Render, ChainsOnPixels) {
  const auto source = Numbered();
  const std::vector<uint32_t> src = Pixels(*source);
  auto at = [&](int x, int y) { return src[size_t(y * 3 + x)]; };
  const uint32_t none = 0;
  // Pixels that leave the 3 x 3 frame are lost. A mirror alone sends x to -x, left of the frame,
  // so nothing remains. After an offset of 3 it sends column 0 to column 2. Offset(1,2) keeps only
  // (0,0) and (1,0), in the bottom row. Scaling by 3 spreads pixel (0,0) over the whole frame.
  struct Case {
    const char* Name;
    std::function<void(TTransform32Collection&)> Build;
    std::vector<uint32_t> Want;
  } cases[] = {
      {"identity", [](TTransform32Collection&) {}, src},
      {"mirror alone leaves the frame",
       [](TTransform32Collection& c) { MirrowItem(c, msHorizontal); },
       std::vector<uint32_t>(9, none)},
      {"offset (W, 0) then mirror",
       [](TTransform32Collection& c) {
         OffsetItem(c, 3, 0);
         MirrowItem(c, msHorizontal);
       },
       {at(2, 0), at(1, 0), at(0, 0), at(2, 1), at(1, 1), at(0, 1), at(2, 2), at(1, 2), at(0, 2)}},
      {"rotate 90 alone leaves the frame", [](TTransform32Collection& c) { RotateItem(c, 90); },
       std::vector<uint32_t>(9, none)},
      // (x, y) goes to (-y, x), then 3 to the right: dest (2 - y, x).
      {"offset (H, 0) then rotate 90",
       [](TTransform32Collection& c) {
         OffsetItem(c, 3, 0);
         RotateItem(c, 90);
       },
       {at(0, 2), at(0, 1), at(0, 0), at(1, 2), at(1, 1), at(1, 0), at(2, 2), at(2, 1), at(2, 0)}},
      {"offset inside the frame",
       [](TTransform32Collection& c) { OffsetItem(c, 1, 2); },
       {none, none, none, none, none, none, none, at(0, 0), at(1, 0)}},
      {"scale keeps the source's size", [](TTransform32Collection& c) { ScaleItem(c, 3, 3); },
       std::vector<uint32_t>(9, at(0, 0))},
  };
  for (const Case& c : cases) {
    TTransform32Collection chain(nullptr);
    c.Build(chain);
    const TChainResult r = Apply(chain);
    TBitmap32 dest;
    // The target starts with another size and filled with opaque white, so the checks below also
    // prove that Transform32 gives it the source's size and clears what it held.
    dest.SetSize(5, 1);
    FillColorA32(&dest, 0xFFFFFF, 255);
    ASSERT_TRUE(
        Transform32(source.get(), &dest, &r.Matrix, r.Colors, InterpolationModeNearestNeighbor))
        << c.Name;
    EXPECT_EQ(dest.Width(), 3) << c.Name;
    EXPECT_EQ(dest.Height(), 3) << c.Name;
    EXPECT_EQ(Pixels(dest), c.Want) << c.Name;
  }
}

// With an identity matrix even bilinear sampling must return each pixel unchanged; a shift of half
// a pixel would mix neighbours and break the equality.
TEST(Transform32Render, BilinearIdentityDrawsInPlace) {
  const auto source =
      MakeBitmap(3, 2, {0xFF102030, 0x80405060, 0x00000000, 0x01FFFFFF, 0xFFFF0000, 0x7F00FF00});
  TGPMatrix identity;
  ColorMatrix colors;
  SetColorMatrix(colors, 255, 255, 255, 255);
  TBitmap32 dest;
  ASSERT_TRUE(
      Transform32(source.get(), &dest, &identity, colors, InterpolationModeHighQualityBilinear));
  const std::vector<uint32_t> want = Pixels(*source), got = Pixels(dest);
  // Stops on a size mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (want[i] >> 24)
      EXPECT_EQ(got[i], want[i]) << i;
    else
      EXPECT_EQ(got[i] >> 24, 0u) << i;
}

TEST(Transform32Render, FailuresAreLoggedAndReported) {
  const auto source = Numbered();
  TGPMatrix identity, singular;
  // Scaling x by 0 flattens the plane to a line, so the matrix has no inverse.
  singular.Scale(0, 1);
  ColorMatrix colors;
  SetColorMatrix(colors, 255, 255, 255, 255);
  TBitmap32 dest;
  struct Case {
    const char* Name;
    std::function<bool()> Call;
    // Separates two kinds of failure: missing or identical arguments are logged under the
    // "Transform32 " prefix, while a singular matrix or an empty source only returns false.
    bool Logged;
  } cases[] = {
      {"no source", [&] { return Transform32(nullptr, &dest, &identity, colors, 0); }, true},
      {"no dest", [&] { return Transform32(source.get(), nullptr, &identity, colors, 0); }, true},
      {"no matrix", [&] { return Transform32(source.get(), &dest, nullptr, colors, 0); }, true},
      {"same bitmap", [&] { return Transform32(source.get(), source.get(), &identity, colors, 0); },
       true},
      {"singular matrix", [&] { return Transform32(source.get(), &dest, &singular, colors, 0); },
       false},
      {"empty source",
       [&] {
         TBitmap32 empty;
         return Transform32(&empty, &dest, &identity, colors, 0);
       },
       false},
  };
  for (const Case& c : cases) {
    // Resets the last message before each call, so a row that must stay silent cannot be confused
    // by the row before.
    FLogClass->SetSystemLog("marker");
    EXPECT_FALSE(c.Call()) << c.Name;
    if (c.Logged)
      EXPECT_EQ(FLogClass->SystemLog().rfind("Transform32 ", 0), 0u)
          << c.Name << ": " << FLogClass->SystemLog();
    else
      EXPECT_EQ(FLogClass->SystemLog(), "marker") << c.Name;
  }
  // Drawing clears the target first, so the row with the same bitmap twice must be refused before
  // that happens. A new Numbered() supplies the expected pixels.
  EXPECT_EQ(Pixels(*source), Pixels(*Numbered()));  // never cleared
}

}  // namespace
}  // namespace vitrel
