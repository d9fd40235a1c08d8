#include "platform/qt/QtKeys.h"

#include "platform/widgetset/Widgetset.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::qt {

namespace {

struct TKeyPair {
  int Qt;
  uint16_t Vk;
};

// Keys whose codes do not follow from a range below.
constexpr TKeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},          {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
};

}  // namespace

uint16_t VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return static_cast<uint16_t>('0' + qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    return static_cast<uint16_t>('A' + qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return static_cast<uint16_t>(VK_F1 + qtKey - Qt::Key_F1);
  for (const TKeyPair& k : kKeys)
    if (k.Qt == qtKey) return k.Vk;
  return 0;
}

uint32_t KeyModifiersOf(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? imShift : 0) |
         ((modifiers & Qt::ControlModifier) ? imControl : 0) |
         ((modifiers & Qt::AltModifier) ? imAlt : 0);
}

}  // namespace vitrel::qt
