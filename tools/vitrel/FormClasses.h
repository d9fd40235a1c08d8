// The classes this program can read from form files: the framework's form
// and menus, the host, the image list and every layer control. Application
// forms are read as a TStandInForm: their own class and its handlers live in
// the application.
#pragma once

#include "platform/controls/Form.h"

namespace vitrel::tool {

class TStandInForm : public TForm {
  VITREL_CLASS(TStandInForm, TForm)

  explicit TStandInForm(TComponent* AOwner) : TForm(AOwner) {}
};

void RegisterFormClasses();

}  // namespace vitrel::tool
