// The classes this program can read from form files. The product libraries
// register theirs when they are linked in whole; the framework's own form and
// menu classes are registered here. Application forms are read as a
// TStandInForm: their own class and its handlers live in the application.
#pragma once

#include "platform/controls/Form.h"

namespace vitrel::tool {

class TStandInForm : public TForm {
  VITREL_CLASS(TStandInForm, TForm)

  explicit TStandInForm(TComponent* AOwner) : TForm(AOwner) {}
};

void RegisterFormClasses();

}  // namespace vitrel::tool
