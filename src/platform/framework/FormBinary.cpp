/*
 * Turns the bytes of a binary form into a TFormObject tree and back. The reader moves one cursor,
 * FPos, through the input: ReadObject takes the header, names and properties, then recurses into
 * the children, while ReadValue and ReadItem handle nested values. The writer appends to FOut in
 * the same order, so a layout change on one side needs its counterpart on the other. Sequences end
 * with a terminator byte instead of carrying a count, which is why the writer refuses elements
 * that would look like one. 80-bit floats are copied where long double has that layout and
 * computed elsewhere.
 */
#include "platform/framework/FormBinary.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/framework/Exceptions.h"

namespace vitrel {

namespace {

constexpr uint8_t kSignature[4] = {'T', 'P', 'F', '0'};
// A first byte with all four upper bits set is an object prefix, and its lower four bits are the
// flags. Any smaller byte is already the length of the class name.
constexpr uint8_t kPrefixMask = 0xF0;
// Type bytes above this are refused before they are cast to TValueType.
constexpr uint8_t kMaxValueType = vaUTF8String;
// True where long double is the x87 80-bit format and bytes can be copied.
constexpr bool kNativeExtended = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384;

// Goes from the last byte down so that the first ends up lowest: 34 12 gives 0x12, then 0x1234.
// The result is zero-extended, so callers that want a signed number must cast to the signed type
// of the same width first. n may be at most 8.
uint64_t LoadLE(const uint8_t* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = n; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

void StoreLE(std::vector<uint8_t>& out, uint64_t v, size_t n) {
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Short and long strings hold single bytes; the tree holds UTF-8. Latin-1 maps
// every byte to one code point and back, so any stored bytes survive.
std::string Latin1ToUtf8(const uint8_t* p, size_t n) {
  // Bytes from 0x80 up become two: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. The result
  // can therefore be up to twice as long as n.
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i]));
    } else {
      out.push_back(static_cast<char>(0xC0 | (p[i] >> 6)));
      out.push_back(static_cast<char>(0x80 | (p[i] & 0x3F)));
    }
  }
  return out;
}

