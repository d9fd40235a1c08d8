/*
 * Holds the font's properties and tells its owner when one of them changes. Each setter ignores a
 * value equal to the current one, so a notification means a real difference, while Assign copies
 * all fields and notifies once. Publish lists the properties for form files, with charsets and
 * colours convertible to names. MulDiv and GPFontStyleOf are free helpers for scaling numbers and
 * for turning the style set into GDI+ flags.
 */
#include "platform/graphics/canvas/Font.h"

#include <cstdlib>

#include "platform/framework/PropInfo.h"
#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

const TEnumType FontStyleType{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumType FontPitchType{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};

// Computes a * b / c rounded to nearest, halves away from zero: 8 * 96 / 72 is 10.67 and gives 11,
// and -5 * 1 / 2 gives -3. A zero divisor or a result beyond 32 bits gives -1, which can also be a
// genuine result.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // The product of two 32-bit numbers fits in 64 bits, so only the final quotient needs a range
  // check.
  const int64_t n = int64_t(a) * b;
  // Rounds the magnitudes and puts the sign back afterwards, because integer division cuts towards
  // zero and adding half to a negative number would round it the wrong way.
  const int64_t q = (std::llabs(n) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
  const int64_t r = ((n < 0) != (c < 0)) ? -q : q;
  if (r > INT32_MAX || r < INT32_MIN) return -1;
  return int32_t(r);
}

// The flags combine freely: bold with italic gives FontStyleBold | FontStyleItalic, and an empty
// set stays FontStyleRegular.
int32_t GPFontStyleOf(TFontStyles Style) {
  int32_t value = FontStyleRegular;
  if (Style.Contains(fsBold)) value |= FontStyleBold;
  if (Style.Contains(fsItalic)) value |= FontStyleItalic;
  if (Style.Contains(fsUnderline)) value |= FontStyleUnderline;
  if (Style.Contains(fsStrikeOut)) value |= FontStyleStrikeout;
  return value;
}

namespace {

struct TCharsetName {
  TFontCharset Charset;
  const char* Name;
};

// Both dialects write these names; HANGUL_CHARSET is an older spelling of
// the same value, read but never written.
constexpr TCharsetName kCharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {HANGEUL_CHARSET, "HANGUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

}  // namespace

// The first match wins, so HANGEUL_CHARSET has to stay ahead of HANGUL_CHARSET in the table. A
// charset without a name returns false and leaves Ident alone.
bool CharsetToIdent(TFontCharset Charset, std::string& Ident) {
  for (const TCharsetName& n : kCharsetNames)
    if (n.Charset == Charset) {
      Ident = n.Name;
      return true;
    }
  return false;
}

bool IdentToCharset(std::string_view Ident, TFontCharset& Charset) {
  for (const TCharsetName& n : kCharsetNames)
    if (SameText(Ident, n.Name)) {
      Charset = n.Charset;
      return true;
    }
  return false;
}

TFont::TFont() = default;

// Idents, Type and Stored refer to the property named just before them, so the order of the chain
// matters.
void TFont::Publish(TPublisher<TFont>& p) {
  p.Int("Charset", &TFont::Charset, &TFont::SetCharset)
      .Idents(CharsetToIdent, IdentToCharset)
      .Type("TFontCharset")
      .Int("Color", &TFont::Color, &TFont::SetColor)
      .Idents(ColorToIdent, IdentToColor)
      .Type("TColor")
      .Int("Height", &TFont::Height, &TFont::SetHeight)
      .String("Name", &TFont::Name, &TFont::SetName)
      .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, FontPitchType, fpDefault)
      .Int("Size", &TFont::Size, &TFont::SetSize)
      .Stored(false)
      .Set("Style", &TFont::Style, &TFont::SetStyle, FontStyleType, "TFontStyles");
}

// Writes the fields directly, since going through the setters could notify several times and show
// listeners a half-copied font. Anything that is not a TFont, null included, goes to the base
// class.
void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    if (f == this) return;
    FName = f->FName;
    FHeight = f->FHeight;
    FStyle = f->FStyle;
    FColor = f->FColor;
    FPitch = f->FPitch;
    FCharset = f->FCharset;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const std::string& Value) {
  // An empty name keeps the current face, as the platform does.
  if (Value.empty() || Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int32_t Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  Changed();
}

// Takes values missing from kCharsetNames too; CharsetToIdent then finds no name for them.
void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

}  // namespace vitrel
