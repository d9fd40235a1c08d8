// vitrel: form files of skinned windows from the command line: convert,
// check, list and edit their images, render them offscreen, run them live.
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "FormClasses.h"
#include "Printable.h"
#include "platform/framework/Exceptions.h"
#include "platform/windows/WidgetsetBinding.h"

using namespace vitrel::tool;

namespace {

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: vitrel COMMAND [ARGUMENTS]\n"
               "\n"
               "Commands:\n");
  // Names are padded to eight characters; a longer one would push its summary out of the column.
  for (const Command& c : Commands()) std::fprintf(out, "  %-8s %s\n", c.Name, c.Summary);
  std::fprintf(out,
               "\n"
               "\"vitrel COMMAND --help\" (or \"vitrel help COMMAND\") describes one.\n"
               "Exit status: 0 done, 1 the command failed, 2 wrong arguments.\n");
}

// Matches the whole name, case included, and returns null for an unknown one. The pointer leads
// into the static list of Commands(), so it stays valid while main uses it.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : Commands())
    if (name == c.Name) return &c;
  return nullptr;
}

// The commands that work on files only. They run on the headless desktop
// whatever display there is: starting Qt would print its warnings, need a
// display, and could fail where none can be reached.
bool Offline(const Command& command) {
  // Compares names, not addresses: Commands() holds copies of these objects, so a pointer from
  // FindCommand never equals one of these.
  for (const Command* c : {&RenderCommand, &CheckCommand, &ConvertCommand, &ImagesCommand})
    if (std::string(c->Name) == command.Name) return true;
  return false;
}

}  // namespace

namespace vitrel::tool {

const std::vector<Command>& Commands() {
  // Filled on the first call, which main makes after the globals it copies are set up. The order
  // here is the order in the usage text.
  static const std::vector<Command> commands = {RenderCommand,  RunCommand,    CheckCommand,
                                                ConvertCommand, ImagesCommand, DesignCommand};
  return commands;
}

}  // namespace vitrel::tool

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(stderr);
    return 2;
  }
  // Only a bare "help" ends here, so the rewrite below can count on args[1].
  if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
    PrintUsage(stdout);
    return 0;
  }
  // "help check" becomes "check --help", and the command describes itself; words after the second
  // are dropped.
  if (args[0] == "help") args = {args[1], "--help"};
  const Command* command = FindCommand(args[0]);
  if (!command) {
    std::fprintf(stderr, "vitrel: unknown command \"%s\"\n\n", args[0].c_str());
    PrintUsage(stderr);
    return 2;
  }
  // The command's Run gets just what follows its name.
  args.erase(args.begin());
  // The first matching handler wins, so the two standard memory errors must stay ahead of
  // std::exception, their base.
  try {
    RegisterFormClasses();
    // Has to come before Run, which does the command's work.
    if (Offline(*command)) vitrel::SelectWidgetset("headless");
    return command->Run(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "vitrel %s: %s\nTry \"vitrel %s --help\".\n", command->Name,
                 PrintableLines(e.what()).c_str(), command->Name);
    return 2;
  } catch (const ToolError& e) {
    std::fprintf(stderr, "vitrel %s: %s\n", command->Name, PrintableLines(e.what()).c_str());
    return 1;
  } catch (const vitrel::Exception& e) {
    std::fprintf(stderr, "vitrel %s: %s\n", command->Name, PrintableLines(e.Message()).c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vitrel %s: out of memory\n", command->Name);
    return 1;
  } catch (const std::length_error&) {
    // Strings and vectors throw this for a size above their max_size(), before trying to allocate,
    // so it is reported as a lack of memory.
    std::fprintf(stderr, "vitrel %s: out of memory (a size beyond what this machine can hold)\n",
                 command->Name);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vitrel %s: %s\n", command->Name, PrintableLines(e.what()).c_str());
    return 1;
  }
}
