#include "platform/framework/FormData.h"

#include <limits>

#include "platform/framework/Unicode.h"

namespace vitrel {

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

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

TFormValue FormString(const std::string& utf8) {
  TFormValue v;
  if (!IsAscii(utf8)) {
    v.Type = vaWString;
    v.WStr = Utf8ToUtf16(utf8);
  } else {
    v.Type = utf8.size() <= 255 ? vaString : vaLString;
    v.Str = utf8;
  }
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
  TFormValue v;
  v.Type = vaExtended;
  v.Float = value;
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

bool IsFormIntType(TValueType type) {
  return type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64;
}

std::string FormValueString(const TFormValue& value) {
  if (value.Type == vaWString) return Utf16ToUtf8(value.WStr);
  return value.Str;
}

}  // namespace vitrel
