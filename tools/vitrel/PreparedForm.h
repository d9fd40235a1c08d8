// A form file's tree made readable by this program: an application form's
// root becomes a TStandInForm (or a descendant that publishes handlers of its
// own), and event properties whose handlers only the application has are
// taken out (and listed).
#pragma once

#include <string>
#include <vector>

#include "platform/framework/FormData.h"

namespace vitrel {
class TClassInfo;
}

namespace vitrel::tool {

struct UnboundHandler {
  std::string Property;  // "Form1.PlayButton.OnClick"
  std::string Handler;   // "PlayButtonClick"
};

struct PreparedForm {
  TFormObject Tree;
  std::string RootClass;  // as the file names it
  bool IsForm = false;    // the root is read as the stand-in form class
  std::vector<UnboundHandler> Handlers;
};

// A root class that is not registered, or any form class, is taken for an
// application form and read as FormClass (TStandInForm when null). Events
// bound to a handler that FormClass publishes with the event's signature stay
// bound; every other handler name is taken out.
PreparedForm PrepareForm(TFormObject Tree, const TClassInfo* FormClass = nullptr);

// Takes the components of classes this program does not have out of the tree
// (with what they hold, and the references to them), so that the rest can be
// shown. One line for each, "FORM:LINE: Form.Badge1: Class TBadge not found".
std::vector<std::string> LeaveOutUnknownClasses(PreparedForm& Form, const std::string& Path);

}  // namespace vitrel::tool
