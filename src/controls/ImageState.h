// TImageState: the nine anchors of an image inside a layer control.
#pragma once

#include <cstdint>

#include "platform/framework/PropInfo.h"

namespace vitrel {

enum TImageState : uint8_t {
  isLeft,
  isLeftTop,
  isTop,
  isTopRight,
  isRight,
  isRightBottom,
  isBottom,
  isBottomLeft,
  isCenter,
};

extern const TEnumType ImageStateType;

}  // namespace vitrel
