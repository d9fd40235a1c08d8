/*
 * Keeps the font's name, height, style, colour, pitch and character set, and converts the style
 * set into GDI+ flags. Each setter ignores an unchanged value and otherwise calls Changed; Assign
 * copies all the fields before a single Changed, so listeners never see a half-copied font.
 */
#include "platform/graphics/canvas/Font.h"

#include <cstdlib>

#include "platform/framework/PropInfo.h"
#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

const TEnumType FontStyleType{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumType FontPitchType{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  // -1 reports a zero divisor or a result beyond 32 bits, but it can also be a true quotient, so
  // callers cannot tell the two apart.
  if (c == 0) return -1;
  const int64_t n = int64_t(a) * b;
  // Adding half the divisor to the magnitudes rounds halves away from zero: 7 * 1 / 2 gives (7 +
  // 1) / 2 = 4, and -7 * 1 / 2 gives -4.
  const int64_t q = (std::llabs(n) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
  const int64_t r = ((n < 0) != (c < 0)) ? -q : q;
  if (r > INT32_MAX || r < INT32_MIN) return -1;
  return int32_t(r);
}

int32_t GPFontStyleOf(TFontStyles Style) {
  // The flags are separate bits, so styles combine freely; an empty set stays FontStyleRegular.
  int32_t value = FontStyleRegular;
  if (Style.Contains(fsBold)) value |= FontStyleBold;
  if (Style.Contains(fsItalic)) value |= FontStyleItalic;
  if (Style.Contains(fsUnderline)) value |= FontStyleUnderline;
  if (Style.Contains(fsStrikeOut)) value |= FontStyleStrikeout;
  return value;
}

TFont::TFont() = default;

void TFont::Publish(TPublisher<TFont>& p) {
  // Size is published but not stored, because Height already carries the same measure.
  p.Int("Charset", &TFont::Charset, &TFont::SetCharset)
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

void TFont::Assign(TPersistent* Source) {
  // A null or non-font source fails the cast and goes to the base class.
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

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

}  // namespace vitrel
