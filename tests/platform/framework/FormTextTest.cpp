/*
 * Checks the conversion of forms between binary bytes, an in-memory tree and text, in both
 * directions. The usual path runs from bytes through ReadBinaryForm to a tree, through
 * WriteTextForm to text, then through ReadTextForm and WriteBinaryForm back to bytes, and the ends
 * are compared. One large fixture exists both as bytes and as text, so each half of the path can
 * also be checked alone. Tables of small cases cover the rest: WithValue wraps a single value in a
 * form for the writer, and ReadValue wraps a spelling for the reader. The error tables compare
 * messages, down to the line and column for the reader.
 */
#include "platform/framework/FormText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/framework/Exceptions.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormBytes.h"

namespace vitrel {
namespace {

// Yields 0, 1, 2 and so on, so a lost, repeated or swapped byte shows up in the hex text. The
// values would wrap to 0 after 255; the longest run used here is 65.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i);
  return v;
}

// The same form twice: hand-made binary bytes and the text the classic layout
// gives for them. Every value type that has its own text form is in it.
Bytes FixtureBinary() {
  // The order of the calls is the format itself: a value has its name first, then a type byte,
  // then the payload. The zero bytes close the innermost open level, so adding or dropping one
  // shifts the meaning of what follows.
  Bytes b;
  b.Chars("TPF0").Str("TForm1").Str("Form1");
  b.Str("Caption").U8(vaString).Str("It's\tok");
  // 0xFB is -5 as a signed byte, and the text must show the sign.
  b.Str("Tag").U8(vaInt8).U8(0xFB);
  b.Str("Width").U8(vaInt16).LE(300, 2);
  // Two's complement cut to four bytes, lowest first; the reader has to extend the sign again to
  // get -70000.
  b.Str("Height").U8(vaInt32).LE(uint32_t(-70000), 4);
  b.Str("Big").U8(vaInt64).LE(5000000000ULL, 8);
  // An 80-bit float, lowest byte first: the exponent 0x3FFF is the bias, so the power is 2^0, and
  // the mantissa starts with 0xC0, binary 1.1, which makes 1.5.
  b.Str("Ratio").U8(vaExtended).Raw({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F});
  b.Str("Scale").U8(vaSingle).Raw({0, 0, 0, 0x3F});
  // The text shows the stored 64-bit integer itself, 12345c, without a decimal point or scaling.
  b.Str("Price").U8(vaCurrency).LE(12345, 8);
  // As a double this is 0x4002000000000000: 1.125 times 2^1, or 2.25.
  b.Str("Stamp").U8(vaDate).Raw({0, 0, 0, 0, 0, 0, 0x02, 0x40});
  b.Str("Align").U8(vaIdent).Str("alClient");
  b.Str("Visible").U8(vaFalse);
  b.Str("Enabled").U8(vaTrue);
  b.Str("PopupMenu").U8(vaNil);
  b.Str("Empty").U8(vaNull);
  // A set has no count. Its names follow one another until an empty one, so the final zero byte is
  // the length of that empty name.
  b.Str("Font.Style").U8(vaSet).Str("fsBold").Str("fsItalic").U8(0);
  // 70 characters are more than the writer puts in one literal, so the text breaks after 64 and
  // joins the remaining 6 with a plus sign, starting on a line of its own.
  b.Str("Hint").U8(vaString).Str(std::string(70, 'x'));
  // The count is in UTF-16 units, not bytes: 5 units take 10 bytes. 0x00C4 and 0x20AC come out as
  // #196 and #8364, the ASCII letters stay quoted.
  b.Str("Text").U8(vaWString).LE(5, 4).Raw({0xC4, 0, 0xAC, 0x20, 'u', 0, 'r', 0, 'o', 0});
  // List elements carry a type byte but no name, and the list runs until a vaNull.
  b.Str("Lines.Strings").U8(vaList).U8(vaString).Str("a").U8(vaInt8).U8(1);
  // The first vaNull closes the inner list, the second the outer one. That is why Null cannot be
  // an element, which the reader's error cases check too.
  b.U8(vaList).U8(vaTrue).U8(vaNull).U8(vaNull);
  b.Str("Data").U8(vaBinary).LE(3, 4).Raw({1, 2, 3});
  // One byte more than a line of hex holds: 32 bytes fill the first line and the byte 0x20 stands
  // alone on the second. The three bytes of Data stay on the property's own line.
  b.Str("Bitmap32.Bitmap").U8(vaBinary).LE(33, 4).Raw(Counting(33));
  b.Str("Columns").U8(vaCollection);
  // The integer before vaList is the optional item position, written as [2] in the text. The zero
  // at the end closes the item's properties.
  b.U8(vaInt8).U8(2).U8(vaList).Str("Width").U8(vaInt8).U8(50).U8(0);
  // An item without position or properties; its own zero comes first, then the one that ends the
  // collection.
  b.U8(vaList).U8(0).U8(0);
  b.Str("Empties").U8(vaCollection).U8(0);
  b.Str("List").U8(vaList).U8(0);
  // Ends the properties of Form1. What follows, up to the last zero, are its children.
  b.U8(0);
  // A byte with the high half 0xF is a flags prefix, not the length of a class name. Its low bits,
  // 3, stand for inherited and for a child position, and the position follows as a typed integer,
  // here 2.
  b.U8(0xF3).U8(vaInt8).U8(2).Str("TButton").Str("Button1");
  b.Str("Caption").U8(vaString).Str("OK").U8(0).U8(0);
  // An object with an empty name is written without the colon, as "object TPanel". One zero ends
  // its properties, and the label then follows as its child.
  b.Str("TPanel").Str("").U8(0);
  b.Str("TLabel").Str("Label1").U8(0).U8(0);
  // Closes the children of the panel; the next zero closes those of the form. Each object needs
  // two zeros, one for its properties and one for its children.
  b.U8(0);
  b.U8(0);
  return b;
}

// Compared character by character, so indentation, the place of closing brackets and the last line
// break all count. RecordsLines also relies on the line numbers: a line added above Button1 moves
// its expected 38.
const char kFixtureText[] =
    "object Form1: TForm1\n"
    "  Caption = 'It''s'#9'ok'\n"
    "  Tag = -5\n"
    "  Width = 300\n"
    "  Height = -70000\n"
    "  Big = 5000000000\n"
    "  Ratio = 1.5\n"
    "  Scale = 0.5s\n"
    "  Price = 12345c\n"
    "  Stamp = 2.25d\n"
    "  Align = alClient\n"
    "  Visible = False\n"
    "  Enabled = True\n"
    "  PopupMenu = nil\n"
    "  Empty = Null\n"
    "  Font.Style = [fsBold, fsItalic]\n"
    "  Hint = \n"
    "    'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' +\n"
    "    'xxxxxx'\n"
    "  Text = #196#8364'uro'\n"
    "  Lines.Strings = (\n"
    "    'a'\n"
    "    1\n"
    "    (\n"
    "      True))\n"
    "  Data = {010203}\n"
    "  Bitmap32.Bitmap = {\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "    20}\n"
    "  Columns = <\n"
    "    item [2]\n"
    "      Width = 50\n"
    "    end\n"
    "    item\n"
    "    end>\n"
    "  Empties = <>\n"
    "  List = ()\n"
    "  inherited Button1: TButton [2]\n"
    "    Caption = 'OK'\n"
    "  end\n"
    "  object TPanel\n"
    "    object Label1: TLabel\n"
    "    end\n"
    "  end\n"
    "end\n";

