/*
 * Translates keys both ways between Qt and the VK_ codes. Digits, letters and function keys are
 * computed from ranges that run in step on both sides; the rest is searched in one table that
 * serves both directions. One Qt key press may become several inputs, a key down and its
 * characters, while on the way back each input becomes at most one Qt event.
 */
#include "platform/qt/QtKeys.h"

#include <QKeyEvent>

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

int QtKeyOf(uint16_t virtualKey) {
  if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + (virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + (virtualKey - 'A');
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (virtualKey - VK_F1);
  // The first match wins where a code appears twice: VK_RETURN gives Key_Return rather than
  // Key_Enter, and VK_TAB gives Key_Tab, so the order of the table counts.
  for (const TKeyPair& k : kKeys)
    if (k.Vk == virtualKey) return k.Qt;
  return 0;
}

// Shift+A gives a key down of 'A' and then the character 'A'; Enter gives only the key down,
// because its text is below 0x20. A key without a VK_ code can still give its characters.
std::vector<TKeyInput> KeyInputsOf(const QKeyEvent& event) {
  std::vector<TKeyInput> inputs;
  const uint32_t modifiers = KeyModifiersOf(event.modifiers());
  const uint16_t vk = VirtualKeyOf(event.key());
  if (event.type() == QEvent::KeyRelease) {
    if (vk && !event.isAutoRepeat()) inputs.push_back({kiUp, vk, 0, modifiers, false, 0});
    return inputs;
  }
  if (vk) inputs.push_back({kiDown, vk, 0, modifiers, event.isAutoRepeat(), 0});
  // A character outside the basic plane is two QChars and so comes as two inputs, one per
  // surrogate.
  for (QChar c : event.text())
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
      inputs.push_back({kiChar, 0, static_cast<char16_t>(c.unicode()), modifiers, false, 0});
  return inputs;
}

std::unique_ptr<QKeyEvent> QtKeyEventOf(const TKeyInput& input) {
  Qt::KeyboardModifiers modifiers;
  if (input.Modifiers & imShift) modifiers |= Qt::ShiftModifier;
  if (input.Modifiers & imControl) modifiers |= Qt::ControlModifier;
  if (input.Modifiers & imAlt) modifiers |= Qt::AltModifier;
  // A bare character does not tell its key; TQtControlPeer::DeliverKey fills in the key down it
  // held back, if there is one.
  if (input.Kind == kiChar)
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_unknown, modifiers,
                                       QString(QChar(input.Char)));
  int key = QtKeyOf(input.VirtualKey);
  if (!key) return nullptr;
  // Qt has a key of its own for Tab with Shift, while both share VK_TAB: only the modifier tells
  // them apart here.
  if (key == Qt::Key_Tab && (input.Modifiers & imShift)) key = Qt::Key_Backtab;
  return std::make_unique<QKeyEvent>(input.Kind == kiUp ? QEvent::KeyRelease : QEvent::KeyPress,
                                     key, modifiers, QString(),
                                     input.Kind == kiDown && input.Repeat);
}

uint32_t KeyModifiersOf(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? imShift : 0) |
         ((modifiers & Qt::ControlModifier) ? imControl : 0) |
         ((modifiers & Qt::AltModifier) ? imAlt : 0);
}

}  // namespace vitrel::qt
