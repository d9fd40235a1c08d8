// What a form tree becomes through the binary form: the binary reader takes
// the single bytes of short and long strings as Latin-1, so an 8-bit string
// of a text form (EightBit) comes back as the Latin-1 reading of its bytes.
// Every other value survives as it is.
#pragma once

#include <string>

#include "platform/framework/FormData.h"

namespace vitrel::fuzz {

inline void AsReadFromBinary(TFormValue& v) {
  if ((v.Type == vaString || v.Type == vaLString) && v.EightBit) {
    std::string utf8;
    for (const char c : v.Str) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        utf8 += c;
      } else {
        utf8 += static_cast<char>(0xC0 | (b >> 6));
        utf8 += static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    v.Str = utf8;
    v.EightBit = false;
  }
  for (TFormValue& item : v.List) AsReadFromBinary(item);
  for (TFormItem& item : v.Items)
    for (TFormProperty& p : item.Properties) AsReadFromBinary(p.Value);
}

inline TFormObject AsReadFromBinary(TFormObject tree) {
  for (TFormProperty& p : tree.Properties) AsReadFromBinary(p.Value);
  for (TFormObject& child : tree.Children) child = AsReadFromBinary(std::move(child));
  return tree;
}

}  // namespace vitrel::fuzz
