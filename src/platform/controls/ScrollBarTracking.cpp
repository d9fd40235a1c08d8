/*
 * Translates presses and drags into scroll positions. Press asks the look what was hit and, on the
 * thumb, remembers the grab offset that Move uses until Release or the next press ends the drag.
 */
#include "platform/controls/ScrollBarTracking.h"

#include <algorithm>

namespace vitrel {

namespace {

int32_t Along(const TPoint& p, bool vertical) {
  return vertical ? p.Y : p.X;
}

int32_t Start(const TRect& r, bool vertical) {
  return vertical ? r.Top : r.Left;
}

}  // namespace

bool TScrollBarTracking::Press(const TScrollBarLook& Look, const TRect& Bar, const TPoint& Point,
                               int32_t Line, int32_t& Position) {
  FDragging = false;
  const int32_t last = std::max(0, Look.Range - Look.Page);
  // A page of at least one unit keeps a press in the trough from standing still.
  const int32_t page = std::max(1, Look.Page);
  switch (Look.Hit(Bar, Point)) {
    case sbpNone:
      return false;
    case sbpLineUp:
      Position = Look.Position - Line;
      break;
    case sbpLineDown:
      Position = Look.Position + Line;
      break;
    case sbpPageUp:
      Position = Look.Position - page;
      break;
    case sbpPageDown:
      Position = Look.Position + page;
      break;
    case sbpThumb:
      FDragging = true;
      // A thumb starting at 31 and pressed at 40 gives 9. With the trough starting at 16, a mouse
      // at 60 later puts the thumb 60 - 9 - 16 = 35 pixels into it.
      FGrab = Along(Point, Look.Vertical) - Start(Look.Thumb(Bar), Look.Vertical);
      Position = Look.Position;
      break;
  }
  Position = std::clamp(Position, 0, last);
  return true;
}

bool TScrollBarTracking::Move(const TScrollBarLook& Look, const TRect& Bar, const TPoint& Point,
                              int32_t& Position) const {
  if (!FDragging) return false;
  const int32_t start = Along(Point, Look.Vertical) - FGrab -
                        Start(Look.Trough(Bar), Look.Vertical);
  Position = Look.PositionAt(Bar, start);
  return true;
}

}  // namespace vitrel
