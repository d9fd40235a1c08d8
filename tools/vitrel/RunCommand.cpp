// vitrel run FORM: the form as a live window on the desktop.
#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "Commands.h"
#include "FormFile.h"
#include "LiveForm.h"
#include "PreparedForm.h"
#include "PreviewForm.h"
#include "platform/controls/Application.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::tool {

namespace {

// The list of actions goes between this and HelpTail; Help builds it from PreviewActions, so a new
// action shows up without a change to the text.
constexpr const char* HelpHead =
    "usage: vitrel run FORM [--watch]\n"
    "\n"
    "Shows the form file FORM (text or binary) as a live window on the desktop,\n"
    "through the Qt 6 backend, until the window is closed. The application's own\n"
    "form class is not needed: components of classes this program does not have\n"
    "are left out, each named on standard error with its line.\n"
    "\n"
    "  -w, --watch   read FORM again whenever it changes on disk and show the new\n"
    "                form where the window is; a form that fails to read leaves\n"
    "                the last good one on screen and says why, with its line\n"
    "\n"
    "Preview actions. The application's handlers do not run, but an event bound to\n"
    "one of these handler names does what it says, so the skin can be tried whole.\n"
    "NAMEClick suits events with a sender (OnClick, OnDblClick, the host's OnClick\n"
    "and OnDblClick, which are what a minimised window's clicks reach); NAMEMouseUp\n"
    "suits the buttons' OnMouseUp and acts on a left-button release over the\n"
    "button:\n"
    "\n";

constexpr const char* HelpTail =
    "\n"
    "Other handler names are not bound. Without a display (no DISPLAY or\n"
    "WAYLAND_DISPLAY, or a build without Qt 6) it says so and exits with status 1;\n"
    "\"vitrel render\" shows the same form offscreen.\n";

// Words to lines of at most 80 columns, each after Indent spaces.
std::string Wrapped(const std::string& Text, size_t Indent) {
  std::string out, line;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find(' ', start);
    if (end == std::string::npos) end = Text.size();
    const std::string word = Text.substr(start, end - start);
    // The 1 is the space before the word. With an indent of 6 and 70 characters in the line, a
    // word of 3 makes 80 and stays, while a word of 4 makes 81 and starts a new line. A word too
    // long for the width gets a line to itself, since an empty line is not broken.
    if (!line.empty() && Indent + line.size() + 1 + word.size() > 80) {
      out += std::string(Indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // After the last word this is one past the end of the text, which stops the loop.
    start = end + 1;
  }
  if (!line.empty()) out += std::string(Indent, ' ') + line + "\n";
  return out;
}

const std::string& Help() {
  // RunCommand calls this while statics are initialised and keeps the pointer, so the string has
  // to be built on first use and live until the program ends.
  static const std::string text = [] {
    std::string t = HelpHead;
    for (const PreviewActionInfo& a : PreviewActions())
      t += std::string("  ") + a.Name + "Click, " + a.Name + "MouseUp\n" + Wrapped(a.Does, 6);
    return t + HelpTail;
  }();
  return text;
}

void Say(std::FILE* To, const std::string& Line) {
  std::fprintf(To, "vitrel run: %s\n", Line.c_str());
  // Flushed line by line, so that a reader behind a pipe sees each message when it happens.
  std::fflush(To);
}

int Run(const std::vector<std::string>& Args) {
  const CommandLine cl(Args, {{"--watch", "-w", false}});
  if (cl.Help()) {
    std::fputs(Help().c_str(), stdout);
    return 0;
  }
  cl.ExpectPositional(1, 1);
  const std::string& path = cl.Positional()[0];
  // A file that cannot be read fails before a desktop is started.
  ReadFormFile(path);
  // The backend has to be chosen before the live form makes its window.
  SelectDesktop(path);
  LiveForm live(
      path, [](const std::string& line) { Say(stdout, line); },
      [](const std::string& line) { Say(stderr, line); });
  live.Open();
  const bool watch = cl.Has("--watch");
  if (watch) live.Watch();
  std::printf("%s: showing the window%s; close it to end\n", path.c_str(),
              watch ? ", reading it again when it changes" : "");
  // The message loop below runs until the window is closed; without the flush, piped output would
  // sit in the buffer meanwhile.
  std::fflush(stdout);
  Application->Run();
  return 0;
}

}  // namespace

namespace {

std::string RenderHint(const std::string& Path) {
  return "\nRender it offscreen instead:\n  vitrel render " + Path + " -o out.png";
}

}  // namespace

// Three failures get messages of their own: no Qt backend in this build, no display, and a display
// that cannot be reached. Each is raised as a ToolError that points to vitrel render.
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
    // The variables are read only after Qt has failed and only choose the wording, so a desktop
    // that starts without them is not refused.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    throw ToolError(std::string(display ? "the desktop cannot be reached: " + e.Message()
                                        : "there is no display to show the window on") +
                    "." + RenderHint(Path));
  }
}

const Command RunCommand = {"run", "show a form as a live window (Qt desktop)", Help().c_str(),
                            Run};

}  // namespace vitrel::tool
