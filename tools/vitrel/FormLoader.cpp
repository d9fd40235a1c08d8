#include "FormLoader.h"

#include "FormCheck.h"
#include "platform/framework/Filer.h"
#include "platform/windows/MessageQueue.h"

namespace vitrel::tool {

TComponent* ReadRoot(const TFormObject& Tree) {
  TReader reader;
  return reader.ReadRootComponent(Tree, nullptr);
}

void FreeRoot(TComponent* Root, bool Drain) {
  if (auto* form = dynamic_cast<TCustomForm*>(Root))
    form->Free();
  else
    delete Root;
  if (!Drain) return;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void CheckReadable(const std::string& Path, const PreparedForm& Form, bool Drain) {
  if (!Form.IsForm)
    throw ToolError(Path + ": the root component is a " + Form.RootClass +
                    ", not a form; only forms can be shown");
  // Read once from the tree first: its errors name places in the file, which
  // the copy handed to the form's constructor no longer has.
  try {
    FreeRoot(ReadRoot(Form.Tree), Drain);
  } catch (const EReadError& e) {
    throw ToolError(ProblemLine(Path, e.Message()) + "\n(vitrel check " + Path +
                    " lists every problem)");
  }
}

}  // namespace vitrel::tool
