/*
 * Checks the binary form reader and writer against byte streams put together by hand with the
 * Bytes builder. Valid streams go through Read into a TFormObject tree, which is inspected or
 * written back and compared byte for byte. Broken streams must raise EReadError with an exact
 * message and offset, and trees the format cannot hold must raise EWriteError. The 80-bit float
 * conversions are also tested directly, without a form around them. The tests share only constant
 * tables and builder functions, so they can run in any order.
 */
#include "platform/framework/FormBinary.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/framework/Exceptions.h"
#include "platform/framework/FormBytes.h"

namespace vitrel {
namespace {

// This overload insists that the form fills the whole buffer; bytes after its end are an error, as
// the "garbage after the end" case shows.
TFormObject Read(const Bytes& b) {
  return ReadBinaryForm(b.V.data(), b.V.size());
}

// Returns the first property of that name, as a reference into obj, so the tree must outlive its
// use. A missing name records a failure without stopping the test and yields an empty static
// value, which keeps the reference valid.
const TFormValue& Prop(const TFormObject& obj, const std::string& name) {
  for (const TFormProperty& p : obj.Properties)
    if (p.Name == name) return p.Value;
  ADD_FAILURE() << "no property " << name;
  static const TFormValue none;
  return none;
}

// One property of every value tag, then children with and without a prefix.
Bytes EveryTagForm() {
  Bytes b;
  b.Header("TForm1", "Form1");
  b.Str("N").U8(vaNull);
  // Two elements: the int8 1 and an empty list. The first vaNull closes the inner list and the
  // second the outer one, which is why a null cannot be an element.
  b.Str("L").U8(vaList).U8(vaInt8).U8(1).U8(vaList).U8(vaNull).U8(vaNull);
  b.Str("I8").U8(vaInt8).U8(0xFB);
  b.Str("I16").U8(vaInt16).LE(300, 2);
  // The cast wraps -70000 to its two's complement pattern, which the reader must sign-extend to 64
  // bits. The single byte 0xFB above is -5 in the same way.
  b.Str("I32").U8(vaInt32).LE(uint32_t(-70000), 4);
  b.Str("E").U8(vaExtended).Raw({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F});  // 1.5
  b.Str("S").U8(vaString).Str("Hi");
  b.Str("Id").U8(vaIdent).Str("alClient");
  b.Str("F").U8(vaFalse);
  b.Str("T").U8(vaTrue);
  b.Str("B").U8(vaBinary).LE(3, 4).Raw({1, 2, 0xFF});
  b.Str("St").U8(vaSet).Str("fsBold").Str("fsItalic").U8(0);
  // 300 characters do not fit a one-byte length, so this tag carries a four-byte one.
  b.Str("LS").U8(vaLString).LE(300, 4).Chars(std::string(300, 'x'));
  b.Str("Nil").U8(vaNil);
  b.Str("C").U8(vaCollection);
  // The first item has an index, 2, in front of its list and one property; the zero ends its
  // properties. The next item has neither index nor properties, and the vaNull after it closes the
  // collection.
  b.U8(vaInt8).U8(2).U8(vaList).Str("Width").U8(vaInt8).U8(50).U8(0);
  b.U8(vaList).U8(0);
  b.U8(vaNull);
  b.Str("Sg").U8(vaSingle).Raw({0, 0, 0, 0x3F});              // 0.5f
  b.Str("Cy").U8(vaCurrency).LE(12345, 8);                    // 1.2345
  b.Str("D").U8(vaDate).Raw({0, 0, 0, 0, 0, 0, 0x02, 0x40});  // 2.25
  // The length counts 16-bit units, not bytes: 3 units take 6 bytes. The last one is a lone
  // surrogate, which has no valid UTF-8 form, so the text has to stay in UTF-16 to survive.
  b.Str("W").U8(vaWString).LE(3, 4).LE(0xC4, 2).LE(0x20AC, 2).LE(0xD800, 2);
  b.Str("I64").U8(vaInt64).LE(5000000000ULL, 8);
  b.Str("U8").U8(vaUTF8String).LE(2, 4).Raw({0xC3, 0xA9});
  b.Str("Lat").U8(vaString).U8(2).Raw({0xE9, 0x80});  // single bytes
  b.U8(0);
  // A byte with high nibble F is a prefix, and its low bits are flags: 0xF3 is 1 for inherited
  // plus 2 for a child position. The position follows as a tagged integer, before the class name.
  b.U8(0xF3).U8(vaInt8).U8(2).Str("TButton").Str("Button1");  // inherited, child pos 2
  b.Str("Caption").U8(vaString).Str("OK").U8(0).U8(0);
  b.Str("TPanel").Str("").U8(0);  // unnamed
  b.Str("TLabel").Str("Label1").U8(0).U8(0);
  // Closes the children of the panel; the zero after it closes those of the form. Each object ends
  // with two zeros, one for its properties and one for its children, and the label sits between
  // the two of the panel.
  b.U8(0);
  b.U8(0);
  return b;
}

TEST(FormBinary, ReadsEveryValueTag) {
  const TFormObject f = Read(EveryTagForm());
  EXPECT_EQ(f.ClassName, "TForm1");
  EXPECT_EQ(f.Name, "Form1");
  EXPECT_EQ(f.Flags, 0);
  ASSERT_EQ(f.Properties.size(), 22u);

  struct Int {
    const char* Name;
    TValueType Type;
    int64_t Value;
  } ints[] = {{"I8", vaInt8, -5},
              {"I16", vaInt16, 300},
              {"I32", vaInt32, -70000},
              {"I64", vaInt64, 5000000000LL},
              {"Cy", vaCurrency, 12345}};
  for (const Int& i : ints) {
    SCOPED_TRACE(i.Name);
    EXPECT_EQ(Prop(f, i.Name).Type, i.Type);
    EXPECT_EQ(Prop(f, i.Name).Int, i.Value);
  }
  struct Float {
    const char* Name;
    TValueType Type;
    // All three values are sums of few powers of two and therefore exact in their stored widths,
    // so comparing with == is sound.
    long double Value;
  } floats[] = {{"E", vaExtended, 1.5L}, {"Sg", vaSingle, 0.5L}, {"D", vaDate, 2.25L}};
  for (const Float& x : floats) {
    SCOPED_TRACE(x.Name);
    EXPECT_EQ(Prop(f, x.Name).Type, x.Type);
    EXPECT_EQ(Prop(f, x.Name).Float, x.Value);
  }
  struct Str {
    const char* Name;
    TValueType Type;
    std::string Value;
  } strs[] = {{"S", vaString, "Hi"},
              {"Id", vaIdent, "alClient"},
              {"LS", vaLString, std::string(300, 'x')},
              {"U8", vaUTF8String, "\xC3\xA9"},
              {"Lat", vaString, "\xC3\xA9\xC2\x80"}};
  for (const Str& s : strs) {
    SCOPED_TRACE(s.Name);
    EXPECT_EQ(Prop(f, s.Name).Type, s.Type);
    EXPECT_EQ(Prop(f, s.Name).Str, s.Value);
  }
  const std::pair<const char*, TValueType> plain[] = {
      {"N", vaNull}, {"F", vaFalse}, {"T", vaTrue}, {"Nil", vaNil}};
  for (auto [name, type] : plain) EXPECT_EQ(Prop(f, name).Type, type) << name;

  EXPECT_EQ(Prop(f, "W").WStr, (std::u16string{0xC4, 0x20AC, 0xD800}));
  EXPECT_EQ(Prop(f, "B").Bytes, (std::vector<uint8_t>{1, 2, 0xFF}));
  EXPECT_EQ(Prop(f, "St").Set, (std::vector<std::string>{"fsBold", "fsItalic"}));

  const TFormValue& list = Prop(f, "L");
  // The closing vaNull is not counted as an element.
  ASSERT_EQ(list.List.size(), 2u);
  EXPECT_EQ(list.List[0].Int, 1);
  EXPECT_EQ(list.List[1].Type, vaList);
  EXPECT_TRUE(list.List[1].List.empty());

  const TFormValue& coll = Prop(f, "C");
  ASSERT_EQ(coll.Items.size(), 2u);
  EXPECT_TRUE(coll.Items[0].HasIndex);
  EXPECT_EQ(coll.Items[0].Index.Int, 2);
  ASSERT_EQ(coll.Items[0].Properties.size(), 1u);
  EXPECT_EQ(coll.Items[0].Properties[0].Name, "Width");
  EXPECT_EQ(coll.Items[0].Properties[0].Value.Int, 50);
  EXPECT_FALSE(coll.Items[1].HasIndex);
  EXPECT_TRUE(coll.Items[1].Properties.empty());

  ASSERT_EQ(f.Children.size(), 2u);
  const TFormObject& button = f.Children[0];
  EXPECT_EQ(button.Flags, ffInherited | ffChildPos);
  EXPECT_EQ(button.ChildPos, 2);
  EXPECT_EQ(button.ClassName, "TButton");
  EXPECT_EQ(FormValueString(Prop(button, "Caption")), "OK");
  const TFormObject& panel = f.Children[1];
  EXPECT_EQ(panel.Name, "");
  ASSERT_EQ(panel.Children.size(), 1u);
  EXPECT_EQ(panel.Children[0].Name, "Label1");
}

// Offsets count from the start of the buffer, signature included. The root object starts at 4, and
// 4 + 7 + 6 = 17 is where the first property name begins. A value's place is its tag, not its
// payload.
TEST(FormBinary, RecordsByteOffsets) {
  const TFormObject f = Read(EveryTagForm());
  EXPECT_EQ(f.Place.Offset, 4u);
  EXPECT_EQ(f.Properties[0].Place.Offset, 17u);        // after "TPF0", "TForm1", "Form1"
  EXPECT_EQ(f.Properties[0].Value.Place.Offset, 19u);  // after the name "N"
}

TEST(FormBinary, WritesEveryValueTagBackByteForByte) {
  const Bytes b = EveryTagForm();
  EXPECT_EQ(WriteBinaryForm(Read(b)), b.V);
}

// Headers and encodings that a classic writer produces, each read and written
// back unchanged.
struct RoundTripCase {
  const char* Name;
  Bytes Form;
};

// Wraps one child named "C1" in a form without properties, with the given prefix bytes right
// before the child's class name. The three closing zeros end the child's properties, the child's
// children and the form's children.
Bytes Child(std::initializer_list<uint8_t> prefix, std::string_view cls) {
  Bytes b;
  b.Header("TForm1", "Form1").U8(0).Raw(prefix).Str(cls).Str("C1").U8(0).U8(0).U8(0);
  return b;
}

// Several cases use a wider encoding than the value needs, such as an int32 holding 1. The tree
// must remember the tag that was read, since a writer choosing the smallest one would change the
// bytes. The class name of 250 bytes needs the empty prefix 0xF0, because its length byte 0xFA
// would itself look like a prefix.
const RoundTripCase kRoundTrips[] = {
    {"inline", Child({0xF4}, "TFrame1")},
    {"inherited inline", Child({0xF5}, "TFrame1")},
    {"child position int16", Child({0xF2, vaInt16, 0x2C, 0x01}, "TEdit")},
    {"child position negative", Child({0xF2, vaInt8, 0xFF}, "TEdit")},
    {"long string of 5 bytes",
     [] {
       Bytes b;
       b.Header("TA", "A").Str("P").U8(vaLString).LE(5, 4).Chars("short").U8(0).U8(0);
       return b;
     }()},
    {"int32 holding a small value",
     [] {
       Bytes b;
       b.Header("TA", "A").Str("P").U8(vaInt32).LE(1, 4).U8(0).U8(0);
       return b;
     }()},
    {"collection item index int32",
     [] {
       Bytes b;
       b.Header("TA", "A").Str("P").U8(vaCollection);
       // After the int32 index 7, the four zeros end the item's properties, the collection, the
       // form's properties and the form's children.
       b.U8(vaInt32).LE(7, 4).U8(vaList).U8(0).U8(0).U8(0).U8(0);
       return b;
     }()},
    {"dotted property names and empty values",
     [] {
       Bytes b;
       b.Header("TA", "").Str("Font.Style").U8(vaSet).U8(0);
       b.Str("Bitmap32.Bitmap").U8(vaBinary).LE(0, 4);
       b.Str("Hint").U8(vaWString).LE(0, 4).U8(0).U8(0);
       return b;
     }()},
    {"class name of 250 bytes behind a prefix",
     [] {
       Bytes b;
       b.Chars("TPF0").U8(0xF0).Str(std::string(250, 'T')).Str("A").U8(0).U8(0);
       return b;
     }()},
};

TEST(FormBinary, KeepsEveryEncodingOnRoundTrip) {
  for (const RoundTripCase& c : kRoundTrips) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WriteBinaryForm(Read(c.Form)), c.Form.V);
  }
}

