// Components made from a prepared form file, and the main form made from it
// as a real application makes its forms (constructed, read, OnCreate).
#pragma once

#include <string>

#include "CommandLine.h"
#include "PreparedForm.h"
#include "platform/controls/Application.h"
#include "platform/controls/CustomForm.h"
#include "platform/controls/FormResources.h"
#include "platform/framework/FormBinary.h"

namespace vitrel::tool {

// Reads the tree into new components; the reader's EReadError passes through.
TComponent* ReadRoot(const TFormObject& Tree);
// Frees what ReadRoot made (a form through its OnDestroy), and with Drain the
// messages queued: a program that shows other windows meanwhile leaves them,
// since messages to windows that are gone are dropped when they come.
void FreeRoot(TComponent* Root, bool Drain = true);

// Raises ToolError naming Path and the reader's error with its place in the
// file when the form cannot be read, or when the root is not a form.
void CheckReadable(const std::string& Path, const PreparedForm& Form, bool Drain = true);

// The form of class T (the class PrepareForm was given) made by the
// application from the prepared tree; the first one becomes the main form.
// Raises ToolError as CheckReadable does.
template <class T>
T* CreateMainForm(const std::string& Path, const PreparedForm& Form, bool Drain = true) {
  CheckReadable(Path, Form, Drain);
  RegisterFormResource(T::ClassInfo()->Name(), WriteBinaryForm(Form.Tree));
  T* form = nullptr;
  try {
    Application->CreateForm(form);
  } catch (const Exception& e) {
    throw ToolError(Path + ": " + e.Message());
  }
  return form;
}

}  // namespace vitrel::tool
