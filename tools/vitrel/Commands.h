// The program's commands. Each takes the arguments after its name and returns
// the exit status; UsageError and ToolError leave it for main to report.
#pragma once

#include <string>
#include <vector>

namespace vitrel::tool {

struct Command {
  const char* Name;
  const char* Summary;
  const char* Help;  // the full text of "vitrel NAME --help"
  int (*Run)(const std::vector<std::string>& Args);
};

const std::vector<Command>& Commands();

extern const Command ConvertCommand;
extern const Command CheckCommand;
extern const Command ImagesCommand;
extern const Command RenderCommand;
extern const Command RunCommand;
extern const Command DesignCommand;

// Makes the Qt desktop the one windows show on; raises ToolError saying why
// it cannot (no Qt in this build, no display), with how to render Path
// offscreen instead.
void SelectDesktop(const std::string& Path);

}  // namespace vitrel::tool