// Tests the binary reader and the text writer without the text reader, so a mistake shared by both
// text halves cannot cancel itself out.
TEST(FormText, WritesTheClassicLayout) {
  const Bytes b = FixtureBinary();
  EXPECT_EQ(WriteTextForm(ReadBinaryForm(b.V.data(), b.V.size())), kFixtureText);
}

// The opposite half. Comparing bytes also shows whether the text kept the value types, such as
// single against extended.
TEST(FormText, ReadsBackToTheSameBinaryBytes) {
  EXPECT_EQ(WriteBinaryForm(ReadTextForm(kFixtureText)), FixtureBinary().V);
}

TEST(FormText, RecordsLines) {
  const TFormObject f = ReadTextForm(kFixtureText);
  EXPECT_EQ(f.Place.Line, 1);
  EXPECT_EQ(f.Properties[1].Place.Line, 3);
  EXPECT_EQ(f.Children[0].Place.Line, 38);
  EXPECT_EQ(f.Children[1].Children[0].Place.Line, 42);
}

// For types whose type byte says everything, such as True, nil or Null; the other members keep
// their defaults.
TFormValue Plain(TValueType type) {
  TFormValue v;
  v.Type = type;
  return v;
}
TFormValue FormNil() {
  return Plain(vaNil);
}

