// Qt's keys as the window manager's virtual-key codes and modifiers.
#pragma once

#include <Qt>

#include <cstdint>

namespace vitrel::qt {

// The VK_ code of a Qt key; 0 for keys without one.
uint16_t VirtualKeyOf(int qtKey);
// imShift, imControl and imAlt of Qt's keyboard modifiers.
uint32_t KeyModifiersOf(Qt::KeyboardModifiers modifiers);

}  // namespace vitrel::qt
