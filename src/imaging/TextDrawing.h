// Text in a framework font drawn into a rectangle with an opacity of its own:
// DrawString32 into a TBitmap32, DrawString onto a device context. The text
// colour is the font colour's RGB value (system colours are not resolved),
// the size is |Height| pixels, and the text wraps at word boundaries inside
// the rectangle and is clipped to it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Alignment.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Types.h"
#include "platform/graphics/Gdi.h"

namespace vitrel {

class TBitmap32;
class TFont;

// TAlignment (platform/framework/Alignment.h): its order differs from the
// platform's string alignment, so it is translated by meaning.

// TTextLayout (platform/framework/Alignment.h): its ordinal is the
// platform's line alignment.

// The ordinal is the platform's text rendering hint.
enum TTextRendering : uint8_t {
  trHintSystemDefault,
  trHintSingleBitPerPixelGridFit,
  trHintSingleBitPerPixel,
  trHintAntiAliasGridFit,
  trHintAntiAlias,
  trHintClearTypeGridFit,
};

// Value names in ordinal order, for published properties of these types.
extern const TEnumType TextRenderingType;

// The platform's style bits of a framework font style set: bold 1, italic 2,
// underline 4, strike-out 8.
int32_t FontStyleValue(const TFont& AFont);

// True when the platform drew the text; false (and a log entry for an
// error) otherwise.
bool DrawString(HDC ADC, const std::string& AString, TFont* AFont, TAlignment AAlignment,
                TTextLayout ATextLayout, TTextRendering ATextRendering, const TRect& ARect,
                uint8_t AAlphaValue);
// Blended over the bitmap's pixels.
bool DrawString32(TBitmap32* ABitmap32, const std::string& AString, TFont* AFont,
                  TAlignment AAlignment, TTextLayout ATextLayout, TTextRendering ATextRendering,
                  const TRect& ARect, uint8_t AAlphaValue);

}  // namespace vitrel
