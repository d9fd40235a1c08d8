// The plain look of a scroll bar inside a control (list box, list view, memo,
// scroll box): an arrow button at each end and a trough between them with a
// thumb sized to the visible part. Where the thumb is comes from the
// control's own scroll position; TScrollBarTracking is what the mouse does
// on it.
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"

namespace vitrel {

class TCanvas;

constexpr int32_t kScrollBarSize = 16;

// The part of a scroll bar at a point.
enum TScrollBarPart : uint8_t { sbpNone, sbpLineUp, sbpPageUp, sbpThumb, sbpPageDown, sbpLineDown };

struct TScrollBarLook {
  bool Vertical = true;
  int32_t Position = 0;  // first unit shown
  int32_t Page = 0;      // units shown
  int32_t Range = 0;     // units in all

  // The arrow buttons at the start and the end of Bar: squares, or halves of
  // a bar too short for two; the trough is what lies between them.
  TRect LineUp(const TRect& Bar) const;
  TRect LineDown(const TRect& Bar) const;
  TRect Trough(const TRect& Bar) const;
  // The thumb inside the trough; the whole trough when everything is shown.
  TRect Thumb(const TRect& Bar) const;
  void Draw(TCanvas* Canvas, const TRect& Bar) const;
  // The part under Point; sbpNone outside Bar.
  TScrollBarPart Hit(const TRect& Bar, const TPoint& Point) const;
  // The position that puts the thumb's leading edge ThumbStart pixels into
  // the trough, within 0..Range-Page.
  int32_t PositionAt(const TRect& Bar, int32_t ThumbStart) const;
};

}  // namespace vitrel
