// TForm: the form class applications derive theirs from. It publishes the
// form's properties and events under their classic names and defaults.
#pragma once

#include "platform/controls/CustomForm.h"

namespace vitrel {

class TForm : public TCustomForm {
  VITREL_CLASS(TForm, TCustomForm)

  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  static void Publish(TPublisher<TForm>& p);
};

}  // namespace vitrel