TEST(FormBinary, PrefixFlagsAndChildPosition) {
  // 0x2C, 0x01 is 0x012C in little-endian order, which is 300.
  const TFormObject f = Read(Child({0xF2, vaInt16, 0x2C, 0x01}, "TEdit"));
  ASSERT_EQ(f.Children.size(), 1u);
  EXPECT_EQ(f.Children[0].Flags, ffChildPos);
  EXPECT_EQ(f.Children[0].ChildPos, 300);
  EXPECT_EQ(Read(Child({0xF5}, "TFrame1")).Children[0].Flags, ffInherited | ffInline);
}

// In a tree built by hand no stored encoding exists, so the writer has to choose. 300 is beyond
// int8 and takes an int16. A class name of 240 bytes has the length byte 0xF0, so it gets a prefix
// although its Flags are 0.
TEST(FormBinary, WriterUsesTheSmallestChildPositionAndPrefixesLongClassNames) {
  TFormObject f;
  f.ClassName = "TForm1";
  TFormObject child;
  child.ClassName = "TEdit";
  child.Flags = ffChildPos;
  child.ChildPos = 300;
  f.Children.push_back(child);
  TFormObject longName;
  longName.ClassName = std::string(240, 'T');
  f.Children.push_back(longName);
  Bytes expected;
  expected.Header("TForm1", "").U8(0);
  expected.Raw({0xF2, vaInt16, 0x2C, 0x01}).Str("TEdit").Str("").U8(0).U8(0);
  expected.U8(0xF0).Str(std::string(240, 'T')).Str("").U8(0).U8(0);
  expected.U8(0);
  EXPECT_EQ(WriteBinaryForm(f), expected.V);
  EXPECT_TRUE(FormObjectsEqual(Read(expected), f));
}

