// The arguments of one command: options by name (with or without a value),
// the rest positional. "--name value", "--name=value" and "-o value" all work;
// "--" ends the options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vitrel::tool {

// The user asked for something the command does not take: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command could not do its job (missing file, unreadable form, unknown
// control, problems found): exit status 1.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionInfo {
  std::string Name;   // "--frames"
  std::string Short;  // "-o", or empty
  bool TakesValue = false;
};

class CommandLine {
 public:
  // Raises UsageError for an unknown option or a missing value. "--help" and
  // "-h" are always understood.
  CommandLine(const std::vector<std::string>& Args, const std::vector<OptionInfo>& Options);

  bool Help() const { return FHelp; }
  bool Has(const std::string& Name) const;
  std::optional<std::string> Value(const std::string& Name) const;
  const std::vector<std::string>& Positional() const { return FPositional; }
  // Raises UsageError unless there are between Min and Max positional arguments.
  void ExpectPositional(size_t Min, size_t Max) const;

 private:
  struct Given {
    std::string Name;
    std::string Value;
  };
  bool FHelp = false;
  std::vector<Given> FGiven;
  std::vector<std::string> FPositional;
};

}  // namespace vitrel::tool
