// vitrel run FORM: the form as a live window on the desktop.
#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "Commands.h"
#include "FormFile.h"
#include "FormLoader.h"
#include "PreparedForm.h"
#include "platform/controls/Application.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::tool {

namespace {

// Opens a form in a real window and blocks until the application loop returns. Run turns the file
// into a PreparedForm, SelectDesktop switches to the "qt" widgetset, and the main form is created
// before the loop starts. A missing or failing backend becomes a ToolError that ends with the
// offscreen command from RenderHint.
constexpr const char* Help =
    "usage: vitrel run FORM\n"
    "\n"
    "Shows the form file FORM (text or binary) as a live window on the desktop,\n"
    "through the Qt 6 backend, until the window is closed. The application's own\n"
    "form class and event handlers are not needed: no handler runs.\n"
    "\n"
    "Without a display (no DISPLAY or WAYLAND_DISPLAY, or a build without Qt 6)\n"
    "it says so and exits with status 1; \"vitrel render\" shows the same form\n"
    "offscreen.\n";

std::string RenderHint(const std::string& Path) {
  return "\nRender it offscreen instead:\n  vitrel render " + Path + " -o out.png";
}

void SelectDesktop(const std::string& Path) {
  bool built = false;
  for (const std::string& name : RegisteredWidgetsets()) built = built || name == "qt";
  if (!built)
    throw ToolError(
        "this vitrel was built without the Qt 6 desktop backend, so it cannot show "
        "live windows." +
        RenderHint(Path));
  try {
    SelectWidgetset("qt");
  } catch (const Exception& e) {
    // Tests presence, not content: a variable set to an empty string still counts as a display.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    throw ToolError(std::string(display ? "the desktop cannot be reached: " + e.Message()
                                        : "there is no display to show the window on") +
                    "." + RenderHint(Path));
  }
}

int Run(const std::vector<std::string>& Args) {
  const CommandLine cl(Args, {});
  if (cl.Help()) {
    std::fputs(Help, stdout);
    return 0;
  }
  cl.ExpectPositional(1, 1);
  const std::string& path = cl.Positional()[0];
  // Comes before the backend is chosen, so an unreadable form file is reported even on a machine
  // with no display.
  const PreparedForm prepared = PrepareForm(ReadFormFile(path).Root);
  SelectDesktop(path);
  CreateMainForm(path, prepared);
  std::printf("%s: showing the window; close it to end\n", path.c_str());
  // The loop blocks next; with stdout sent to a pipe or file, the line could otherwise sit in the
  // buffer until the window closes.
  std::fflush(stdout);
  Application->Run();
  return 0;
}

}  // namespace

const Command RunCommand = {"run", "show a form as a live window (Qt desktop)", Help, Run};

}  // namespace vitrel::tool
