/*
 * Builds form values and compares whole trees. The Form functions choose the stored type from the
 * content, so callers give a number or text and get the type that the writers then follow.
 * Equality is about what would be stored: types must match as well as contents, while places in
 * the source file are ignored. FormValuesEqual and FormObjectsEqual recurse through the helper
 * SameRange, so the order of elements counts.
 */
#include "platform/framework/FormData.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/framework/Unicode.h"

namespace vitrel {

// Picks the narrowest type that holds the value: 127 gives vaInt8, 128 gives vaInt16 and 40000
// gives vaInt32.
TFormValue FormInt(int64_t value) {
  TFormValue v;
  v.Int = value;
  if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max())
    v.Type = vaInt8;
  else if (value >= std::numeric_limits<int16_t>::min() &&
           value <= std::numeric_limits<int16_t>::max())
    v.Type = vaInt16;
  else if (value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max())
    v.Type = vaInt32;
  else
    v.Type = vaInt64;
  return v;
}

namespace {

// UTF-8 bytes or UTF-16 units.
template <class Text>
bool IsAscii(const Text& text) {
  using Unit = std::make_unsigned_t<typename Text::value_type>;
  // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass as ASCII
  // without the cast.
  for (const auto c : text)
    if (static_cast<Unit>(c) >= 0x80) return false;
  return true;
}

TFormValue FormFloat(TValueType type, long double value) {
  TFormValue v;
  v.Type = type;
  v.Float = value;
  return v;
}

}  // namespace

// Bytes that are not UTF-8 are kept as they are and marked EightBit, so they are written without
// conversion. This test comes first because the conversion to UTF-16 needs valid text. Other text
// outside ASCII becomes wide, and ASCII is split at 255 bytes, the most a one-byte length can
// express.
TFormValue FormString(const std::string& utf8) {
  TFormValue v;
  if (!IsValidUtf8(utf8)) {
    v.Type = utf8.size() <= 255 ? vaString : vaLString;
    v.Str = utf8;
    v.EightBit = true;
  } else if (!IsAscii(utf8)) {
    v.Type = vaWString;
    v.WStr = Utf8ToUtf16(utf8);
  } else {
    v.Type = utf8.size() <= 255 ? vaString : vaLString;
    v.Str = utf8;
  }
  return v;
}

TFormValue FormWideString(const std::u16string& units) {
  // ASCII units map one to one to bytes, so the short or long string type is used as for narrow
  // text. Other units are stored untouched.
  if (IsAscii(units)) return FormString(std::string(units.begin(), units.end()));
  TFormValue v;
  v.Type = vaWString;
  v.WStr = units;
  return v;
}

TFormValue FormIdent(const std::string& name) {
  TFormValue v;
  v.Type = vaIdent;
  v.Str = name;
  return v;
}

TFormValue FormBool(bool value) {
  TFormValue v;
  v.Type = value ? vaTrue : vaFalse;
  return v;
}

TFormValue FormExtended(long double value) {
  return FormFloat(vaExtended, value);
}

TFormValue FormSingle(float value) {
  return FormFloat(vaSingle, value);
}

TFormValue FormDate(double value) {
  return FormFloat(vaDate, value);
}

TFormValue FormCurrency(int64_t raw) {
  TFormValue v;
  v.Type = vaCurrency;
  v.Int = raw;
  return v;
}

TFormValue FormBinary(std::vector<uint8_t> bytes) {
  TFormValue v;
  v.Type = vaBinary;
  v.Bytes = std::move(bytes);
  return v;
}

bool IsFormStringType(TValueType type) {
  return type == vaString || type == vaLString || type == vaWString || type == vaUTF8String;
}

// vaCurrency is left out although its value is also in Int, because that number is a raw amount
// and not a plain integer.
bool IsFormIntType(TValueType type) {
  return type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64;
}

bool IsFormFloatType(TValueType type) {
  return type == vaExtended || type == vaSingle || type == vaDate;
}

namespace {

// The bytes that carry a long double's value; x87 extended leaves padding.
constexpr size_t kLongDoubleValueBytes = LDBL_MANT_DIG == 64 ? 10 : sizeof(long double);

bool SameFloat(long double a, long double b) {
  // A NaN is unequal even to itself, so NaNs are compared by their bytes, without the padding,
  // whose contents are arbitrary. The sign test below separates 0.0 from -0.0, which == treats as
  // equal.
  if (std::isnan(a) || std::isnan(b)) return std::memcmp(&a, &b, kLongDoubleValueBytes) == 0;
  return a == b && std::signbit(a) == std::signbit(b);
}

template <typename T, typename Equal>
bool SameRange(const std::vector<T>& a, const std::vector<T>& b, Equal equal) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!equal(a[i], b[i])) return false;
  return true;
}

bool SameProperty(const TFormProperty& a, const TFormProperty& b) {
  return a.Name == b.Name && FormValuesEqual(a.Value, b.Value);
}

bool SameItem(const TFormItem& a, const TFormItem& b) {
  if (a.HasIndex != b.HasIndex) return false;
  if (a.HasIndex && !FormValuesEqual(a.Index, b.Index)) return false;
  return SameRange(a.Properties, b.Properties, SameProperty);
}

}  // namespace

bool FormValuesEqual(const TFormValue& a, const TFormValue& b) {
  // The same number in another type is a difference: 5 as vaInt8 does not equal 5 as vaInt16.
  if (a.Type != b.Type) return false;
  switch (a.Type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
    case vaCurrency:
      return a.Int == b.Int;
    case vaExtended:
    case vaSingle:
    case vaDate:
      return SameFloat(a.Float, b.Float);
    case vaString:
    case vaLString:
      // EightBit changes what is written: the bytes C3 A9 go out as two bytes with it and as the
      // single byte E9 without.
      return a.Str == b.Str && a.EightBit == b.EightBit;
    case vaUTF8String:
    case vaIdent:
      return a.Str == b.Str;
    case vaWString:
      return a.WStr == b.WStr;
    case vaBinary:
      return a.Bytes == b.Bytes;
    case vaSet:
      return a.Set == b.Set;
    case vaList:
      return SameRange(a.List, b.List, FormValuesEqual);
    case vaCollection:
      return SameRange(a.Items, b.Items, SameItem);
    default:
      // The types left carry no data beyond the type itself, which already matched.
      return true;
  }
}

bool FormObjectsEqual(const TFormObject& a, const TFormObject& b) {
  if (a.Flags != b.Flags || a.ClassName != b.ClassName || a.Name != b.Name) return false;
  // The position counts only when the flag says it is present. Testing one side is enough, since
  // the flags are equal by now.
  if ((a.Flags & ffChildPos) && a.ChildPos != b.ChildPos) return false;
  return SameRange(a.Properties, b.Properties, SameProperty) &&
         SameRange(a.Children, b.Children, FormObjectsEqual);
}

// The result is UTF-8 except for EightBit values, whose raw bytes are returned unconverted. Types
// that do not use Str simply give whatever it holds.
std::string FormValueString(const TFormValue& value) {
  if (value.Type == vaWString) return Utf16ToUtf8(value.WStr);
  return value.Str;
}

}  // namespace vitrel
