// vitrel check FORM: every problem of a form file, with its place.
#include <cstdio>

#include "CommandLine.h"
#include "Commands.h"
#include "FormCheck.h"
#include "FormFile.h"
#include "Printable.h"

namespace vitrel::tool {

namespace {

// The name repeats in the other command files without a clash because the unnamed namespace keeps
// it local.
constexpr const char* Help =
    "usage: vitrel check FORM [--quiet]\n"
    "\n"
    "Reads the form file FORM (text or binary) with every class of the library\n"
    "and reports each problem on a line of its own, with its place in the file\n"
    "(\"FORM:LINE:\" for text, \"FORM: offset N:\" for binary) and the component and\n"
    "property it concerns: unknown classes and properties, values of the wrong\n"
    "kind or out of range, references to components that do not exist, stored\n"
    "pictures that cannot be decoded. Notes list what the application provides:\n"
    "the form's own class and the event handlers the file names (and which of\n"
    "them \"vitrel run\" previews, see \"vitrel run --help\").\n"
    "\n"
    "Exit status 0 when there is no problem, 1 when there is any.\n"
    "\n"
    "  --quiet   print problems only, no notes and no summary\n";

int Run(const std::vector<std::string>& Args) {
  const CommandLine cl(Args, {{"--quiet", "-q", false}});
  // Answered before the arguments are counted, so "vitrel check --help" works without a FORM.
  if (cl.Help()) {
    std::fputs(Help, stdout);
    return 0;
  }
  cl.ExpectPositional(1, 1);
  const FormFile file = ReadFormFile(cl.Positional()[0]);
  const CheckResult result = CheckForm(file);
  const bool quiet = cl.Has("--quiet");
  const std::string path = Printable(file.Path);
  if (!quiet)
    for (const std::string& note : result.Notes)
      std::printf("%s: note: %s\n", path.c_str(), Printable(note).c_str());
  // CheckForm has already put the path and place at the head of each problem, so unlike the notes
  // they are printed without a prefix here.
  for (const std::string& problem : result.Problems)
    std::printf("%s\n", Printable(problem).c_str());
  // Shown even with --quiet: CheckForm stopped early, at a part it could not take out or at its
  // limit, so the list may be short. At least one problem has been printed by then.
  if (!result.Complete)
    std::printf("%s: further problems may be hidden behind the last one\n", path.c_str());
  // The component count appears only for a form without problems, as CheckForm counts what is left
  // after taking bad parts out.
  if (!quiet) {
    if (result.Problems.empty())
      std::printf("%s: %s form, %d components, no problems\n", path.c_str(),
                  FormatName(file.Format), result.Components);
    else
      std::printf("%s: %zu problem%s\n", path.c_str(), result.Problems.size(),
                  result.Problems.size() == 1 ? "" : "s");
  }
  // Notes never change the status, and neither does --quiet.
  return result.Problems.empty() ? 0 : 1;
}

}  // namespace

const Command CheckCommand = {"check", "report every problem of a form file with its place", Help,
                              Run};

}  // namespace vitrel::tool
