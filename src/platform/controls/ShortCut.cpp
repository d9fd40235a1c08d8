/*
 * Converts key combinations between their 16-bit value and their text. KeyName is the one source
 * of key names for both directions: reading a text strips the modifier prefixes and then looks for
 * the key code whose name matches the rest. A key without a name therefore has no text and can't
 * be read from one.
 */
#include "platform/controls/ShortCut.h"

#include "platform/windows/Keyboard.h"

namespace vitrel {

namespace {

struct TKeyName {
  WORD Key;
  const char* Name;
};

const TKeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},    {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},  {VK_UP, "Up"},        {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

const struct {
  TShortCut Bit;
  const char* Name;
} kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

std::string KeyName(WORD key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  // F5 is VK_F1 + 4 and gives "F5"; the range ends at F24.
  if (key >= VK_F1 && key < VK_F1 + 24) return "F" + std::to_string(key - VK_F1 + 1);
  for (const TKeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return {};
}

}  // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift) {
  // A key above 0xFF would run into the modifier bits, so it gives no shortcut.
  if (Key & 0xFF00) return scNone;
  TShortCut value = Key;
  if (Shift.Contains(ssShift)) value |= scShift;
  if (Shift.Contains(ssCtrl)) value |= scCtrl;
  if (Shift.Contains(ssAlt)) value |= scAlt;
  return value;
}

std::string ShortCutToText(TShortCut Value) {
  const std::string key = KeyName(Value & 0xFF);
  if (key.empty()) return {};
  std::string text;
  for (const auto& m : kModifiers)
    if (Value & m.Bit) text += m.Name;
  return text + key;
}

TShortCut TextToShortCut(std::string_view Text) {
  TShortCut modifiers = 0;
  // Passes repeat until one strips nothing, so modifiers may come in any order: "Ctrl+Shift+S"
  // loses Ctrl+ in the first pass and Shift+ in the second.
  for (bool more = true; more;) {
    more = false;
    for (const auto& m : kModifiers) {
      const std::string_view name(m.Name);
      // The size must be greater, so a bare "Ctrl+" stays as text, matches no key and ends as
      // scNone.
      if (Text.size() > name.size() && SameText(Text.substr(0, name.size()), name)) {
        modifiers |= m.Bit;
        Text.remove_prefix(name.size());
        more = true;
      }
    }
  }
  for (WORD key = 1; key < 0x100; ++key) {
    const std::string name = KeyName(key);
    if (!name.empty() && SameText(name, Text)) return TShortCut(key | modifiers);
  }
  return scNone;
}

bool ShortCutToIdent(TShortCut, std::string&) {
  return false;
}

// Value is overwritten with scNone when the text names no key.
bool IdentToShortCut(std::string_view Ident, TShortCut& Value) {
  Value = TextToShortCut(Ident);
  return Value != scNone;
}

}  // namespace vitrel
