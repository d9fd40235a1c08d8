/*
 * Names the anchors in the order of their values, isLeft as 0 to isCenter as 8.
 */
#include "controls/ImageState.h"

namespace vitrel {

const TEnumType ImageStateType{"TImageState",
                               {"isLeft", "isLeftTop", "isTop", "isTopRight", "isRight",
                                "isRightBottom", "isBottom", "isBottomLeft", "isCenter"}};

}  // namespace vitrel
