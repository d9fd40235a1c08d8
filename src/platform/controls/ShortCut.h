// Key combinations as the classic shortcut value: the virtual key in the low
// byte, scShift, scCtrl and scAlt above it; 0 is none. Form files keep the
// integer; a text such as 'Ctrl+S' or 'Shift+F5' is read as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls/Control.h"

namespace vitrel {

using TShortCut = uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(WORD Key, TShiftState Shift);
// "Shift+Ctrl+Alt+Key" with the classic key names ("Del", "PgUp", "F5", "S").
std::string ShortCutToText(TShortCut Value);
// The reverse, case-insensitive; 0 for a text that names no key.
TShortCut TextToShortCut(std::string_view Text);

// For form files: shortcuts are written as integers (no identifier), and a
// string or identifier naming a key combination reads as one.
bool ShortCutToIdent(TShortCut Value, std::string& Ident);
bool IdentToShortCut(std::string_view Ident, TShortCut& Value);

}  // namespace vitrel
