// Every problem of a form file as this program's classes read it. The reader
// stops at the first error; the check takes the failing element out of the
// tree and reads again, until the rest reads cleanly.
#pragma once

#include <string>
#include <vector>

#include "FormFile.h"

namespace vitrel::tool {

struct CheckResult {
  std::vector<std::string> Problems;  // "file:12: Form1.Play.Foo: Property Foo does not exist"
  std::vector<std::string> Notes;     // what the application provides
  bool Complete = true;               // false when a problem could not be taken out to look further
  int Components = 0;                 // read once the problems were taken out
};

CheckResult CheckForm(const FormFile& File);

// One reader error as "file:line: context: reason" (or "file: offset N: ...").
std::string ProblemLine(const std::string& Path, const std::string& ReaderMessage);

}  // namespace vitrel::tool