TEST(FormBinary, StoredBitmapAndListPropertiesTravelAsBinaryValues) {
  // A shadow's transformation chain: Offset (10, -5), Rotate 90.
  const std::vector<uint8_t> chain = {0x06, 0x0A, 0x00, 0x00, 0x00, 0xFB, 0xFF,
                                      0xFF, 0xFF, 0x05, 0x00, 0x00, 0xB4, 0x42};
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Pads the data to exactly 100 bytes, the length expected in the stream below. The writer copies
  // binary values as they are, so the contents need not form a usable image.
  png.resize(100, 0x5A);
  TFormObject f;
  f.ClassName = "TForm1";
  f.Name = "Form1";
  f.Properties.push_back({"Transformation.List", FormBinary(chain), {}});
  f.Properties.push_back({"Bitmap32.Bitmap", FormBinary(png), {}});
  const std::vector<uint8_t> bytes = WriteBinaryForm(f);
  Bytes expected;
  expected.Header("TForm1", "Form1").Str("Transformation.List").U8(vaBinary).LE(14, 4);
  expected.V.insert(expected.V.end(), chain.begin(), chain.end());
  expected.Str("Bitmap32.Bitmap").U8(vaBinary).LE(100, 4);
  expected.V.insert(expected.V.end(), png.begin(), png.end());
  expected.U8(0).U8(0);
  EXPECT_EQ(bytes, expected.V);
  EXPECT_EQ(Prop(Read(expected), "Transformation.List").Bytes, chain);
}

