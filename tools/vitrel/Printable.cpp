#include "Printable.h"

#include <cstdint>
#include <cstdio>

namespace vitrel::tool {

namespace {

void Escape(std::string& Out, uint8_t Byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", Byte);
  Out += hex;
}

// The length of the well-formed UTF-8 sequence at I (2 to 4 bytes), or 0.
size_t SequenceAt(const std::string& Text, size_t I, uint32_t& Code) {
  const auto b = [&](size_t k) { return uint8_t(Text[I + k]); };
  const uint8_t lead = b(0);
  const size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (n == 0 || lead > 0xF4 || I + n > Text.size()) return 0;
  Code = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    Code = Code << 6 | (b(k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (Code < least[n] || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF) return 0;
  return n;
}

std::string Convert(const std::string& Text, bool KeepLines) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    const uint8_t c = uint8_t(Text[i]);
    if (c == '\n' && KeepLines) {
      out += '\n';
      ++i;
    } else if (c == '\\') {
      out += "\\\\";
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      Escape(out, c);
      ++i;
    } else if (c < 0x80) {
      out += char(c);
      ++i;
    } else {
      uint32_t code = 0;
      const size_t n = SequenceAt(Text, i, code);
      if (n == 0 || (code >= 0x80 && code <= 0x9F)) {
        // A C1 control is escaped byte by byte, as is a stray byte.
        for (size_t k = 0; k < (n ? n : 1); ++k) Escape(out, uint8_t(Text[i + k]));
        i += n ? n : 1;
      } else {
        out.append(Text, i, n);
        i += n;
      }
    }
  }
  return out;
}

}  // namespace

std::string Printable(const std::string& Text) {
  return Convert(Text, false);
}

std::string PrintableLines(const std::string& Text) {
  return Convert(Text, true);
}

}  // namespace vitrel::tool
