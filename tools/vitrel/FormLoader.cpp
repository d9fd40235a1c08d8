#include "FormLoader.h"

#include <algorithm>

#include "FormCheck.h"
#include "platform/framework/Filer.h"
#include "platform/framework/ResourceLimits.h"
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

namespace {

// The window manager would cut a window larger than the largest bitmap
// down; say so instead of showing something else than the form asks for.
void CheckWindowSize(const std::string& Path, const TFormObject& Root) {
  int64_t size[2] = {0, 0};
  for (const TFormProperty& p : Root.Properties)
    for (int i = 0; i < 2; ++i)
      if (p.Name == (i == 0 ? "ClientWidth" : "ClientHeight") ||
          p.Name == (i == 0 ? "Width" : "Height"))
        size[i] = std::max(size[i], p.Value.Int);
  if (!WithinBitmapLimits(size[0], size[1]))
    throw ToolError(Path + ": the window of " + Root.Name + ": " +
                    BitmapLimitMessage(size[0], size[1]));
}

}  // namespace

void CheckReadable(const std::string& Path, const PreparedForm& Form, bool Drain) {
  if (!Form.IsForm)
    throw ToolError(Path + ": the root component is a " + Form.RootClass +
                    ", not a form; only forms can be shown");
  CheckWindowSize(Path, Form.Tree);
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