// The smallest form that can carry a value: object A of class TA with the single property P. The
// expected texts and error messages below build on these names.
TFormObject WithValue(TFormValue v) {
  TFormObject f;
  f.ClassName = "TA";
  f.Name = "A";
  f.Properties.push_back({"P", std::move(v), {}});
  return f;
}

// Values at the edges of the writer's type choices, binary -> text -> binary.
struct IdentityCase {
  const char* Name;
  TFormValue Value;
};

std::vector<IdentityCase> IdentityCases() {
  TFormValue set;
  set.Type = vaSet;
  TFormValue numbers = set;
  // Set elements are kept as spelled. If $1F were turned into 31, the bytes would differ after the
  // round trip.
  numbers.Set = {"1", "$1F", "-3"};
  TFormValue list;
  list.Type = vaList;
  // Two values that are easy to lose: the minus sign of a zero, and INT64_MIN, whose magnitude
  // does not fit a positive int64 and so cannot be read first and negated afterwards.
  list.List = {FormString("a"), FormInt(-1), FormExtended(-0.0L), FormCurrency(INT64_MIN)};
  TFormValue keywords;
  keywords.Type = vaCollection;
  // Object and Inline start child objects elsewhere, but an item holds properties, so here they
  // must be read as ordinary names.
  keywords.Items.push_back(
      {false, {}, {{"Object", FormInt(1), {}}, {"Inline", FormNil(), {}}}, {}});
  // A valid surrogate pair, then a low surrogate on its own, which has no UTF-8 form and must
  // survive as a character code, then two control characters and a quote.
  std::u16string surrogates = {u'a', 0xD800, 0xDC00, 0xDFFF, 0x7F, 0x1F, u'\''};
  // The integers sit on both sides of each width: 127 fits one byte, 128 needs two, 32768 four and
  // 2^31 eight. A length of 255 is the most a one-byte count holds, so 256 needs the long string
  // type. The binaries lie around the 32 bytes of a hex line; 65 gives two full lines and one
  // byte. In the string of 130, the two quotes are characters 64 and 65, so the split falls
  // between them.
  return {
      {"int8 max", FormInt(127)},
      {"int16 min", FormInt(128)},
      {"int8 min", FormInt(-128)},
      {"int16 from -129", FormInt(-129)},
      {"int32 from 32768", FormInt(32768)},
      {"int64 from 2^31", FormInt(2147483648LL)},
      {"int64 min", FormInt(INT64_MIN)},
      {"currency max", FormCurrency(INT64_MAX)},
      {"short string of 255", FormString(std::string(255, 'a'))},
      {"long string of 256", FormString(std::string(256, 'a'))},
      {"empty string", FormString("")},
      {"quotes only", FormString("''''")},
      {"wide string with surrogates and controls", FormWideString(surrogates)},
      {"string of 64 then a control", FormString(std::string(64, 'q') + "\n")},
      {"string of 130 with quotes", FormString(std::string(63, 'a') + "''" + std::string(65, 'b'))},
      {"component reference", FormIdent("Form2.Button1")},
      {"item properties named like object keywords", keywords},
      {"empty set", set},
      {"numeric set", numbers},
      {"list", list},
      {"empty binary", FormBinary({})},
      {"binary of 31", FormBinary(Counting(31))},
      {"binary of 32", FormBinary(Counting(32))},
      {"binary of 65", FormBinary(Counting(65))},
      {"transformation chain", FormBinary({0x06, 0x0A, 0x00, 0x00, 0x00, 0xFB, 0xFF, 0xFF, 0xFF,
                                           0x05, 0x00, 0x00, 0xB4, 0x42})},
  };
}

