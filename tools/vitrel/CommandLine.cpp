/*
 * Sorts a command's arguments in one pass into options, positional arguments and the request for
 * help. Options are looked up in the command's own list and kept under their main name, so Has and
 * Value need no knowledge of short forms. Whatever does not fit is thrown as UsageError.
 */
#include "CommandLine.h"

namespace vitrel::tool {

CommandLine::CommandLine(const std::vector<std::string>& Args,
                         const std::vector<OptionInfo>& Options) {
  bool optionsEnded = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    // A lone "-" and an empty argument are positional too, as is everything after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      FPositional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      FHelp = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only long options are split, at the first "=": "--name=a=b" has the value "a=b", and
    // "--name=" an empty one.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const OptionInfo* option = nullptr;
    for (const OptionInfo& s : Options)
      if (s.Name == name || (!s.Short.empty() && s.Short == name)) option = &s;
    if (!option) throw UsageError("unknown option " + name);
    if (!option->TakesValue) {
      if (inlineValue) throw UsageError(option->Name + " takes no value");
      FGiven.push_back({option->Name, {}});
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= Args.size()) throw UsageError(option->Name + " needs a value");
      // The next argument is the value whatever it looks like, and the index moves on so that it
      // is not read again.
      inlineValue = Args[++i];
    }
    FGiven.push_back({option->Name, *inlineValue});
  }
}

bool CommandLine::Has(const std::string& Name) const {
  for (const Given& g : FGiven)
    if (g.Name == Name) return true;
  return false;
}

std::optional<std::string> CommandLine::Value(const std::string& Name) const {
  // An option given more than once has its last value.
  std::optional<std::string> last;
  for (const Given& g : FGiven)
    if (g.Name == Name) last = g.Value;
  return last;
}

void CommandLine::ExpectPositional(size_t Min, size_t Max) const {
  if (FPositional.size() < Min) throw UsageError("missing arguments");
  // With Max 1 and the arguments a.dfm b.dfm, index 1 is b.dfm, the first one too many.
  if (FPositional.size() > Max) throw UsageError("unexpected argument " + FPositional[Max]);
}

}  // namespace vitrel::tool
