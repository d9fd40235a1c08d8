/*
 * Implements a push button that also answers Enter and Escape as dialog keys. FActive says whether
 * Enter would click it now; UpdateActive works it out when the default flag or the focus changes,
 * and key handling, painting and the native state all read it. Click hands the modal result to the
 * form before the inherited click runs.
 */
#include "platform/controls/Button.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/NativeControls.h"

namespace vitrel {

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  // csDoubleClicks is left out, so TButtonControl::WndProc turns the second press of a double
  // click into an ordinary one.
  SetControlStyle(TControlStyle{csSetCaption, csClickEvents, csCaptureMouse});
  SetColor(clBtnFace);
  SetBounds(0, 0, 75, 25);
}

void TButton::Publish(TPublisher<TButton>& p) {
  PublishAction(p);
  PublishLayout(p);
  p.Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
  PublishCaption(p);
  p.Bool("Default", &TButton::Default, &TButton::SetDefault, false);
  PublishEnabled(p);
  PublishFont(p);
  p.Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0).Type("TModalResult");
  PublishPopupMenu(p);
  PublishTabs(p, true);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishKeyEvents(p);
  PublishMouseEvents(p);
}

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  // The current focus matters here: a button made default while another button has the focus stays
  // inactive. Without a form the flag alone decides.
  TCustomForm* form = GetParentForm(this);
  UpdateActive(form ? form->ActiveControl() : nullptr);
}

void TButton::UpdateActive(const TWinControl* Focused) {
  // A focused button takes Enter for itself; otherwise the default button has it. With the focus
  // in an edit field a default OK button is active; when it moves to another button, that one
  // becomes active and OK does not. A null Focused fails the cast and falls back to FDefault.
  const bool active = dynamic_cast<const TButton*>(Focused) ? Focused == this : FDefault;
  if (active == FActive) return;
  FActive = active;
  Invalidate();
}

void TButton::Click() {
  // The form hears of the result first, so that a handler can change it.
  if (TCustomForm* form = GetParentForm(this); form && FModalResult != mrNone)
    form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

// Result becomes 1 only after a click; a key that is not for this button, or comes with a modifier
// held, leaves the message as it was.
void TButton::CMDialogKey(TMessage& Message) {
  const WORD key = static_cast<WORD>(Message.WParam);
  const bool mine = (key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel);
  if (!mine || !KeyDataToShiftState(Message.LParam).Empty() || !CanFocus()) return;
  Click();
  Message.Result = 1;
}

// LParam carries the focused control as a pointer.
void TButton::CMFocusChanged(TMessage& Message) {
  UpdateActive(reinterpret_cast<const TWinControl*>(Message.LParam));
}

void TButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_DIALOGKEY:
      CMDialogKey(Message);
      break;
    case CM_FOCUSCHANGED:
      CMFocusChanged(Message);
      break;
    default:
      TButtonControl::Dispatch(Message);
      break;
  }
}

void TButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTON);
  Params.Style |= BS_PUSHBUTTON;
}

void TButton::NativeState(TNativeControlState& State) {
  TButtonControl::NativeState(State);
  State.Default = FActive;
}

void TButton::PaintWindow(TCanvas* Canvas) {
  TButtonLook look;
  look.Pressed = Down();
  look.Default = FActive;
  look.Focused = Focused();
  look.Enabled = Enabled();
  // The face must be drawn before the caption, as it would cover it, and it also yields the
  // rectangle the text is centred in.
  const TRect text = TControlLook::Button(Canvas, ClientRect(), look);
  Canvas->SetFont(Font());
  TControlLook::Text(Canvas, text, Caption(), taCenter, Enabled(), Font()->Color());
}

}  // namespace vitrel
