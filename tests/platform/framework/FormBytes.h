// Builds binary form bytes by hand, the way the format lays them out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vitrel {

struct Bytes {
  std::vector<uint8_t> V;
  Bytes& U8(uint8_t b) {
    V.push_back(b);
    return *this;
  }
  Bytes& LE(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) V.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Bytes& Raw(const std::vector<uint8_t>& bytes) {
    V.insert(V.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes& Chars(std::string_view s) {
    V.insert(V.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Str(std::string_view s) { return U8(uint8_t(s.size())).Chars(s); }
  Bytes& Header(std::string_view cls, std::string_view name) {
    return Chars("TPF0").Str(cls).Str(name);
  }
};

}  // namespace vitrel
