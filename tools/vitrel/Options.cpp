/*
 * Turns option text into checked values and reports bad input as UsageError. Each parser matches
 * the shape of the text first and converts afterwards.
 */
#include "Options.h"

#include <regex>

#include "CommandLine.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/ResourceLimits.h"
#include "platform/graphics/canvas/Color.h"

namespace vitrel::tool {

TSize ParseScreen(const std::string& Text) {
  // At most five digits a side, so stoi cannot overflow.
  static const std::regex pattern("([0-9]{1,5})x([0-9]{1,5})");
  std::smatch m;
  if (!std::regex_match(Text, m, pattern)) throw UsageError("--screen wants WxH, like 1280x800");
  const int w = std::stoi(m[1]), h = std::stoi(m[2]);
  const int32_t side = BitmapLimits().MaxSide;
  if (w < 1 || h < 1 || w > side || h > side)
    throw UsageError("--screen " + Text + ": sides from 1 to " + std::to_string(side));
  // Two sides that each fit can still make too many pixels together.
  if (!WithinBitmapLimits(w, h))
    throw UsageError("--screen " + Text + ": " + BitmapLimitMessage(w, h));
  return {w, h};
}

// 0xAARRGGBB.
uint32_t ParseBackground(const std::string& Text) {
  if (Text == "transparent" || Text == "none") return 0;
  static const std::regex hex("#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})");
  if (std::regex_match(Text, hex)) {
    const uint32_t v = static_cast<uint32_t>(std::stoul(Text.substr(1), nullptr, 16));
    // Seven characters mean #RRGGBB, which becomes opaque.
    return Text.size() == 7 ? 0xFF000000u | v : v;
  }
  try {
    const uint32_t bgr = static_cast<uint32_t>(ColorToRGB(StringToColor(Text)));
    // Form colours keep red in the low byte, so red and blue swap: $00FF8000 becomes 0xFF0080FF.
    return 0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
  } catch (const Exception&) {
    throw UsageError("--background " + Text +
                     ": not a colour (#RRGGBB, #AARRGGBB, clWhite, $00FF8000, transparent)");
  }
}

}  // namespace vitrel::tool
