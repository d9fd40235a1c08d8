// The values of this program's options that are more than a word: parsed
// from what the user typed, refused with a UsageError that says what is
// wanted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Types.h"

namespace vitrel::tool {

// "WxH": both sides from 1 to the largest bitmap's side, and the screen no
// larger than the largest bitmap.
TSize ParseScreen(const std::string& Text);

// A colour as 0xAARRGGBB: "#RRGGBB", "#AARRGGBB", a colour name or number
// of form files (clWhite, $00FF8000), or "transparent" / "none" (0).
uint32_t ParseBackground(const std::string& Text);

}  // namespace vitrel::tool
