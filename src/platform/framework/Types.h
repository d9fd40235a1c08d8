// Plain geometry records shared by every layer: points, sizes and rectangles
// with the classic field names. Rectangles are right and bottom exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vitrel {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int32_t x, int32_t y) {
  return {x, y};
}
inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {left, top, right, bottom};
}
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}
inline bool PtInRect(const TRect& r, TPoint p) {
  return r.Contains(p);
}
inline bool IsRectEmpty(const TRect& r) {
  return r.IsEmpty();
}

// The overlap of two rectangles; empty (all zero) when they do not meet.
inline bool IntersectRect(TRect& out, const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) {
    out = {};
    return false;
  }
  out = r;
  return true;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline bool UnionRect(TRect& out, const TRect& a, const TRect& b) {
  if (a.IsEmpty()) {
    out = b.IsEmpty() ? TRect{} : b;
  } else if (b.IsEmpty()) {
    out = a;
  } else {
    out = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
           std::max(a.Bottom, b.Bottom)};
  }
  return !out.IsEmpty();
}

inline void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

}  // namespace vitrel
