// vitrel design [FORM]: the form designer.
#include <cstdio>

#include "CommandLine.h"
#include "Commands.h"
#include "designer/DesignPackages.h"
#include "designer/DesignerWindow.h"
#include "platform/controls/Application.h"
#include "platform/design/FormDesigner.h"

namespace vitrel::tool {

namespace {

constexpr const char* Help =
    "usage: vitrel design [FORM]\n"
    "\n"
    "Opens the form designer on the form file FORM (text or binary), or on a new\n"
    "form when none is given, through the Qt 6 backend. The window holds the\n"
    "component palette (a tab per page of the loaded design packages), the\n"
    "component tree, the form being designed and the object inspector; beside it\n"
    "the skin shows as the live window it becomes, made anew on every change.\n"
    "\n"
    "On the form: click selects (Shift adds), drag moves, the handles size, a\n"
    "drag on the empty form selects what it spans; a palette button and then a\n"
    "click places a component. Arrows move by a pixel, Ctrl+arrows by the grid,\n"
    "Shift+arrows size; Delete, Ctrl+X, Ctrl+C, Ctrl+V; Ctrl+Z undoes and Ctrl+Y\n"
    "redoes; Ctrl+S saves. The right button opens the component's menu (its\n"
    "editor's entries, stacking order, alignment, clipboard).\n"
    "\n"
    "Saving keeps the file's format, and writes what did not change as it was\n"
    "read. A form that cannot be read opens nothing and says why (exit status 1).\n";

int Run(const std::vector<std::string>& Args) {
  const CommandLine cl(Args, {});
  if (cl.Help()) {
    std::fputs(Help, stdout);
    return 0;
  }
  cl.ExpectPositional(0, 1);
  // Packages come before the form and the window, since the palette shows their pages.
  for (const std::string& name : LoadDesignerPackages())
    std::printf("vitrel design: loaded design package %s\n", name.c_str());
  // An empty path stands for a new form from here on.
  const std::string path = cl.Positional().empty() ? "" : cl.Positional()[0];
  if (!path.empty()) {
    // A form that cannot be read fails before a desktop is started.
    TFormDesignerOpen opened = TFormDesigner::Open(path);
    // Raised while no window exists yet, so the user gets the reason and exit status 1 instead of
    // an empty designer.
    if (!opened) throw ToolError(opened.Error);
    // This opening was only a trial; the window opens the file again for itself below.
    opened.Designer->Close();
  }
  // Has to precede CreateForm, so that the window is made for the Qt desktop. The word "FORM"
  // fills the place of the path in the error's hint when no file was given.
  SelectDesktop(path.empty() ? "FORM" : path);
  TDesignerWindow* window = nullptr;
  // CreateForm sets the pointer through its argument; window is null until then.
  Application->CreateForm(window);
  if (path.empty())
    window->NewForm();
  else if (!window->OpenFile(path))
    throw ToolError(window->LastError());
  window->Show();
  // Run keeps control until the application ends, and piped output is buffered, so without the
  // flush the package lines could stay unseen for the whole session.
  std::fflush(stdout);
  Application->Run();
  // While the desktop is still there to take its windows back.
  window->Free();
  return 0;
}

}  // namespace

const Command DesignCommand = {"design", "design a form in the form designer (Qt desktop)", Help,
                               Run};

}  // namespace vitrel::tool