// The overload with a consumed count stops at the end of the root object and tolerates what
// follows. Here the form takes 11 of 15 bytes. The signature check needs just the four bytes of
// "TPF0", and three are too few.
TEST(FormBinary, ConsumedCountLeavesWhatFollows) {
  Bytes b;
  b.Header("TA", "A").U8(0).U8(0).Chars("next");
  size_t consumed = 0;
  const TFormObject f = ReadBinaryForm(b.V.data(), b.V.size(), consumed);
  EXPECT_EQ(f.ClassName, "TA");
  EXPECT_EQ(consumed, b.V.size() - 4);
  EXPECT_FALSE(IsBinaryForm(b.V.data(), 3));
  EXPECT_TRUE(IsBinaryForm(b.V.data(), 4));
}

// Opens depth lists inside each other and closes them with as many nulls; the last two zeros end
// the form. The value starts at offset 11 and each level adds one byte, so the tag of list 65 is
// at 75.
Bytes NestedLists(int depth) {
  Bytes b;
  b.Header("TA", "A").Str("P");
  for (int i = 0; i < depth; ++i) b.U8(vaList);
  for (int i = 0; i < depth; ++i) b.U8(vaNull);
  return b.U8(0).U8(0);
}

// Each level is 5 bytes: 3 for "TA", 1 for the empty name and 1 for the end of its properties. The
// next object is then read as a child. Object 65 starts at 4 + 64 * 5 = 324.
Bytes NestedObjects(int depth) {
  Bytes b;
  b.Chars("TPF0");
  for (int i = 0; i < depth; ++i) b.Str("TA").Str("").U8(0);
  for (int i = 0; i < depth; ++i) b.U8(0);
  return b;
}

