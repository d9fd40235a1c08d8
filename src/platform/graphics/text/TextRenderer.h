// Text drawing into pixel memory: the string is laid out and rasterised into a
// coverage mask of the visible part of its layout rectangle, then the brush
// colour is blended through that mask into the target in the target's format.
// Like the font machinery underneath, these run on the GUI thread only.
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"
#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/text/GPBrush.h"
#include "platform/graphics/text/GPFont.h"
#include "platform/graphics/text/GPStringFormat.h"

namespace vitrel {

// Draws utf8 (length -1: up to the terminating zero; otherwise a byte count)
// with the font inside layout, mapped through transform (m11 m12 m21 m22 dx dy,
// row vectors p' = p x M; null: identity). format null: the default format.
// Nothing outside the target (or clip, when given) is read or written; the
// pixels inside clip are the same as without one. Returns InvalidParameter for
// bad arguments (null text with a non-zero length, invalid font, NaN values,
// a singular transform, a brush other than a solid one).
Status DrawStringOnSurface(const TGPSurface& target, const float transform[6],
                           TextRenderingHint hint, const char* utf8, int32_t length,
                           const TGPFont& font, const TGPRectF& layout,
                           const TGPStringFormat* format, const TGPBrush& brush,
                           const TRect* clip = nullptr);

// The size the string takes when laid out in layout's width (no wrapping when
// the width is 0 or the format says NoWrap), in the font's pixels, untransformed.
// bounding receives the box at layout's origin moved by the alignments.
Status MeasureStringExtent(const char* utf8, int32_t length, const TGPFont& font,
                           const TGPRectF& layout, const TGPStringFormat* format,
                           TextRenderingHint hint, TGPRectF& bounding);

}  // namespace vitrel
