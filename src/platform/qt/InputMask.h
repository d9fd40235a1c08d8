// The part of a layered window that takes the mouse: the pixels that stay
// visible under the push's constant alpha, kept as runs per row so that a new
// picture only rescans the rows that changed and the desktop's shape is only
// replaced when the covered region really differs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/framework/Types.h"

namespace vitrel::qt {

class TInputMask {
 public:
  // Forgets every row; all rows are empty until set.
  void Reset(int32_t width, int32_t height);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

  // Recomputes row y from premultiplied B, G, R, A pixels (Width() of them),
  // copying them to `copy` on the way when it is not null (callers of the
  // copying form end with a store fence, _mm_sfence, before the copy is read).
  // Returns whether the row's coverage changed.
  bool SetRow(int32_t y, const uint8_t* pixels, uint8_t constantAlpha, uint8_t* copy = nullptr);
  // The same for columns [left, right) of row y alone (pixels and copy still
  // point at the row's start): the row keeps its runs outside them, measured
  // with the same constant alpha and threshold before.
  bool SetRowPart(int32_t y, const uint8_t* pixels, uint8_t constantAlpha, int32_t left,
                  int32_t right, uint8_t* copy = nullptr);

  // The covered region as rectangles sorted by top, then left; rows with the
  // same runs are merged into one band, and bands do not overlap.
  std::vector<TRect> Bands() const;
  bool Covers(TPoint p) const;

  // The smallest pixel alpha that is still visible under a constant alpha
  // (the desktop rounds alpha x constant / 255 to nearest); 256: none.
  // With a threshold, the smallest whose shown alpha reaches it.
  static uint32_t VisibleAlpha(uint8_t constantAlpha, uint8_t threshold = 1);

  // The shown alpha a pixel needs to be covered: 1 (every visible pixel)
  // unless set. Rows set afterwards use it; the caller sets them all again.
  uint8_t Threshold() const { return FThreshold; }
  void SetThreshold(uint8_t threshold) { FThreshold = threshold ? threshold : 1; }

 private:
  using TRuns = std::vector<std::pair<int32_t, int32_t>>;  // [start, end) per run
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  uint8_t FThreshold = 1;
  std::vector<TRuns> FRows;
  TRuns FScratch;  // reused so that a rescan allocates nothing
};

}  // namespace vitrel::qt
