/*
 * Handles assignment by double dispatch: Assign asks the source to copy itself, and the default
 * AssignTo calls the target's AssignError, so the message names both classes.
 */
#include "platform/framework/Persistent.h"

namespace vitrel {

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  Dest->AssignError(this);
}

void TPersistent::DefineProperties(TFiler*) {}

void TPersistent::AssignError(const TPersistent* Source) const {
  const std::string source = Source ? Source->ClassName() : std::string("nil");
  throw EConvertError(Format("Cannot assign a %s to a %s", source.c_str(), ClassName().c_str()));
}

std::string TPersistent::GetNamePath() const {
  std::string result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    const std::string path = owner->GetNamePath();
    // An owner path of "Form1" gives "Form1.TFont"; an empty one adds no dot.
    if (!path.empty()) result = path + "." + result;
  }
  return result;
}

}  // namespace vitrel
