// The framework's font: name, height in pixels (negative: the character
// height, positive: the cell height), size in points, style, colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framework/PropInfo.h"
#include "platform/framework/Set.h"
#include "platform/graphics/canvas/Color.h"
#include "platform/graphics/canvas/GraphicsObject.h"

namespace vitrel {

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset MAC_CHARSET = 77;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset JOHAB_CHARSET = 130;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset GREEK_CHARSET = 161;
constexpr TFontCharset TURKISH_CHARSET = 162;
constexpr TFontCharset VIETNAMESE_CHARSET = 163;
constexpr TFontCharset HEBREW_CHARSET = 177;
constexpr TFontCharset ARABIC_CHARSET = 178;
constexpr TFontCharset BALTIC_CHARSET = 186;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset THAI_CHARSET = 222;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;
constexpr TFontCharset OEM_CHARSET = 255;

// The character-set names form files use ("DEFAULT_CHARSET"), compared
// without regard to case; other values are stored as numbers.
bool CharsetToIdent(TFontCharset Charset, std::string& Ident);
bool IdentToCharset(std::string_view Ident, TFontCharset& Charset);

extern const TEnumType FontStyleType;
extern const TEnumType FontPitchType;

// Windows' MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// The graphics layer's FontStyle bits of a style set (bold 1, italic 2,
// underline 4, strike-out 8).
int32_t GPFontStyleOf(TFontStyles Style);

class TFont : public TGraphicsObject {
  VITREL_CLASS(TFont, TGraphicsObject)

  static constexpr int32_t PixelsPerInch = 96;

  TFont();
  static void Publish(TPublisher<TFont>& p);

  void Assign(TPersistent* Source) override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t Value);
  // Points at 96 pixels per inch; derived from Height, not stored.
  int32_t Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }
  void SetSize(int32_t Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);

 private:
  std::string FName = "Tahoma";
  int32_t FHeight = -11;  // 8 points
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontPitch FPitch = fpDefault;
  TFontCharset FCharset = DEFAULT_CHARSET;
};

}  // namespace vitrel
