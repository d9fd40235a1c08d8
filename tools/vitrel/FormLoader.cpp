/*
 * Makes live components from a prepared tree. CreateMainForm reads the tree twice: a trial read
 * with ReadRoot, undone by FreeRoot, brings out errors with their place, then a binary copy is
 * registered and Application->CreateForm builds the form that is kept. The copy must be registered
 * before that call.
 */
#include "FormLoader.h"

#include "CommandLine.h"
#include "FormCheck.h"
#include "FormClasses.h"
#include "platform/controls/Application.h"
#include "platform/controls/FormResources.h"
#include "platform/framework/Filer.h"
#include "platform/framework/FormBinary.h"
#include "platform/windows/MessageQueue.h"

namespace vitrel::tool {

TComponent* ReadRoot(const TFormObject& Tree) {
  TReader reader;
  return reader.ReadRootComponent(Tree, nullptr);
}

void FreeRoot(TComponent* Root) {
  if (auto* form = dynamic_cast<TCustomForm*>(Root))
    form->Free();
  else
    delete Root;
  // Messages still queued are taken out without being dispatched, so none reaches a later message
  // loop.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TCustomForm* CreateMainForm(const std::string& Path, const PreparedForm& Form) {
  if (!Form.IsForm)
    throw ToolError(Path + ": the root component is a " + Form.RootClass +
                    ", not a form; only forms can be shown");
  // Read once from the tree first: its errors name places in the file, which
  // the copy handed to the form's constructor no longer has.
  try {
    FreeRoot(ReadRoot(Form.Tree));
  } catch (const EReadError& e) {
    throw ToolError(ProblemLine(Path, e.Message()) + "\n(vitrel check " + Path +
                    " lists every problem)");
  }
  RegisterFormResource(TStandInForm::ClassInfo()->Name(), WriteBinaryForm(Form.Tree));
  TStandInForm* form = nullptr;
  try {
    Application->CreateForm(form);
  } catch (const Exception& e) {
    throw ToolError(Path + ": " + e.Message());
  }
  return form;
}

}  // namespace vitrel::tool