// Each level is one collection with one item whose only property "P" holds the next level. A level
// takes 4 bytes, so collection 65 is at 11 + 64 * 4 = 267. The nil in the middle does not count
// towards the depth limit.
Bytes NestedCollections(int depth) {
  Bytes b;
  b.Header("TA", "A").Str("P");
  for (int i = 0; i < depth; ++i) b.U8(vaCollection).U8(vaList).Str("P");
  b.U8(vaNil);
  for (int i = 0; i < depth; ++i) b.U8(0).U8(0);  // item properties, collection
  return b.U8(0).U8(0);
}

// Pins the limits from the accepting side; kBroken holds the same shapes one level deeper.
// Together they catch a check that is off by one.
TEST(FormBinary, NestingUpToTheLimitReads) {
  EXPECT_NO_THROW(Read(NestedLists(MaxFormValueDepth)));
  EXPECT_NO_THROW(Read(NestedCollections(MaxFormValueDepth)));
  EXPECT_NO_THROW(Read(NestedObjects(MaxFormObjectDepth)));
  const Bytes deep = NestedCollections(MaxFormValueDepth);
  EXPECT_EQ(WriteBinaryForm(Read(deep)), deep.V);
}

struct BrokenCase {
  const char* Name;
  Bytes Form;
  const char* Message;  // the whole message of the read error
};

// The offset depends on the error. Running out of bytes names the start of the unreadable part, 12
// for a payload after the tag at 11, while an excessive length names the tag itself. Lengths are
// unsigned, so 0xFFFFFFFF reads as 4294967295 and not -1. The wide length 0x80000000 counts 16-bit
// units; doubled in 32 bits it would wrap to 0 and slip through a careless check.
const BrokenCase kBroken[] = {
    {"empty", Bytes(), "Invalid stream format: no \"TPF0\" signature at offset 0"},
    {"wrong signature", Bytes().Chars("TPF1").Str("TA"),
     "Invalid stream format: no \"TPF0\" signature at offset 0"},
    {"truncated class name", Bytes().Chars("TPF0").U8(6).Chars("TFo"),
     "Unexpected end of form data: the class name needs 6 bytes, 3 left at offset 5"},
    {"no property list end", Bytes().Header("TA", "A"),
     "Unexpected end of form data: the property list needs 1 bytes, 0 left at offset 9"},
    {"truncated integer", Bytes().Header("TA", "A").Str("P").U8(vaInt32).Raw({1, 2}),
     "Unexpected end of form data: the integer needs 4 bytes, 2 left at offset 12"},
    {"unknown tag", Bytes().Header("TA", "A").Str("P").U8(21),
     "Unknown value type 21 at offset 11"},
    {"binary longer than the data",
     Bytes().Header("TA", "A").Str("P").U8(vaBinary).LE(0xFFFFFFFF, 4).Raw({1, 2}),
     "The binary length 4294967295 exceeds the 2 bytes left at offset 11"},
    {"wide string longer than the data",
     Bytes().Header("TA", "A").Str("P").U8(vaWString).LE(0x80000000, 4).Raw({1, 2, 3, 4}),
     "The wide string length 2147483648 exceeds the 4 bytes left at offset 11"},
    {"long string longer than the data",
     Bytes().Header("TA", "A").Str("P").U8(vaLString).LE(10, 4).Chars("abc"),
     "The string length 10 exceeds the 3 bytes left at offset 11"},
    {"utf8 string longer than the data",
     Bytes().Header("TA", "A").Str("P").U8(vaUTF8String).LE(1, 4),
     "The string length 1 exceeds the 0 bytes left at offset 11"},
    {"lists too deep", NestedLists(MaxFormValueDepth + 1),
     "Values nested deeper than 64 at offset 75"},
    {"collections too deep", NestedCollections(MaxFormValueDepth + 1),
     "Values nested deeper than 64 at offset 267"},
    {"objects too deep", NestedObjects(MaxFormObjectDepth + 1),
     "Objects nested deeper than 64 at offset 324"},
    {"garbage after the end", Bytes().Header("TA", "A").U8(0).U8(0).U8(0),
     "Unexpected data after the end of the form at offset 11"},
    {"empty class name", Bytes().Chars("TPF0").U8(0xF1).Str("").Str("A").U8(0).U8(0),
     "Empty class name at offset 5"},
    {"child position not an integer", Bytes().Chars("TPF0").U8(0xF2).U8(vaString).Str("1"),
     "Child position must be an integer, found value type 6 at offset 5"},
    {"collection item without a list",
     Bytes().Header("TA", "A").Str("P").U8(vaCollection).U8(vaInt8).U8(1).U8(vaInt8),
     "Collection item must start with a list, found value type 2 at offset 14"},
    {"set without its end", Bytes().Header("TA", "A").Str("P").U8(vaSet).Str("a"),
     "Unexpected end of form data: the set element needs 1 bytes, 0 left at offset 14"},
    {"truncated extended", Bytes().Header("TA", "A").Str("P").U8(vaExtended).Raw({0, 0}),
     "Unexpected end of form data: the extended float needs 10 bytes, 2 left at offset 12"},
};