TEST(FormText, BinaryToTextToBinaryIsByteIdentical) {
  for (const IdentityCase& c : IdentityCases()) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> bin = WriteBinaryForm(WithValue(c.Value));
    const std::string text = WriteTextForm(ReadBinaryForm(bin.data(), bin.size()));
    // Bytes are compared, not trees, so a number that came back in a wider type than before would
    // fail here.
    EXPECT_EQ(WriteBinaryForm(ReadTextForm(text)), bin) << text;
  }
}

struct FloatCase {
  const char* Name;
  TFormValue Value;
  const char* Text;  // the value as written
};

// An extended has no suffix, so 1.0 keeps its ".0"; a bare 1 would read as an integer. The
// suffixes s, d and c already name the type, so 3s is enough. The limits from LDBL_MAX and its
// relatives assume a long double of 80 bits. 0x1.fffffffffffffffep-1 is the largest such number
// below 1: with 19 digits, 0.9999999999999999999 would read as its lower neighbour. The smallest
// denormal needs just one digit, as no other value lies near.
const FloatCase kFloats[] = {
    {"0.1", FormExtended(0.1L), "0.1"},
    {"one third", FormExtended(1.0L / 3), "0.33333333333333333334"},
    {"integer", FormExtended(1.0L), "1.0"},
    {"hundred", FormExtended(100.0L), "100.0"},
    {"1e20", FormExtended(1e20L), "1e+20"},
    {"negative zero", FormExtended(-0.0L), "-0.0"},
    {"max", FormExtended(LDBL_MAX), "1.189731495357231765e+4932"},
    {"smallest normal", FormExtended(LDBL_MIN), "3.3621031431120935063e-4932"},
    {"smallest denormal", FormExtended(LDBL_TRUE_MIN), "4e-4951"},
    {"denormal", FormExtended(LDBL_TRUE_MIN * 123456789), "4.5002463e-4943"},
    {"needs 20 digits", FormExtended(0x1.fffffffffffffffep-1L), "0.99999999999999999995"},
    {"single 0.1", FormSingle(0.1f), "0.1s"},
    {"single max", FormSingle(FLT_MAX), "3.4028235e+38s"},
    {"single denormal", FormSingle(FLT_TRUE_MIN), "1e-45s"},
    {"single integer", FormSingle(3.0f), "3s"},
    {"date", FormDate(45000.75), "45000.75d"},
    {"date denormal", FormDate(DBL_TRUE_MIN), "5e-324d"},
    {"currency", FormCurrency(-15000), "-15000c"},
};

TEST(FormText, FloatsUseTheFewestDigitsThatReadBackExactly) {
  for (const FloatCase& c : kFloats) {
    SCOPED_TRACE(c.Name);
    const TFormObject f = WithValue(c.Value);
    const std::string text = WriteTextForm(f);
    // The full text is compared, so a digit too many fails even when it reads back to the same
    // number.
    EXPECT_EQ(text, std::string("object A: TA\n  P = ") + c.Text + "\nend\n");
    const TFormObject back = ReadTextForm(text);
    EXPECT_TRUE(FormObjectsEqual(back, f)) << text;
    // Comparing the bytes settles the sign of zero, because -0.0 == 0.0 holds in C++.
    EXPECT_EQ(WriteBinaryForm(back), WriteBinaryForm(f));
  }
}

TFormValue ReadValue(const std::string& value) {
  const TFormObject f = ReadTextForm("object A: TA\n  P = " + value + "\nend\n");
  return f.Properties.at(0).Value;
}

struct ReadCase {
  const char* Text;
  TFormValue Expected;
};

