/*
 * Supplies the value names for the enumerations published as properties; a name's place in its
 * list is the ordinal it stands for, so each list has to follow its enumeration in
 * ImagingStyles.h.
 */
#include "imaging/ImagingStyles.h"

namespace vitrel {

const TEnumType InterpolationStyleType{
    "TInterpolationStyle",
    {"isInterpolationModeInvalid", "isInterpolationModeDefault", "isInterpolationModeLowQuality",
     "isInterpolationModeHighQuality", "InterpolationModeBilinear", "InterpolationModeBicubic",
     "InterpolationModeNearestNeighbor", "isInterpolationModeHighQualityBilinear",
     "isInterpolationModeHighQualityBicubic"}};

// msNone stands second here too, since ordinal 1 is the identity.
const TEnumType MirrowStyleType{"TMirrowStyle", {"msHorizontal", "msNone", "msVertical", "msBoth"}};

const TEnumType SmoothingStyleType{
    "TSmoothingStyle",
    {"ssSmoothingModeInvalid", "ssSmoothingModeDefault", "ssSmoothingModeHighSpeed",
     "ssSmoothingModeHighQuality", "ssSmoothingModeNone", "ssSmoothingModeAntiAlias"}};

const TEnumType ShadowStyleType{"TShadowStyle", {"shsLeft", "shsTop", "shsRight", "shsBottom"}};

}  // namespace vitrel
