/*
 * Turns mouse events of the demo window into calls on its Vitrel host or on the form itself.
 * Publish lists the names a form file can bind. The three mouse-up handlers act only once Clicked
 * agrees; RestoreClick has no such test.
 */
#include "DemoForm.h"

#include "controls/CustomLayerControl.h"

using namespace vitrel;

void TDemoForm::Publish(TPublisher<TDemoForm>& p) {
  p.Field("Vitrel", &TDemoForm::Vitrel)
      .Handler("CloseMouseUp", &TDemoForm::CloseMouseUp)
      .Handler("MinimizeMouseUp", &TDemoForm::MinimizeMouseUp)
      .Handler("BalloonMouseUp", &TDemoForm::BalloonMouseUp)
      .Handler("RestoreClick", &TDemoForm::RestoreClick);
}

bool TDemoForm::Clicked(TObject* Sender, TMouseButton Button) {
  // A Sender that is no layer control gives null and counts as no click.
  auto* button = dynamic_cast<TCustomLayerControl*>(Sender);
  return Button == mbLeft && button && button->MouseOverControl();
}

void TDemoForm::CloseMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int32_t, int32_t) {
  if (Clicked(Sender, Button)) Close();
}

void TDemoForm::MinimizeMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int32_t,
                                int32_t) {
  if (Clicked(Sender, Button)) Vitrel->Minimize();
}

// Playing in the background: the window goes to the notification area and
// says so in a balloon.
void TDemoForm::BalloonMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int32_t,
                               int32_t) {
  if (!Clicked(Sender, Button)) return;
  // With the icon already in place, a further click just shows the balloon again.
  if (!Vitrel->IconVisible()) Vitrel->MinimizeToTray();
  Vitrel->ShowBalloonHint(
      Caption(), "Still playing. Double-click the icon to bring the player back.", bitInfo);
}

void TDemoForm::RestoreClick(TObject*) {
  Vitrel->Normalize();
}