// False when the text holds a character above U+00FF (or is not UTF-8).
bool Utf8ToLatin1(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size() &&
               (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      // Only the lead bytes 0xC2 and 0xC3 encode U+0080 to U+00FF, so the two low bits of the lead
      // are the top bits of the character: C3 A9 gives 0xC0 | 0x29 = 0xE9.
      out.push_back(static_cast<char>(((c & 0x03) << 6) | (s[i + 1] & 0x3F)));
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Floats of the file widen to long double and narrow back. The ordinary
// conversions quiet signalling NaNs; these keep every NaN's bits.
template <typename Bits, typename Float, int kMantissaBits>
long double WidenFloat(Bits bits) {
  Float f;
  std::memcpy(&f, &bits, sizeof f);
  if (!kNativeExtended || !std::isnan(f)) return f;
  const uint64_t payload = bits & ((Bits{1} << kMantissaBits) - 1);
  TExtended80 b{};
  // The fraction moves up until its top bit, the quiet bit, sits just below the explicit integer
  // bit. For the single 0x7F800001 the payload 1 shifts by 40 and the mantissa becomes
  // 0x8000010000000000, still a signalling NaN.
  const uint64_t mantissa = (uint64_t{1} << 63) | (payload << (63 - kMantissaBits));
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const bool negative = (bits >> (sizeof(Bits) * 8 - 1)) != 0;
  b[8] = 0xFF;
  b[9] = negative ? 0xFF : 0x7F;
  return ExtendedToLongDouble(b);
}

// The reverse of WidenFloat: ordinary values go through the normal cast, and a NaN is rebuilt from
// its 80-bit encoding by shifting the payload back down and putting sign and exponent around it.
template <typename Bits, typename Float, int kMantissaBits>
Bits NarrowFloat(long double value) {
  const Float f = static_cast<Float>(value);
  Bits bits;
  std::memcpy(&bits, &f, sizeof bits);
  if (!kNativeExtended || !std::isnan(value)) return bits;
  const TExtended80 b = LongDoubleToExtended(value);
  const uint64_t mantissa = LoadLE(b.data(), 8);
  Bits payload =
      static_cast<Bits>((mantissa >> (63 - kMantissaBits)) & ((uint64_t{1} << kMantissaBits) - 1));
  // A payload held entirely in the low mantissa bits is shifted out. With a zero fraction the
  // result would be an infinity, so the top fraction bit is set instead.
  if (payload == 0) payload = Bits{1} << (kMantissaBits - 1);  // stay a NaN
  const Bits sign = (b[9] & 0x80) ? Bits{1} << (sizeof(Bits) * 8 - 1) : 0;
  // All exponent bits and nothing else: for a single, 0x7FFFFFFF without the low 23 bits is
  // 0x7F800000.
  const Bits exponent = static_cast<Bits>(~Bits{0} >> 1) & ~((Bits{1} << kMantissaBits) - 1);
  return sign | exponent | payload;
}

// Reads one form from a buffer it does not own, so the bytes must outlive the reader. FPos stays
// at or below FSize because each advance follows a check of the bytes left, and the subtractions
// in Need and NeedLength rely on that.
class BinaryFormReader {
 public:
  BinaryFormReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  TFormObject ReadRoot() {
    if (!IsBinaryForm(FData, FSize))
      throw EReadError("Invalid stream format: no \"TPF0\" signature at offset 0");
    FPos = sizeof kSignature;
    // The root counts as depth 1, as it does in the writer, so both sides apply the same nesting
    // limit.
    return ReadObject(1);
  }

  size_t Position() const { return FPos; }

 private:
  [[noreturn]] void Fail(const std::string& what, size_t at) const {
    throw EReadError(Format("%s at offset %zu", what.c_str(), at));
  }

  // Compares n with the remainder rather than FPos + n with the size, so a large n cannot wrap the
  // sum.
  void Need(uint64_t n, const char* what) const {
    const size_t left = FSize - FPos;
    if (n > left)
      Fail(Format("Unexpected end of form data: the %s needs %llu bytes, %zu left", what,
                  static_cast<unsigned long long>(n), left),
           FPos);
  }

  // A length read from the file is checked against what is left before
  // anything of that size is allocated.
  void NeedLength(uint64_t n, size_t unit, size_t at, const char* what) const {
    // n counts units, so 3 wide characters need 6 bytes. Lengths come from 32-bit fields, which
    // keeps the 64-bit product from overflowing. The error points at the start of the value, not
    // past its length field.
    const size_t left = FSize - FPos;
    if (n * unit > left)
      Fail(Format("The %s length %llu exceeds the %zu bytes left", what,
                  static_cast<unsigned long long>(n), left),
           at);
  }

  uint8_t Peek(const char* what) const {
    Need(1, what);
    return FData[FPos];
  }

  uint64_t Fixed(size_t n, const char* what) {
    Need(n, what);
    const uint64_t v = LoadLE(FData + FPos, n);
    FPos += n;
    return v;
  }

  uint8_t Byte(const char* what) { return static_cast<uint8_t>(Fixed(1, what)); }

  std::string ShortString(const char* what) {
    const size_t n = Byte(what);
    Need(n, what);
    std::string s(reinterpret_cast<const char*>(FData + FPos), n);
    FPos += n;
    return s;
  }

  // Reads the type byte itself instead of calling ReadValue, so that a value of another type,
  // including vaInt64, is refused at its own offset.
  int64_t ChildPosition() {
    const size_t at = FPos;
    const uint8_t type = Byte("child position");
    switch (type) {
      case vaInt8:
        return static_cast<int8_t>(Fixed(1, "child position"));
      case vaInt16:
        return static_cast<int16_t>(Fixed(2, "child position"));
      case vaInt32:
        return static_cast<int32_t>(Fixed(4, "child position"));
      default:
        Fail(Format("Child position must be an integer, found value type %u", type), at);
    }
  }

  TFormObject ReadObject(int depth) {
    if (depth > MaxFormObjectDepth)
      Fail(Format("Objects nested deeper than %d", MaxFormObjectDepth), FPos);
    TFormObject obj;
    obj.Place.Offset = FPos;
    // The prefix is optional and is recognised by peeking: an unprefixed object starts directly
    // with the length of its class name, which must stay unread for ShortString.
    if ((Peek("object header") & kPrefixMask) == kPrefixMask) {
      obj.Flags = Byte("object header") & ~kPrefixMask;
      if (obj.Flags & ffChildPos) obj.ChildPos = static_cast<int32_t>(ChildPosition());
    }
    const size_t at = FPos;
    obj.ClassName = ShortString("class name");
    // An empty class name can get here only behind a prefix or at the root. Among children, a zero
    // byte has already ended the list.
    if (obj.ClassName.empty()) Fail("Empty class name", at);
    obj.Name = ShortString("object name");
    ReadProperties(obj.Properties, 0);
    while (Peek("child list") != 0) obj.Children.push_back(ReadObject(depth + 1));
    // Steps over the zero that ended the child list. For the root this leaves FPos just after the
    // form, the value Position reports.
    ++FPos;
    return obj;
  }

  // A zero byte where a name length is expected ends the list, so no property read from a file has
  // an empty name. The depth is that of the enclosing value, 0 for an object's own properties.
  void ReadProperties(std::vector<TFormProperty>& props, int depth) {
    while (Peek("property list") != 0) {
      TFormProperty prop;
      prop.Place.Offset = FPos;
      prop.Name = ShortString("property name");
      prop.Value = ReadValue(depth);
      props.push_back(std::move(prop));
    }
    ++FPos;
  }

  TFormValue ReadValue(int depth) {
    TFormValue v;
    const size_t at = FPos;
    v.Place.Offset = at;
    const uint8_t type = Byte("value type");
    if (type > kMaxValueType) Fail(Format("Unknown value type %u", type), at);
    v.Type = static_cast<TValueType>(type);
    switch (v.Type) {
      case vaNull:
      case vaFalse:
      case vaTrue:
      case vaNil:
        break;
      case vaInt8:
        // The cast through int8_t restores the sign: byte 0xFF arrives from Fixed as 255 and
        // becomes -1. The wider integers do the same with their own types.
        v.Int = static_cast<int8_t>(Fixed(1, "integer"));
        break;
      case vaInt16:
        v.Int = static_cast<int16_t>(Fixed(2, "integer"));
        break;
      case vaInt32:
        v.Int = static_cast<int32_t>(Fixed(4, "integer"));
        break;
      case vaInt64:
      case vaCurrency:
        v.Int = static_cast<int64_t>(Fixed(8, "integer"));
        break;
      case vaExtended: {
        Need(10, "extended float");
        TExtended80 b;
        std::memcpy(b.data(), FData + FPos, b.size());
        FPos += b.size();
        v.Float = ExtendedToLongDouble(b);
        break;
      }
      case vaSingle:
        v.Float = WidenFloat<uint32_t, float, 23>(static_cast<uint32_t>(Fixed(4, "single float")));
        break;
      case vaDate:
        v.Float = WidenFloat<uint64_t, double, 52>(Fixed(8, "date"));
        break;
      case vaIdent:
        v.Str = ShortString("identifier");
        break;
      case vaString: {
        const size_t n = Byte("string");
        Need(n, "string");
        // The string grows when it has bytes from 0x80 up, so FPos advances by the stored length n
        // and not by the size of Str.
        v.Str = Latin1ToUtf8(FData + FPos, n);
        FPos += n;
        break;
      }
      case vaLString:
      case vaUTF8String: {
        const uint64_t n = Fixed(4, "string length");
        NeedLength(n, 1, at, "string");
        const auto* p = FData + FPos;
        v.Str = v.Type == vaLString ? Latin1ToUtf8(p, n)
                                    : std::string(reinterpret_cast<const char*>(p), n);
        FPos += n;
        break;
      }
      case vaWString: {
        const uint64_t n = Fixed(4, "wide string length");
        NeedLength(n, 2, at, "wide string");
        // The length check has to come before this resize, otherwise a corrupt count could request
        // gigabytes.
        v.WStr.resize(n);
        for (size_t i = 0; i < n; ++i)
          v.WStr[i] = static_cast<char16_t>(LoadLE(FData + FPos + 2 * i, 2));
        FPos += 2 * n;
        break;
      }
      case vaBinary: {
        const uint64_t n = Fixed(4, "binary length");
        NeedLength(n, 1, at, "binary");
        v.Bytes.assign(FData + FPos, FData + FPos + n);
        FPos += n;
        break;
      }
      case vaSet:
        for (;;) {
          // The empty name is the terminator, and reading it also consumes it, so no extra step
          // past it is needed as for lists.
          std::string name = ShortString("set element");
          if (name.empty()) break;
          v.Set.push_back(std::move(name));
        }
        break;
      case vaList:
        // Checked before the first element is read, so recursion through lists, collections and
        // their item properties stops at the limit instead of exhausting the stack.
        CheckValueDepth(depth + 1, at);
        while (Peek("list") != vaNull) v.List.push_back(ReadValue(depth + 1));
        ++FPos;
        break;
      case vaCollection:
        CheckValueDepth(depth + 1, at);
        while (Peek("collection") != vaNull) v.Items.push_back(ReadItem(depth + 1));
        ++FPos;
        break;
    }
    return v;
  }

  TFormItem ReadItem(int depth) {
    TFormItem item;
    item.Place.Offset = FPos;
    const uint8_t next = Peek("collection item");
    // The index is optional and shows itself by an integer type byte. It is only peeked at here
    // because ReadValue needs to read the type again.
    if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
      item.HasIndex = true;
      item.Index = ReadValue(depth);
    }
    const size_t at = FPos;
    const uint8_t type = Byte("collection item");
    if (type != vaList)
      Fail(Format("Collection item must start with a list, found value type %u", type), at);
    ReadProperties(item.Properties, depth);
    return item;
  }

  void CheckValueDepth(int depth, size_t at) const {
    if (depth > MaxFormValueDepth)
      Fail(Format("Values nested deeper than %d", MaxFormValueDepth), at);
  }

  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

// Writes one tree into FOut. FObject and FProperty follow the current position only so that Fail
// can name it, and a failure throws, so the caller gets no partial output.
class BinaryFormWriter {
 public:
  std::vector<uint8_t> Write(const TFormObject& root) {
    FOut.assign(std::begin(kSignature), std::end(kSignature));
    WriteObject(root, 1);
    return std::move(FOut);
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    std::string where = Format("object \"%s\"", FObject.c_str());
    if (!FProperty.empty()) where = Format("property \"%s\" of ", FProperty.c_str()) + where;
    throw EWriteError("Cannot write " + where + ": " + why);
  }

  void ShortString(const std::string& s, const char* what) {
    // The length is a single byte, so a longer name cannot be stored and is refused rather than
    // cut.
    if (s.size() > 255) Fail(Format("the %s is %zu bytes long, more than 255", what, s.size()));
    FOut.push_back(static_cast<uint8_t>(s.size()));
    FOut.insert(FOut.end(), s.begin(), s.end());
  }

  void Length(size_t n, const char* what) {
    if (n > std::numeric_limits<uint32_t>::max())
      Fail(Format("the %s is %zu long, more than a 32-bit length holds", what, n));
    StoreLE(FOut, n, 4);
  }

  void Integer(const TFormValue& v, int64_t lo, int64_t hi, size_t bytes) {
    // Only the low bytes are stored, so this check ensures that the ones dropped are mere sign
    // extension. As vaInt16, -2 is stored as FE FF, while 40000 is refused because it would read
    // back as -25536.
    if (v.Int < lo || v.Int > hi)
      Fail(Format("%lld does not fit value type %u", static_cast<long long>(v.Int), v.Type));
    FOut.push_back(v.Type);
    StoreLE(FOut, static_cast<uint64_t>(v.Int), bytes);
  }

  void WriteObject(const TFormObject& obj, int depth) {
    FObject = obj.Name.empty() ? obj.ClassName : obj.Name;
    FProperty.clear();
    if (depth > MaxFormObjectDepth)
      Fail(Format("objects nested deeper than %d", MaxFormObjectDepth));
    // The flags share their byte with the prefix mark, so only the lower four bits are free for
    // them.
    if (obj.Flags & kPrefixMask) Fail(Format("invalid flags %u", obj.Flags));
    if (obj.ClassName.empty()) Fail("the class name is empty");
    // A class name of 240 bytes or more has a first byte that reads as a
    // prefix, so such a name always gets one.
    if (obj.Flags != 0 || obj.ClassName.size() >= kPrefixMask) {
      FOut.push_back(kPrefixMask | obj.Flags);
      // FormInt picks the narrowest integer type, which for a 32-bit position is one of the three
      // that ChildPosition accepts.
      if (obj.Flags & ffChildPos) WriteValue(FormInt(obj.ChildPos), 0);
    }
    ShortString(obj.ClassName, "class name");
    ShortString(obj.Name, "object name");
    WriteProperties(obj.Properties, 0);
    for (const TFormObject& child : obj.Children) WriteObject(child, depth + 1);
    FObject = obj.Name.empty() ? obj.ClassName : obj.Name;
    FProperty.clear();
    FOut.push_back(0);
  }

  void WriteProperties(const std::vector<TFormProperty>& props, int depth) {
    // Items of a collection call this again while the collection's own property is being written.
    // Restoring the name lets an error in a later item's index name the collection and not the
    // last inner property.
    const std::string outer = FProperty;
    for (const TFormProperty& prop : props) {
      FProperty = prop.Name;
      if (prop.Name.empty()) Fail("the property name is empty");
      ShortString(prop.Name, "property name");
      WriteValue(prop.Value, depth);
    }
    FProperty = outer;
    FOut.push_back(0);
  }

  void WriteValue(const TFormValue& v, int depth) {
    switch (v.Type) {
      case vaNull:
      case vaFalse:
      case vaTrue:
      case vaNil:
        FOut.push_back(v.Type);
        break;
      case vaInt8:
        Integer(v, INT8_MIN, INT8_MAX, 1);
        break;
      case vaInt16:
        Integer(v, INT16_MIN, INT16_MAX, 2);
        break;
      case vaInt32:
        Integer(v, INT32_MIN, INT32_MAX, 4);
        break;
      case vaInt64:
      case vaCurrency:
        Integer(v, INT64_MIN, INT64_MAX, 8);
        break;
      case vaExtended: {
        FOut.push_back(v.Type);
        const TExtended80 b = LongDoubleToExtended(v.Float);
        FOut.insert(FOut.end(), b.begin(), b.end());
        break;
      }
      case vaSingle:
        FOut.push_back(v.Type);
        StoreLE(FOut, NarrowFloat<uint32_t, float, 23>(v.Float), 4);
        break;
      case vaDate:
        FOut.push_back(v.Type);
        StoreLE(FOut, NarrowFloat<uint64_t, double, 52>(v.Float), 8);
        break;
      case vaIdent:
        FOut.push_back(v.Type);
        ShortString(v.Str, "identifier");
        break;
      case vaString:
      case vaLString: {
        // With EightBit set, Str already holds the bytes to store and they go out unchanged.
        // Otherwise it is UTF-8 and is narrowed first, so the length written counts characters,
        // not UTF-8 bytes.
        std::string bytes = v.EightBit ? v.Str : std::string();
        if (!v.EightBit && !Utf8ToLatin1(v.Str, bytes))
          Fail("the string has characters a short or long string cannot hold");
        FOut.push_back(v.Type);
        if (v.Type == vaString) {
          ShortString(bytes, "string");
        } else {
          Length(bytes.size(), "string");
          FOut.insert(FOut.end(), bytes.begin(), bytes.end());
        }
        break;
      }
      case vaUTF8String:
        FOut.push_back(v.Type);
        Length(v.Str.size(), "string");
        FOut.insert(FOut.end(), v.Str.begin(), v.Str.end());
        break;
      case vaWString:
        FOut.push_back(v.Type);
        Length(v.WStr.size(), "wide string");
        for (char16_t u : v.WStr) StoreLE(FOut, u, 2);
        break;
      case vaBinary:
        FOut.push_back(v.Type);
        Length(v.Bytes.size(), "binary value");
        FOut.insert(FOut.end(), v.Bytes.begin(), v.Bytes.end());
        break;
      case vaSet:
        FOut.push_back(v.Type);
        for (const std::string& name : v.Set) {
          if (name.empty()) Fail("a set element name is empty");
          ShortString(name, "set element");
        }
        FOut.push_back(0);
        break;
      case vaList:
        CheckValueDepth(depth + 1);
        FOut.push_back(v.Type);
        for (const TFormValue& item : v.List) {
          // The reader stops a list at the first vaNull, so a null element would cut it short and
          // the rest would be read as something else.
          if (item.Type == vaNull) Fail("a list holds a null value, which would end it");
          WriteValue(item, depth + 1);
        }
        FOut.push_back(vaNull);
        break;
      case vaCollection:
        CheckValueDepth(depth + 1);
        FOut.push_back(v.Type);
        for (const TFormItem& item : v.Items) {
          if (item.HasIndex) {
            // The reader recognises an index by these three types alone. Any other type byte would
            // be taken for the start of the item's list and fail there.
            if (item.Index.Type != vaInt8 && item.Index.Type != vaInt16 &&
                item.Index.Type != vaInt32)
              Fail(Format("a collection item index has value type %u", item.Index.Type));
            WriteValue(item.Index, depth + 1);
          }
          FOut.push_back(vaList);
          WriteProperties(item.Properties, depth + 1);
        }
        FOut.push_back(vaNull);
        break;
      default:
        Fail(Format("unknown value type %u", v.Type));
    }
  }

  void CheckValueDepth(int depth) const {
    if (depth > MaxFormValueDepth) Fail(Format("values nested deeper than %d", MaxFormValueDepth));
  }

  std::vector<uint8_t> FOut;
  std::string FObject;
  std::string FProperty;
};

}  // namespace

// The size is tested first, so input shorter than the signature, even an empty one, gives false
// without being read.
bool IsBinaryForm(const uint8_t* data, size_t size) {
  return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

TFormObject ReadBinaryForm(const uint8_t* data, size_t size, size_t& consumed) {
  BinaryFormReader reader(data, size);
  TFormObject root = reader.ReadRoot();
  consumed = reader.Position();
  return root;
}

TFormObject ReadBinaryForm(const uint8_t* data, size_t size) {
  size_t consumed = 0;
  TFormObject root = ReadBinaryForm(data, size, consumed);
  if (consumed != size)
    throw EReadError(Format("Unexpected data after the end of the form at offset %zu", consumed));
  return root;
}

std::vector<uint8_t> WriteBinaryForm(const TFormObject& root) {
  return BinaryFormWriter().Write(root);
}

long double ExtendedToLongDouble(const TExtended80& bytes) {
  if constexpr (kNativeExtended) {
    long double v = 0;
    // Copies the ten bytes that carry the value and leaves out the padding that makes the type
    // larger in memory.
    std::memcpy(&v, bytes.data(), bytes.size());
    return v;
  } else {
    return ExtendedToLongDoublePortable(bytes);
  }
}

TExtended80 LongDoubleToExtended(long double value) {
  if constexpr (kNativeExtended) {
    TExtended80 b;
    std::memcpy(b.data(), &value, b.size());
    return b;
  } else {
    return LongDoubleToExtendedPortable(value);
  }
}

namespace {

constexpr int kExponentBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// Sign and exponent share the last two bytes. For -1.0 the exponent is 16383, so top is 0x8000 |
// 0x3FFF = 0xBFFF, stored as FF BF. The exponent must lie within 0 to kMaxExponent, or it would
// spill into the sign bit.
TExtended80 PackExtended(bool negative, int exponent, uint64_t mantissa) {
  TExtended80 b;
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const unsigned top = (negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent);
  b[8] = static_cast<uint8_t>(top);
  b[9] = static_cast<uint8_t>(top >> 8);
  return b;
}

}  // namespace

long double ExtendedToLongDoublePortable(const TExtended80& bytes) {
  const uint64_t mantissa = LoadLE(bytes.data(), 8);
  const unsigned top = bytes[8] | (bytes[9] << 8);
  const bool negative = (top & 0x8000) != 0;
  const int exponent = static_cast<int>(top & 0x7FFF);
  long double v;
  if (exponent == kMaxExponent) {
    v = mantissa == kIntegerBit ? std::numeric_limits<long double>::infinity()
                                : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // The integer bit is explicit: value = mantissa * 2^(e - bias - 63), with
    // denormals at the smallest normal exponent.
    const int e = (exponent == 0 ? 1 : exponent) - kExponentBias - 63;
    // For 1.0 the stored exponent is 16383 and the mantissa 2^63, so e is -63 and the product is
    // 1. Where long double is narrower, the result is rounded or leaves its range.
    v = std::ldexp(static_cast<long double>(mantissa), e);
  }
  return negative ? -v : v;
}

TExtended80 LongDoubleToExtendedPortable(long double value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value))
    return PackExtended(negative, kMaxExponent, kIntegerBit | kIntegerBit >> 1);
  const long double a = std::fabs(value);
  if (std::isinf(a)) return PackExtended(negative, kMaxExponent, kIntegerBit);
  // Zero must leave before frexp, which gives exponent 0 for it and would make it look like a
  // normal number.
  if (a == 0) return PackExtended(negative, 0, 0);
  int e = 0;
  std::frexp(a, &e);  // a = f * 2^e, 0.5 <= f < 1
  int biased = e - 1 + kExponentBias;
  long double scaled;
  if (biased >= 1) {
    // Scales the value so that its leading bit becomes the integer bit. For 1.0, frexp gives e =
    // 1, biased is 16383 and scaled is 2^63.
    scaled = std::nearbyint(std::ldexp(a, 64 - e));
    // A long double with more than 64 mantissa bits can round up to 2^64, which does not fit. Half
    // of that with the exponent raised by one is the same number.
    if (scaled >= 0x1p64L) {
      scaled = 0x1p63L;
      ++biased;
    }
  } else {
    // Denormals share one fixed scale, the inverse of the one the reading side uses for exponent
    // 0. If rounding reaches 2^63, the value has become the smallest normal number and needs
    // exponent 1.
    scaled = std::nearbyint(std::ldexp(a, kExponentBias - 1 + 63));
    biased = scaled >= 0x1p63L ? 1 : 0;
  }
  if (biased >= kMaxExponent) return PackExtended(negative, kMaxExponent, kIntegerBit);
  return PackExtended(negative, biased, static_cast<uint64_t>(scaled));
}

}  // namespace vitrel
