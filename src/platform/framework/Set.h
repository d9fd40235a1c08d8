// A small set of an enumeration (ordinals 0 to 63), the classic "set of".
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vitrel {

// Keeps membership in one 64-bit word, with ordinal n held in bit n, so union, difference and
// intersection are single bitwise operations. Include, Exclude and the compound operators change
// the set in place and return it for chaining, while the binary operators work on copies of their
// operands. A set of ordinals 1 and 3 has the bits 0xA.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }

  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return FBits; }

  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }

  constexpr TSet& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }

  constexpr TSet& operator+=(TSet o) {
    FBits |= o.FBits;
    return *this;
  }
  constexpr TSet& operator-=(TSet o) {
    FBits &= ~o.FBits;
    return *this;
  }
  constexpr TSet& operator*=(TSet o) {
    FBits &= o.FBits;
    return *this;
  }
  constexpr TSet& operator+=(E e) { return Include(e); }
  constexpr TSet& operator-=(E e) { return Exclude(e); }

  friend constexpr TSet operator+(TSet a, TSet b) { return a += b; }
  friend constexpr TSet operator-(TSet a, TSet b) { return a -= b; }
  friend constexpr TSet operator*(TSet a, TSet b) { return a *= b; }
  friend constexpr bool operator==(TSet a, TSet b) = default;

 private:
  // Ordinals outside 0..63 cannot be members; they are ignored.
  static constexpr uint64_t Bit(E e) {
    // The unsigned conversion turns a negative ordinal into a huge value, so one comparison
    // rejects both ends and keeps the shift below 64.
    const auto n = static_cast<uint64_t>(e);
    return n < 64 ? (uint64_t{1} << n) : 0;
  }

  uint64_t FBits = 0;
};

}  // namespace vitrel
