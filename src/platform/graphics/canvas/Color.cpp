/*
 * Translates colours between their numeric form, the names used in form files and plain RGB
 * values. Names come from one fixed table searched in both directions, and text that is no name is
 * parsed as an integer. System colours stay symbolic through all of this; ColorToRGB alone looks
 * them up, in a table shared by the whole process that SetSysColor can alter at run time.
 */
#include "platform/graphics/canvas/Color.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "platform/framework/Exceptions.h"
#include "platform/framework/Object.h"

namespace vitrel {

namespace {

// The platform's default scheme.
std::array<uint32_t, 32>& SystemColors() {
  // Positions are the COLOR_ indices, so the order must not change. Index 25 has no constant and
  // holds 0 as a filler. The table is built on first use, and SetSysColor writes into it without a
  // lock.
  static std::array<uint32_t, 32> colors = {
      RGB(200, 200, 200), RGB(0, 0, 0),
      RGB(153, 180, 209), RGB(191, 205, 219),
      RGB(240, 240, 240), RGB(255, 255, 255),
      RGB(100, 100, 100), RGB(0, 0, 0),
      RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252),
      RGB(171, 171, 171), RGB(0, 120, 215),
      RGB(255, 255, 255), RGB(240, 240, 240),
      RGB(160, 160, 160), RGB(109, 109, 109),
      RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105),
      RGB(227, 227, 227), RGB(0, 0, 0),
      RGB(255, 255, 225), 0,
      RGB(0, 102, 204),   RGB(185, 209, 234),
      RGB(215, 228, 242), RGB(0, 120, 215),
      RGB(240, 240, 240), RGB(240, 240, 240),
  };
  return colors;
}

struct TColorName {
  TColor Color;
  const char* Name;
};

// Each value appears once, so the name written for a colour does not depend on the order: 0xC0C0C0
// is written as clSilver, and its alias clLtGray is not listed.
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clForm, "clForm"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

}  // namespace

// Compares the stored value, not the visible colour: clBtnFace and a literal 0xF0F0F0 may look
// alike but only the first has a name. Without a match ident is left untouched.
bool ColorToIdent(TColor color, std::string& ident) {
  for (const TColorName& n : kColorNames)
    if (n.Color == color) {
      ident = n.Name;
      return true;
    }
  return false;
}

bool IdentToColor(std::string_view ident, TColor& color) {
  for (const TColorName& n : kColorNames)
    if (SameText(ident, n.Name)) {
      color = n.Color;
      return true;
    }
  return false;
}

std::string ColorToString(TColor color) {
  std::string ident;
  if (ColorToIdent(color, ident)) return ident;
  // The unsigned cast spells out all 32 bits, so 0x123456 gives "$00123456" and the unnamed system
  // index 25 gives "$FF000019". StringToColor reads both back.
  return Format("$%.8X", uint32_t(color));
}

TColor StringToColor(std::string_view text) {
  TColor color;
  if (IdentToColor(text, color)) return color;
  std::string s(text);
  const bool negative = !s.empty() && s[0] == '-';
  std::string digits = negative ? s.substr(1) : s;
  int base = 10;
  if (!digits.empty() && digits[0] == '$') {
    digits.erase(0, 1);
    base = 16;
  } else if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.erase(0, 2);
    base = 16;
  }
  char* end = nullptr;
  // strtoll would take a sign of its own, so a leftover one skips the call and leaves end null,
  // which the check below refuses: "--5", "$-5" and "+5" all raise.
  const long long v = digits.empty() || digits[0] == '-' || digits[0] == '+'
                          ? 0
                          : std::strtoll(digits.c_str(), &end, base);
  // Hex spells the 32 bits (system colours have the top bit set); decimal
  // must fit a signed 32-bit integer.
  const long long lo = base == 16 ? -0xFFFFFFFFLL : INT32_MIN;
  const long long hi = base == 16 ? 0xFFFFFFFFLL : INT32_MAX;
  const long long value = negative ? -v : v;
  // Numbers too long for strtoll come back as its largest value and fail the range check as well.
  if (digits.empty() || !end || *end != '\0' || value < lo || value > hi)
    throw EConvertError(Format("'%s' is not a valid integer value", s.c_str()));
  // "$FF00000F" and "-16777201" both end up as clBtnFace, while decimal "4278190095" has already
  // been refused as above INT32_MAX.
  return TColor(uint32_t(value));
}

uint32_t GetSysColor(int32_t index) {
  if (index < 0 || index >= int32_t(SystemColors().size())) return 0;
  return SystemColors()[size_t(index)];
}

void SetSysColor(int32_t index, uint32_t rgb) {
  if (index < 0 || index >= int32_t(SystemColors().size())) return;
  // The mask keeps the top byte clear, so a resolved colour can't be mistaken for a system colour
  // again.
  SystemColors()[size_t(index)] = rgb & 0xFFFFFF;
}

TColor ColorToRGB(TColor color) {
  // Any value with the top bit set is negative and counts as a system colour; clBtnFace gives
  // index 15. clNone and clDefault are positive and pass through unchanged.
  if (color < 0) return TColor(GetSysColor(color & 0xFF));
  return color;
}

}  // namespace vitrel