TEST(FormBinary, BrokenInputRaisesOneReadErrorNamingWhatAndWhere) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.Name);
    try {
      Read(c.Form);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(FormBinary, EveryTruncationOfAValidFormFails) {
  const Bytes whole = EveryTagForm();
  // Starts at the empty buffer and stops one byte short of the whole form. Even that last cut must
  // fail, because the final zero ends the root's list of children.
  for (size_t n = 0; n < whole.V.size(); ++n)
    EXPECT_THROW(ReadBinaryForm(whole.V.data(), n), EReadError) << n << " bytes";
}

struct WriteErrorCase {
  const char* Name;
  TFormObject Form;
  // Only a part of the message has to match here, unlike in BrokenCase.
  const char* Fragment;
};

TFormObject WithValue(TFormValue v, const std::string& name = "P") {
  TFormObject f;
  f.ClassName = "TA";
  f.Name = "A";
  f.Properties.push_back({name, std::move(v), {}});
  return f;
}

// Sets the tag and the integer without checking that they fit, which is how a test gets an int8 of
// 128.
TFormValue Typed(TValueType type, int64_t i = 0) {
  TFormValue v;
  v.Type = type;
  v.Int = i;
  return v;
}

TFormValue ListOf(std::vector<TFormValue> items) {
  TFormValue v = Typed(vaList);
  v.List = std::move(items);
  return v;
}

// The depth counts the lists themselves: 1 gives a single empty list, and each round wraps the
// result in one more.
TFormValue DeepList(int depth) {
  TFormValue v = Typed(vaList);
  for (int i = 1; i < depth; ++i) v = ListOf({v});
  return v;
}

std::vector<WriteErrorCase> WriteErrorCases() {
  std::vector<WriteErrorCase> cases;
  // A name's length is stored in one byte, so 256 is the first size that cannot be written.
  cases.push_back({"long property name", WithValue(FormInt(1), std::string(256, 'p')),
                   "the property name is 256 bytes long, more than 255"});
  cases.push_back({"empty property name", WithValue(FormInt(1), ""), "property name is empty"});
  cases.push_back({"int8 out of range", WithValue(Typed(vaInt8, 128)),
                   "Cannot write property \"P\" of object \"A\": 128 does not fit value type 2"});
  // Written as it is, the null would read back as the end of the list and drop whatever came after
  // it.
  cases.push_back({"null in a list", WithValue(ListOf({Typed(vaNull)})), "null value"});
  TFormValue wide = FormIdent("x");
  // The tag is forced to the one-byte string type afterwards, so the writer has to narrow the text
  // and meets a character above U+00FF.
  wide.Type = vaString;
  wide.Str = "\xE2\x82\xAC";  // the euro sign is no single byte
  cases.push_back({"short string beyond Latin-1", WithValue(wide), "cannot hold"});
  TFormValue coll = Typed(vaCollection);
  coll.Items.push_back({true, FormString("1"), {}, {}});
  cases.push_back({"string item index", WithValue(coll), "index has value type 6"});
  cases.push_back({"lists too deep", WithValue(DeepList(MaxFormValueDepth + 1)),
                   "values nested deeper than 64"});
  cases.push_back({"unknown type", WithValue(Typed(TValueType(21))), "unknown value type 21"});
  TFormObject noClass;
  cases.push_back({"empty class name", noClass, "class name is empty"});
  TFormObject badFlags;
  badFlags.ClassName = "TA";
  // The prefix byte has only its low four bits for flags, and 0x10 is the first bit outside them.
  badFlags.Flags = 0x10;
  cases.push_back({"flags beyond the prefix", badFlags, "invalid flags 16"});
  return cases;
}

TEST(FormBinary, TreesTheFormatCannotHoldRaiseWriteErrors) {
  for (const WriteErrorCase& c : WriteErrorCases()) {
    SCOPED_TRACE(c.Name);
    try {
      WriteBinaryForm(c.Form);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
      EXPECT_NE(e.Message().find(c.Fragment), std::string::npos) << e.Message();
    }
  }
  // The deepest list still allowed must pass, which fixes the writer's limit at the same depth as
  // the reader's.
  EXPECT_NO_THROW(WriteBinaryForm(WithValue(DeepList(MaxFormValueDepth))));
}

TEST(FormBinary, WritesLatin1TextAsSingleBytes) {
  TFormValue v = FormIdent("");
  v.Type = vaString;
  v.Str = "caf\xC3\xA9";
  const std::vector<uint8_t> bytes = WriteBinaryForm(WithValue(v));
  // The length byte counts stored characters: the five UTF-8 bytes shrink to 4, with C3 A9
  // becoming the single byte E9. The two zeros end the properties and the children.
  const std::vector<uint8_t> tail = {vaString, 4, 'c', 'a', 'f', 0xE9, 0, 0};
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - long(tail.size())));
}

