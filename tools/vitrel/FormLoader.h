// Components made from a prepared form file, and the main form made from it
// as a real application makes its forms (constructed, read, OnCreate).
#pragma once

#include <string>

#include "PreparedForm.h"
#include "platform/controls/CustomForm.h"

namespace vitrel::tool {

// Reads the tree into new components; the reader's EReadError passes through.
TComponent* ReadRoot(const TFormObject& Tree);
// Frees what ReadRoot made (a form through its OnDestroy) with the messages
// it left queued.
void FreeRoot(TComponent* Root);

// Raises ToolError naming Path and the reader's error with its place in the
// file when the form cannot be read, or when the root is not a form.
TCustomForm* CreateMainForm(const std::string& Path, const PreparedForm& Form);

}  // namespace vitrel::tool
