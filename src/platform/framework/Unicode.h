// Conversions between UTF-8 (the strings of the framework) and UTF-16 (the
// units that wide-string values and fixed platform text fields count).
#pragma once

#include <string>
#include <string_view>

namespace vitrel {

// Malformed UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& s);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& s);
// Whether s is well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(std::string_view s);

}  // namespace vitrel
