/*
 * Name tables of the two enumerations; names stand in declaration order, so position equals
 * enumerator value.
 */
#include "host/LayerStates.h"

namespace vitrel {

const TEnumType LayerStateType{"TLayerState", {"lsNormal", "lsMinimize", "lsTray"}};

const TEnumType FormStateType{
    "TFormState",
    {"fsLeft", "fsLeftTop", "fsTop", "fsTopRight", "fsRight", "fsRightBottom", "fsBottom",
     "fsBottomLeft", "fsCenter", "fsDefault"}};

}  // namespace vitrel
