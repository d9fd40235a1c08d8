// Enumerations of the imaging unit. Ordinals are stored in form files, so the
// order is fixed.
#pragma once

#include <cstdint>

#include "platform/framework/PropInfo.h"
#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

// The platform's interpolation modes in their order; the mode handed to the
// platform is the ordinal minus 1 (see ToInterpolationMode). Three names are
// also the platform's own mode names, so the enumeration lives in a namespace
// of its own: write TInterpolationStyle::InterpolationModeBilinear (any value
// may be qualified like that; the other six are also reachable unqualified).
namespace interpolation_style {
enum TInterpolationStyle : uint8_t {
  isInterpolationModeInvalid,
  isInterpolationModeDefault,
  isInterpolationModeLowQuality,
  isInterpolationModeHighQuality,
  InterpolationModeBilinear,
  InterpolationModeBicubic,
  InterpolationModeNearestNeighbor,
  isInterpolationModeHighQualityBilinear,
  isInterpolationModeHighQualityBicubic,
};
}  // namespace interpolation_style

using interpolation_style::isInterpolationModeDefault;
using interpolation_style::isInterpolationModeHighQuality;
using interpolation_style::isInterpolationModeHighQualityBicubic;
using interpolation_style::isInterpolationModeHighQualityBilinear;
using interpolation_style::isInterpolationModeInvalid;
using interpolation_style::isInterpolationModeLowQuality;
using interpolation_style::TInterpolationStyle;

inline InterpolationMode ToInterpolationMode(TInterpolationStyle Style) {
  return static_cast<InterpolationMode>(static_cast<int32_t>(Style) - 1);
}

// The identity is the second value.
enum TMirrowStyle : uint8_t { msHorizontal, msNone, msVertical, msBoth };

enum TSmoothingStyle : uint8_t {
  ssSmoothingModeInvalid,
  ssSmoothingModeDefault,
  ssSmoothingModeHighSpeed,
  ssSmoothingModeHighQuality,
  ssSmoothingModeNone,
  ssSmoothingModeAntiAlias,
};

enum TShadowStyle : uint8_t { shsLeft, shsTop, shsRight, shsBottom };

// Value names in ordinal order, for published properties of these types.
extern const TEnumType InterpolationStyleType;
extern const TEnumType MirrowStyleType;
extern const TEnumType SmoothingStyleType;
extern const TEnumType ShadowStyleType;

}  // namespace vitrel
