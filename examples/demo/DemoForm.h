// The demo's form class, as an application declares its form: the component
// it uses by name and the handlers its form file (demo.dfm) binds. The close
// and minimise buttons act on the release of the left button over them; the
// minimised picture comes back with a double click, the notification-area
// icon too.
#pragma once

#include <cstdint>

#include "host/Vitrel.h"
#include "platform/controls/Form.h"
#include "platform/framework/PropInfo.h"

class TDemoForm : public vitrel::TForm {
  VITREL_CLASS(TDemoForm, vitrel::TForm)

  explicit TDemoForm(vitrel::TComponent* AOwner) : vitrel::TForm(AOwner) {}

  vitrel::TVitrel* Vitrel = nullptr;

  static void Publish(vitrel::TPublisher<TDemoForm>& p);

  void CloseMouseUp(vitrel::TObject* Sender, vitrel::TMouseButton Button, vitrel::TShiftState Shift,
                    int32_t X, int32_t Y);
  void MinimizeMouseUp(vitrel::TObject* Sender, vitrel::TMouseButton Button,
                       vitrel::TShiftState Shift, int32_t X, int32_t Y);
  void BalloonMouseUp(vitrel::TObject* Sender, vitrel::TMouseButton Button,
                      vitrel::TShiftState Shift, int32_t X, int32_t Y);
  void RestoreClick(vitrel::TObject* Sender);

 private:
  // A button's OnMouseUp is a click when the left button comes up over it.
  static bool Clicked(vitrel::TObject* Sender, vitrel::TMouseButton Button);
};
