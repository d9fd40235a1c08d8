// Qt's keys as the window manager's virtual-key codes and modifiers.
#pragma once

#include <Qt>

#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;

namespace vitrel {
struct TKeyInput;
}

namespace vitrel::qt {

// The VK_ code of a Qt key; 0 for keys without one.
uint16_t VirtualKeyOf(int qtKey);
// imShift, imControl and imAlt of Qt's keyboard modifiers.
uint32_t KeyModifiersOf(Qt::KeyboardModifiers modifiers);
// The Qt key of a VK_ code (the first where several share it); 0 for none.
int QtKeyOf(uint16_t virtualKey);
// What a Qt key press or release is to the window manager: the key down
// and the characters it typed, or the key up (none for an auto-repeated
// release). Control characters come from the keys themselves (Enter,
// Escape, Tab, ...), as key downs; only text is typed. Times are left 0.
std::vector<TKeyInput> KeyInputsOf(const QKeyEvent& event);
// A Qt key event for a key down, up or typed character; null for a key Qt
// has no code for. A key down carries no text: the character comes apart.
std::unique_ptr<QKeyEvent> QtKeyEventOf(const TKeyInput& input);

}  // namespace vitrel::qt
