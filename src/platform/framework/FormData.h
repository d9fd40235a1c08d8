// The content of a form file as a tree of objects, properties and typed values.
// Both file formats (binary "TPF0" and text) read into and write from this tree;
// TReader and TWriter map it to and from components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vitrel {

// Value tags of the binary format, in their numeric order.
enum TValueType : uint8_t {
  vaNull,        // 0: end of a list
  vaList,        // 1
  vaInt8,        // 2
  vaInt16,       // 3
  vaInt32,       // 4
  vaExtended,    // 5: x87 80-bit float
  vaString,      // 6: short string, up to 255 bytes
  vaIdent,       // 7
  vaFalse,       // 8
  vaTrue,        // 9
  vaBinary,      // 10: uint32 length, bytes
  vaSet,         // 11
  vaLString,     // 12: uint32 length, bytes
  vaNil,         // 13
  vaCollection,  // 14
  vaSingle,      // 15
  vaCurrency,    // 16: int64 scaled by 10000
  vaDate,        // 17: double
  vaWString,     // 18: uint32 length in UTF-16 units, UTF-16LE
  vaInt64,       // 19
  vaUTF8String,  // 20: uint32 length, UTF-8 bytes
};

// Flags of the optional prefix byte before an object's class name.
constexpr uint8_t ffInherited = 1;
constexpr uint8_t ffChildPos = 2;
constexpr uint8_t ffInline = 4;

// Nesting limits that both readers enforce and both writers respect, so that
// hostile files cannot exhaust the stack and every tree written can be read.
// The root object is at depth 1; a list or collection value adds one level to
// the value it sits in (property values of an object start at 0).
constexpr int MaxFormObjectDepth = 64;
constexpr int MaxFormValueDepth = 64;

// Where an element came from, for error messages: the byte offset in a binary
// file, the line (1-based) in a text file; 0 when not known.
struct TFormPlace {
  size_t Offset = 0;
  int Line = 0;
};

struct TFormValue;
struct TFormProperty;
struct TFormItem;

struct TFormValue {
  TValueType Type = vaNull;
  int64_t Int = 0;        // vaInt8/16/32/64; vaCurrency as its raw scaled int64
  long double Float = 0;  // vaExtended, vaSingle, vaDate
  // UTF-8: vaString, vaLString, vaUTF8String, vaIdent. Short and long strings
  // hold single bytes in the file, read and written as Latin-1 (so any bytes
  // survive); a vaUTF8String keeps its bytes as they are.
  std::string Str;
  // A short or long string whose Str is not UTF-8 but the file's own 8-bit
  // bytes, as they are (a text form written in an 8-bit code page, or a
  // string property that holds such bytes): written back byte for byte.
  bool EightBit = false;
  std::u16string WStr;           // vaWString, kept as UTF-16 so any unit sequence survives
  std::vector<uint8_t> Bytes;    // vaBinary
  std::vector<std::string> Set;  // vaSet element names
  std::vector<TFormValue> List;  // vaList
  std::vector<TFormItem> Items;  // vaCollection
  TFormPlace Place;
};

struct TFormProperty {
  std::string Name;  // may be dotted: "Font.Name"
  TFormValue Value;
  TFormPlace Place;
};

struct TFormItem {
  bool HasIndex = false;  // an integer value before the item's property list
  TFormValue Index;
  std::vector<TFormProperty> Properties;
  TFormPlace Place;
};

struct TFormObject {
  uint8_t Flags = 0;  // ffInherited | ffChildPos | ffInline
  int32_t ChildPos = 0;
  std::string ClassName;
  std::string Name;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
  TFormPlace Place;
};

// The value as a writer emits it: integers in the smallest type that holds
// them, strings as short string (ASCII up to 255 bytes), long string (longer
// ASCII) or wide string (anything not ASCII); a string that is not UTF-8 is
// an 8-bit string of its bytes (EightBit).
TFormValue FormInt(int64_t value);
TFormValue FormString(const std::string& utf8);
TFormValue FormIdent(const std::string& name);
TFormValue FormBool(bool value);
TFormValue FormExtended(long double value);
TFormValue FormBinary(std::vector<uint8_t> bytes);
// The same string rule for text held as UTF-16 units; unpaired surrogates stay.
TFormValue FormWideString(const std::u16string& units);
TFormValue FormSingle(float value);
TFormValue FormDate(double value);
// A currency value given as its raw int64, the amount times 10000.
TFormValue FormCurrency(int64_t raw);

// The string of a string-typed value as UTF-8, whichever tag it has.
std::string FormValueString(const TFormValue& value);
bool IsFormStringType(TValueType type);
bool IsFormIntType(TValueType type);
bool IsFormFloatType(TValueType type);

// Content equality, ignoring where elements came from (TFormPlace) and the
// fields that a value's type does not use. Floats compare by value, with the
// sign of zero; NaNs compare by their bits.
bool FormValuesEqual(const TFormValue& a, const TFormValue& b);
bool FormObjectsEqual(const TFormObject& a, const TFormObject& b);

}  // namespace vitrel
