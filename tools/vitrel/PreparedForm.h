// A form file's tree made readable by this program: an application form's
// root becomes a TStandInForm, and event properties, whose handlers only the
// application has, are taken out (and listed).
#pragma once

#include <string>
#include <vector>

#include "platform/framework/FormData.h"

namespace vitrel::tool {

struct UnboundHandler {
  std::string Property;  // "Form1.PlayButton.OnClick"
  std::string Handler;   // "PlayButtonClick"
};

struct PreparedForm {
  TFormObject Tree;
  std::string RootClass;  // as the file names it
  bool IsForm = false;    // the root is read as a TStandInForm
  std::vector<UnboundHandler> Handlers;
};

// A root class that is not registered is taken for an application form.
PreparedForm PrepareForm(TFormObject Tree);

}  // namespace vitrel::tool
