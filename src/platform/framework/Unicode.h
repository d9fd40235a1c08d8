// Conversions between UTF-8 (the strings of the framework) and UTF-16 (the
// units that wide-string values and fixed platform text fields count).
#pragma once

#include <string>

namespace vitrel {

// Malformed UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& s);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& s);

}  // namespace vitrel