// Lays out the ten bytes in little-endian order: the 64-bit mantissa, then 16 bits of sign and
// exponent. Unlike a double, the leading 1 is stored, in mantissa bit 63, so 1.0 is
// Ext(0x8000000000000000, 0x3FFF).
TExtended80 Ext(uint64_t mantissa, unsigned top) {
  TExtended80 b;
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(mantissa >> (8 * i));
  b[8] = uint8_t(top);
  b[9] = uint8_t(top >> 8);
  return b;
}

struct ExtendedCase {
  const char* Name;
  long double Value;
  TExtended80 Bytes;
};

// These expectations need a long double with the x87 precision and range. The exponent bias is
// 0x3FFF: 2^64-1 uses all 64 mantissa bits with a top bit worth 2^63, hence 0x3FFF + 63 = 0x403E.
// Negative values add 0x8000 for the sign.
const ExtendedCase kExtended[] = {
    {"one", 1.0L, Ext(0x8000000000000000, 0x3FFF)},
    {"minus two", -2.0L, Ext(0x8000000000000000, 0xC000)},
    {"0.1", 0.1L, Ext(0xCCCCCCCCCCCCCCCD, 0x3FFB)},
    {"negative zero", -0.0L, Ext(0, 0x8000)},
    {"max", LDBL_MAX, Ext(0xFFFFFFFFFFFFFFFF, 0x7FFE)},
    {"smallest normal", LDBL_MIN, Ext(0x8000000000000000, 0x0001)},
    {"smallest denormal", LDBL_TRUE_MIN, Ext(1, 0)},
    {"largest denormal", LDBL_MIN - LDBL_TRUE_MIN, Ext(0x7FFFFFFFFFFFFFFF, 0)},
    {"infinity", -std::numeric_limits<long double>::infinity(), Ext(0x8000000000000000, 0xFFFF)},
    {"integer 2^64-1", 18446744073709551615.0L, Ext(0xFFFFFFFFFFFFFFFF, 0x403E)},
};

TEST(FormBinary, ExtendedConversionsMatchTheX87Layout) {
  for (const ExtendedCase& c : kExtended) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LongDoubleToExtended(c.Value), c.Bytes);
    EXPECT_EQ(LongDoubleToExtendedPortable(c.Value), c.Bytes);
    const long double back = ExtendedToLongDoublePortable(c.Bytes);
    EXPECT_EQ(back, c.Value);
    // Needed for negative zero, which compares equal to positive zero.
    EXPECT_EQ(std::signbit(back), std::signbit(c.Value));
    EXPECT_EQ(ExtendedToLongDouble(c.Bytes), c.Value);
  }
  EXPECT_TRUE(std::isnan(ExtendedToLongDoublePortable(Ext(0xC000000000000000, 0x7FFF))));
  EXPECT_TRUE(std::isnan(ExtendedToLongDoublePortable(Ext(0, 0x7FFF))));  // pseudo-infinity
}

