/*
 * Draws a string with GDI+ into a rectangle, either on a device context or into a bitmap. Both
 * entry points check their pointers and open a graphics surface on their target, then pass it to
 * DrawOn, which builds the layout, font, format and brush for that one call and keeps nothing
 * afterwards. Their bodies run inside Guarded, together with a text that names the routine and its
 * parameters.
 */
#include "imaging/TextDrawing.h"

#include <cstdlib>

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/Log.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/graphics/text/GPBrush.h"
#include "platform/graphics/text/GPFont.h"
#include "platform/graphics/text/GPStringFormat.h"

namespace vitrel {

// Names are matched by position, so this list must keep the order of TTextRendering.
const TEnumType TextRenderingType{
    "TTextRendering",
    {"trHintSystemDefault", "trHintSingleBitPerPixelGridFit", "trHintSingleBitPerPixel",
     "trHintAntiAliasGridFit", "trHintAntiAlias", "trHintClearTypeGridFit"}};

namespace {

constexpr const char* DrawStringPrefix =
    "DrawString(ADC: HDC; AString: String; AFont: TFont; AAlignment: TAlignment; ATextLayout: "
    "TTextLayout; ATextRendering: TTextRendering; ARect: TRect; AAlphaValue: Byte) ";
constexpr const char* DrawString32Prefix =
    "DrawString32(ABitmap32: TBitmap32; AString: String; AFont: TFont; AAlignment: TAlignment; "
    "ATextLayout: TTextLayout; ATextRendering: TTextRendering; ARect: TRect; AAlphaValue: Byte) ";

// A value other than right or centre, left included, falls to near alignment.
StringAlignment ToStringAlignment(TAlignment AAlignment) {
  switch (AAlignment) {
    case taRightJustify:
      return StringAlignmentFar;
    case taCenter:
      return StringAlignmentCenter;
    default:
      return StringAlignmentNear;
  }
}

// Everything both targets share once the surface is open.
bool DrawOn(TGPGraphics& Graphics, const std::string& AString, const TFont& AFont,
            TAlignment AAlignment, TTextLayout ATextLayout, TTextRendering ATextRendering,
            const TRect& ARect, uint8_t AAlphaValue) {
  // GDI+ takes a width and height instead of the far corner: Left 10 and Right 110 give a width of
  // 100.
  const TGPRectF layout{static_cast<float>(ARect.Left), static_cast<float>(ARect.Top),
                        static_cast<float>(ARect.Right - ARect.Left),
                        static_cast<float>(ARect.Bottom - ARect.Top)};
  // Widened to 64 bits before abs, because the magnitude of the lowest 32-bit integer does not fit
  // in 32 bits. Heights of -16 and 16 both give 16 pixels.
  const TGPFont font(AFont.Name(), static_cast<float>(std::abs(int64_t{AFont.Height()})),
                     FontStyleValue(AFont), UnitPixel);
  TGPStringFormat format(0, 0);
  format.SetAlignment(ToStringAlignment(AAlignment));
  format.SetLineAlignment(static_cast<StringAlignment>(ATextLayout));
  const TGPSolidBrush brush(ColorToPixel32(AFont.Color(), AAlphaValue));
  Graphics.SetTextRenderingHint(static_cast<TextRenderingHint>(ATextRendering));
  // A length of -1 makes GDI+ read up to the terminating null, so a null character inside AString
  // ends the drawn text.
  return Graphics.DrawString(AString.c_str(), -1, &font, layout, &format, &brush) == Ok;
}

}  // namespace

int32_t FontStyleValue(const TFont& AFont) {
  return GPFontStyleOf(AFont.Style());
}

bool DrawString(HDC ADC, const std::string& AString, TFont* AFont, TAlignment AAlignment,
                TTextLayout ATextLayout, TTextRendering ATextRendering, const TRect& ARect,
                uint8_t AAlphaValue) {
  return Guarded(DrawStringPrefix, [&] {
    const TFont& font = NotNil(AFont);
    TGPGraphics graphics(ADC);
    return DrawOn(graphics, AString, font, AAlignment, ATextLayout, ATextRendering, ARect,
                  AAlphaValue);
  });
}

bool DrawString32(TBitmap32* ABitmap32, const std::string& AString, TFont* AFont,
                  TAlignment AAlignment, TTextLayout ATextLayout, TTextRendering ATextRendering,
                  const TRect& ARect, uint8_t AAlphaValue) {
  return Guarded(DrawString32Prefix, [&] {
    TBitmap32& bitmap = NotNil(ABitmap32);
    const TFont& font = NotNil(AFont);
    TGPGraphics graphics(bitmap.Bitmap());
    return DrawOn(graphics, AString, font, AAlignment, ATextLayout, ATextRendering, ARect,
                  AAlphaValue);
  });
}

}  // namespace vitrel
