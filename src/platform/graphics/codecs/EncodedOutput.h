// The bytes an encoder library hands to its write callback. The callback runs
// inside C code that must not be unwound by an exception, so running out of
// memory is recorded and reported as the library expects instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace vitrel {

struct TEncodedOutput {
  std::vector<uint8_t>* Out;
  bool OutOfMemory = false;

  // False (with OutOfMemory set) when the bytes could not be kept.
  bool Append(const uint8_t* data, size_t n) noexcept {
    try {
      Out->insert(Out->end(), data, data + n);
      return true;
    } catch (const std::bad_alloc&) {
      OutOfMemory = true;
      return false;
    }
  }
};

}  // namespace vitrel