std::vector<ReadCase> ReadCases() {
  // The expected string for the two joined spellings: a, b, a quote from #39, c and a tab. Pieces
  // may touch or be joined with a plus sign, also across a line break.
  TFormValue joined = FormString("ab'c" + std::string(1, '\t'));
  // Hex digits give the 64-bit pattern, so sixteen Fs are -1 and not an overflow. #55357#56832 is
  // the pair D83D DE00, which must merge into the single character U+1F600 before it becomes four
  // UTF-8 bytes. A currency with a fraction is rounded to a whole stored unit. The final F, an
  // exponent or a bare point makes a number a float even when its value is whole.
  return {
      {"$FF", FormInt(255)},
      {"$7FFFFFFF", FormInt(INT32_MAX)},
      {"$FFFFFFFFFFFFFFFF", FormInt(-1)},
      {"-9223372036854775808", FormInt(INT64_MIN)},
      {"'a' + 'b'#39'c'#9", joined},
      {"'a' +\n    'b' + #39 + 'c'#$09", joined},
      {"'It'#39's'", FormString("It's")},
      {"'It''s'", FormString("It's")},
      {"'caf\xC3\xA9'", FormString("caf\xC3\xA9")},
      // A file in an 8-bit code page: its bytes stay as they are.
      {"'caf\xE9'", FormString("caf\xE9")},
      {"#55357#56832", FormString("\xF0\x9F\x98\x80")},
      {"1.5S", FormSingle(1.5f)},
      {"7c", FormCurrency(7)},
      {"1.5c", FormCurrency(2)},  // rounded to even
      {"2.25D", FormDate(2.25)},
      {"1e3", FormExtended(1000)},
      {"2F", FormExtended(2)},
      {"-1.", FormExtended(-1)},
      {"TRUE", Plain(vaTrue)},
      {"false", Plain(vaFalse)},
      {"NIL", Plain(vaNil)},
      {"null", Plain(vaNull)},
      {"Form2.Button1", FormIdent("Form2.Button1")},
      {"{ 0a0B\n  0C }", FormBinary({10, 11, 12})},
  };
}

TEST(FormText, ReaderAcceptsTheClassicSpellings) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.Text);
    EXPECT_TRUE(FormValuesEqual(ReadValue(c.Text), c.Expected));
  }
}

