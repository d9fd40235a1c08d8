// TButtonGlyph: how buttons with a picture (TBitBtn, TSpeedButton) place
// and draw their glyph and caption. The glyph bitmap holds NumGlyphs images
// side by side: up, disabled, clicked, down. A glyph without alpha takes its
// bottom-left pixel's colour as transparent, as classic glyphs are drawn.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Types.h"

namespace vitrel {

class TBitmap;
class TCanvas;
class TFont;
struct TEnumType;

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
extern const TEnumType ButtonLayoutType;

enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

// The caption as drawn: "&&" is one ampersand, a single "&" marks the next
// character as the shortcut and is not shown.
std::string StripHotkey(const std::string& Caption);

struct TButtonGlyphLayout {
  TRect Glyph;  // empty without a glyph
  TPoint Text;
};

class TButtonGlyph {
 public:
  // Margin -1 centres glyph and caption together; Spacing is the gap
  // between them.
  static TButtonGlyphLayout Layout(const TRect& Client, const TSize& GlyphSize,
                                   const TSize& TextSize, TButtonLayout Layout, int32_t Margin,
                                   int32_t Spacing);
  // Draws the image of State (falling back to the up image) and the caption.
  static void Draw(TCanvas* Canvas, const TRect& Client, TBitmap* Glyph, int32_t NumGlyphs,
                   TButtonState State, const std::string& Caption, TFont* Font,
                   TButtonLayout Layout, int32_t Margin, int32_t Spacing);
};

}  // namespace vitrel