TEST(FormBinary, NonCanonicalExtendedEncodingsSurviveAndReadAsTheirNumber) {
  // These bytes are not what a conversion from the number would give: 1.0 normally has exponent
  // 0x3FFF and the top mantissa bit set. Writing them back unchanged requires keeping the stored
  // bytes beside the value. Here half a mantissa times 2^1 is still 1.0.
  const TExtended80 unnormal = Ext(0x4000000000000000, 0x4000);        // 1.0 without integer bit
  const TExtended80 pseudoDenormal = Ext(0x8000000000000000, 0x0000);  // LDBL_MIN in disguise
  const TExtended80 signalling = Ext(0x8000000000000001, 0x7FFF);
  for (const TExtended80& e : {unnormal, pseudoDenormal, signalling}) {
    Bytes b;
    b.Header("TA", "A").Str("P").U8(vaExtended);
    b.V.insert(b.V.end(), e.begin(), e.end());
    b.U8(0).U8(0);
    EXPECT_EQ(WriteBinaryForm(Read(b)), b.V);
  }
  EXPECT_EQ(ExtendedToLongDoublePortable(unnormal), 1.0L);
  EXPECT_EQ(ExtendedToLongDoublePortable(pseudoDenormal), LDBL_MIN);
}

TEST(FormBinary, SignallingNaNSinglesAndDatesKeepTheirBits) {
  Bytes b;
  b.Header("TA", "A");
  // The exponent is all ones, the quiet bit is clear and the payload is 1. Converting such a
  // single to a wider float and back usually sets the quiet bit, giving 0x7FC00001, so the round
  // trip would lose bits.
  b.Str("S").U8(vaSingle).LE(0x7F800001, 4);
  b.Str("D").U8(vaDate).LE(0xFFF0000000000123ULL, 8);
  b.Str("Q").U8(vaSingle).LE(0xFFC00000, 4);
  b.U8(0).U8(0);
  const TFormObject f = Read(b);
  EXPECT_TRUE(std::isnan(Prop(f, "S").Float));
  EXPECT_EQ(WriteBinaryForm(f), b.V);
}

TEST(FormBinary, TreeEqualityIgnoresPlacesAndUnusedFieldsOnly) {
  const Bytes b = EveryTagForm();
  const TFormObject read = Read(b);
  TFormObject moved = read;
  moved.Place.Offset = 99;
  moved.Properties[0].Value.Place.Offset = 99;
  moved.Properties[0].Value.Int = 5;  // a null value has no integer
  EXPECT_TRUE(FormObjectsEqual(read, moved));

  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // Equality here is about what would be stored, not about arithmetic: a NaN equals itself, while
  // the two zeros differ by their sign bit.
  EXPECT_TRUE(FormValuesEqual(FormExtended(nan), FormExtended(nan)));
  EXPECT_FALSE(FormValuesEqual(FormExtended(0.0L), FormExtended(-0.0L)));
  // The same number under another tag is a different value, since it would be written with other
  // bytes.
  EXPECT_FALSE(FormValuesEqual(FormInt(1), [] {
    TFormValue v = FormInt(1);
    v.Type = vaInt32;
    return v;
  }()));
  TFormObject renamed = read;
  renamed.Children[1].Children[0].Name = "Label2";
  EXPECT_FALSE(FormObjectsEqual(read, renamed));
  TFormObject reindexed = read;
  // Property 14 is the collection "C". This and the renamed label check that the comparison goes
  // down into items and grandchildren.
  reindexed.Properties[14].Value.Items[0].Index.Int = 3;
  EXPECT_FALSE(FormObjectsEqual(read, reindexed));
}

TEST(FormBinary, WriterRoundsFloatsToTheirStoredWidth) {
  TFormObject f = WithValue(FormSingle(0.1f));
  f.Properties[0].Value.Float = 0.1L;  // more precise than a single holds
  const std::vector<uint8_t> bytes = WriteBinaryForm(f);
  float stored;
  // The payload starts at 12: 4 for the signature, 3 for "TA", 2 for "A", 2 for "P" and 1 for the
  // tag. The copy through memcpy avoids reading a float from an unaligned address.
  std::memcpy(&stored, bytes.data() + 12, 4);
  EXPECT_EQ(stored, 0.1f);
}

}  // namespace
}  // namespace vitrel