// Older text forms are written in the writer's 8-bit code page: a Cyrillic
// caption in Windows-1251 is the bytes CE CA. They are kept as they are on
// reading and written back so, whatever else the string holds.
TEST(FormText, StringsInAn8BitCodePageKeepTheirBytes) {
  const struct {
    const char* Text;     // the caption as the file has it
    std::string Value;    // the string read
    bool EightBit;        // kept as the file's bytes
    // CE opens a two-byte UTF-8 sequence, but CA cannot continue one, so the pair is kept as 8-bit
    // text. #13 and #10 are ASCII and leave that choice open. #1050 does not fit a byte, so in the
    // last case CE becomes U+00CE, which is C3 8E in UTF-8 and #206 when written. D0 9A is valid
    // UTF-8 for U+041A, hence #1050.
    const char* Written;  // written back
  } cases[] = {
      {"'\xCE\xCA'", "\xCE\xCA", true, "'\xCE\xCA'"},
      {"'\xCE\xCA'#13#10'ok'", "\xCE\xCA\r\nok", true, "'\xCE\xCA'#13#10'ok'"},
      {"'\xCE' + '\xCA'", "\xCE\xCA", true, "'\xCE\xCA'"},
      // UTF-8 stays UTF-8; a string of both takes its stray bytes as Latin-1.
      {"'\xD0\x9A'", "\xD0\x9A", false, "#1050"},
      {"'\xCE'#1050", "\xC3\x8E\xD0\x9A", false, "#206#1050"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TFormObject form =
        ReadTextForm(std::string("object F: TForm\n  Caption = ") + c.Text + "\nend\n");
    const TFormValue& v = form.Properties.at(0).Value;
    EXPECT_EQ(FormValueString(v), c.Value);
    EXPECT_EQ(v.EightBit, c.EightBit);
    const std::string text = WriteTextForm(form);
    // The search string includes the property name and the line break, so the written value must
    // match as a whole and not just contain the expected part.
    EXPECT_NE(text.find(std::string("Caption = ") + c.Written + "\n"), std::string::npos) << text;
    EXPECT_TRUE(FormObjectsEqual(ReadTextForm(text), form));
  }
}

TEST(FormText, ReaderAcceptsByteOrderMarkCrLfAndCaseOfKeywords) {
  // Spaces around the dot of a name are dropped, so Font . Name is stored as Font.Name. The text
  // also ends right after End, without a line break.
  const TFormObject f = ReadTextForm(
      "\xEF\xBB\xBFOBJECT Form1 : TForm1\r\n\tFont . Name = 'Arial'\r\n  Inline F: TFrame1 [ 3 "
      "]\r\n"
      "  END\r\nEnd");
  EXPECT_EQ(f.Name, "Form1");
  EXPECT_EQ(f.Properties.at(0).Name, "Font.Name");
  // ASSERT stops the test here, since the next lines index the first child.
  ASSERT_EQ(f.Children.size(), 1u);
  // The word Inline gives the first flag, the bracketed number the second.
  EXPECT_EQ(f.Children[0].Flags, ffInline | ffChildPos);
  EXPECT_EQ(f.Children[0].ChildPos, 3);
}

// Puts the openings and closings on one line without separators, so the column of an opening
// follows from its depth and the length of the opening text.
std::string Nested(int depth, const char* open, const char* close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Writes one object per line, so the line number of an opening equals its depth.
std::string NestedObjects(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "object TA\n";
  for (int i = 0; i < depth; ++i) s += "end\n";
  return s;
}

struct BrokenCase {
  const char* Name;
  std::string Text;
  const char* Message;
};

std::vector<BrokenCase> BrokenCases() {
  const std::string head = "object A: TA\n  P = ";
  // The position names where reading failed, not always where the value starts. In {ABC} it is
  // column 10, the digit without a partner; in [a b] it is column 10, where the comma should be.
  // Numbers out of range point to their first character. The 65th bracket is in column 7 + 64 =
  // 71, and with eight characters per level the 65th collection starts in column 7 + 64 * 8 = 519.
  // For a dotted name the joined length counts: 128 + 1 + 127 = 256 bytes, though both parts are
  // short enough.
  return {
      {"empty", "", "'object' expected on line 1, column 1"},
      {"no class", "object A:\n  = 1\nend", "Identifier expected on line 2, column 3"},
      {"no end", "object A: TA\n  P = 1\n", "'end' expected on line 3, column 1"},
      {"no equals", "object A: TA\n  P 1\nend", "'=' expected on line 2, column 5"},
      {"open string", head + "'abc\nend", "Invalid string constant on line 2, column 7"},
      {"join without string", head + "'a' +\n  Q = 1\nend", "String expected on line 3, column 3"},
      {"odd hex", head + "{ABC}\nend",
       "Invalid binary value: odd number of hex digits on line 2, column 10"},
      {"bad hex", head + "{AZ}\nend", "Invalid binary value on line 2, column 9"},
      {"open hex", head + "{AB", "'}' expected on line 2, column 10"},
      {"integer overflow", head + "9223372036854775808\nend",
       "Integer out of range on line 2, column 7"},
      {"hex overflow", head + "$10000000000000000\nend",
       "Integer out of range on line 2, column 7"},
      {"float overflow", head + "1e99999\nend", "Number out of range on line 2, column 7"},
      {"currency overflow", head + "1e19c\nend", "Number out of range on line 2, column 7"},
      {"letters in a number", head + "1.5x\nend", "Invalid number on line 2, column 7"},
      {"bad exponent", head + "1e+\nend", "Invalid number on line 2, column 7"},
      {"lone minus", head + "-\nend", "Number expected on line 2, column 8"},
      {"character code", head + "#70000\nend", "Invalid character code on line 2, column 7"},
      {"no item", head + "<\n  Width = 1\n  end>\nend", "'item' expected on line 3, column 3"},
      {"null in a list", head + "(\n 1\n Null)\nend",
       "Null cannot be a list element on line 4, column 2"},
      {"set without comma", head + "[a b]\nend", "',' expected on line 2, column 10"},
      {"float in a set", head + "[1.5]\nend", "Identifier expected on line 2, column 8"},
      {"child position", "object A: TA [x]\nend", "Integer expected on line 1, column 15"},
      {"child position range", "object A: TA [2147483648]\nend",
       "Integer out of range on line 1, column 15"},
      {"after the end", "object A: TA\nend\nobject B: TB\nend",
       "End of text expected after the form on line 3, column 1"},
      {"no value", head, "Property value expected on line 2, column 7"},
      {"stray character", head + ")\nend", "Property value expected on line 2, column 7"},
      {"control character", "object A: TA\x01\nend", "Invalid character #1 on line 1, column 13"},
      {"lists too deep", head + Nested(MaxFormValueDepth + 1, "(", ")") + "\nend",
       "Values nested deeper than 64 on line 2, column 71"},
      {"collections too deep", head + Nested(MaxFormValueDepth + 1, "<item P=", "end>") + "\nend",
       "Values nested deeper than 64 on line 2, column 519"},
      {"identifier too long", head + std::string(256, 'a') + "\nend",
       "Name longer than 255 bytes on line 2, column 7"},
      {"dotted name too long",
       "object A: TA\n  " + std::string(128, 'a') + "." + std::string(127, 'b') + " = 1\nend",
       "Name longer than 255 bytes on line 2, column 3"},
      {"objects too deep", NestedObjects(MaxFormObjectDepth + 1),
       "Objects nested deeper than 64 on line 65, column 1"},
  };
}

// EXPECT_THROW would not show the message, so the exception is caught by hand; ADD_FAILURE reports
// a text that was read without an error.
TEST(FormText, BrokenTextRaisesAParserErrorNamingLineAndColumn) {
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.Name);
    try {
      ReadTextForm(c.Text);
      ADD_FAILURE() << "no error";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

// Together with the cases of limit plus one above, this pins the limit from both sides.
TEST(FormText, NestingUpToTheLimitReads) {
  const std::string head = "object A: TA\n  P = ";
  EXPECT_NO_THROW(ReadTextForm(head + Nested(MaxFormValueDepth, "(", ")") + "\nend"));
  EXPECT_NO_THROW(ReadTextForm(NestedObjects(MaxFormObjectDepth)));
}

struct WriteErrorCase {
  const char* Name;
  TFormObject Form;
  const char* Fragment;
};

// These trees could be built in memory, but their text would be unreadable or would mean something
// else.
std::vector<WriteErrorCase> WriteErrorCases() {
  std::vector<WriteErrorCase> cases;
  cases.push_back({"infinity",
                   WithValue(FormExtended(std::numeric_limits<long double>::infinity())),
                   "Cannot write property \"P\" of object \"A\" as text: the float value is "
                   "infinite or NaN"});
  cases.push_back({"NaN single", WithValue(FormSingle(std::nanf(""))), "infinite or NaN"});
  TFormObject keyword = WithValue(FormInt(1));
  // As a property name, End would close the object when the text is read.
  keyword.Properties[0].Name = "End";
  cases.push_back({"keyword property", keyword, "keyword"});
  TFormObject dotted = WithValue(FormInt(1));
  dotted.Properties[0].Name = "Font..Name";
  cases.push_back({"empty name segment", dotted, "property name is no identifier"});
  TFormObject badName = WithValue(FormInt(1));
  badName.Name = "1st";
  cases.push_back({"object name", badName, "object name is no identifier"});
  cases.push_back({"empty identifier", WithValue(FormIdent("")), "identifier value"});
  // Keywords are read in any letter case, so this identifier would come back as the value vaTrue.
  cases.push_back(
      {"identifier spelled like a keyword", WithValue(FormIdent("tRUE")), "would read as True"});
  TFormValue set;
  set.Type = vaSet;
  // The space would split the name in two, which the reader refuses for want of a comma.
  set.Set = {"a b"};
  cases.push_back({"set element", WithValue(set), "set element"});
  return cases;
}

TEST(FormText, TreesTheTextCannotHoldRaiseWriteErrors) {
  for (const WriteErrorCase& c : WriteErrorCases()) {
    SCOPED_TRACE(c.Name);
    try {
      WriteTextForm(c.Form);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
      EXPECT_NE(e.Message().find(c.Fragment), std::string::npos) << e.Message();
    }
  }
}

TEST(FormText, UnnormalExtendedIsWrittenAsItsNumber) {
  // The exponent 0x4000 is one above the bias, so the power is 2^1. The mantissa has its second
  // highest bit set, worth 0.5, and 0.5 * 2 is 1.0. The usual encoding would set the top bit and
  // use the exponent 0x3FFF.
  TExtended80 unnormal = {0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x40};  // 1.0 without integer bit
  const TFormObject f = WithValue(FormExtended(ExtendedToLongDouble(unnormal)));
  EXPECT_EQ(WriteTextForm(f), "object A: TA\n  P = 1.0\nend\n");
}

}  // namespace
}  // namespace vitrel
