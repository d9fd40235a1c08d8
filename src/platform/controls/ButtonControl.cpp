/*
 * Tracks the pressed look of button-like controls and turns Space and native clicks into Click.
 * The mouse handlers change only FDown, through SetDown, which repaints on a real change.
 * FSpaceDown remembers that Space went down here, so that KeyUp can tell its own release from a
 * stray one.
 */
#include "platform/controls/ButtonControl.h"

#include "platform/windows/Keyboard.h"

namespace vitrel {

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
}

// The message is rewritten before the inherited handling, so two quick presses count as two plain
// ones.
void TButtonControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDBLCLK && !ControlStyle().Contains(csDoubleClicks))
    Message.Msg = WM_LBUTTONDOWN;
  TWinControl::WndProc(Message);
}

void TButtonControl::SetDown(bool Value) {
  if (FDown == Value) return;
  FDown = Value;
  Invalidate();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) SetDown(true);
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // Pressed only while the held mouse is over it.
  if (ControlState().Contains(csLButtonDown)) SetDown(ClientRect().Contains({X, Y}));
  TWinControl::MouseMove(Shift, X, Y);
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) SetDown(false);
  TWinControl::MouseUp(Button, Shift, X, Y);
}

// The inherited call comes first because it gets Key by reference: if it changes the key, Space
// does not press the button.
void TButtonControl::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE && Shift.Empty()) {
    FSpaceDown = true;
    SetDown(true);
  }
}

void TButtonControl::KeyUp(WORD& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  // A Space pressed in another control and released here does not click. The state is reset before
  // Click, so its handlers find the button up.
  if (Key == VK_SPACE && FSpaceDown) {
    FSpaceDown = false;
    SetDown(false);
    Click();
  }
}

void TButtonControl::NativeAction(const TNativeAction& Action) {
  if (Action.Kind == naClicked)
    Click();
  else
    TWinControl::NativeAction(Action);
}

// Losing the focus cancels a held Space: its later release finds FSpaceDown false and does not
// click.
void TButtonControl::DoExit() {
  FSpaceDown = false;
  SetDown(false);
  TWinControl::DoExit();
}

}  // namespace vitrel
