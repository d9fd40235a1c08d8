// Arbitrary bytes as the vitrel program's command line (arguments split at
// NUL bytes) and as the values of its --screen and --background options:
// every one is taken or refused with a UsageError, and a screen that is
// taken fits the largest bitmap.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Options.h"
#include "platform/framework/ResourceLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vitrel;
  using namespace vitrel::tool;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i)
    if (i == input.size() || input[i] == '\0') {
      args.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  try {
    const CommandLine cl(args, {{"--output", "-o", true},
                                {"--frames", "", true},
                                {"--screen", "", true},
                                {"--background", "", true},
                                {"--quiet", "-q", false}});
    cl.ExpectPositional(0, 8);
    (void)cl.Value("--output");
  } catch (const UsageError&) {
  }
  for (const std::string& value : args) {
    try {
      const TSize screen = ParseScreen(value);
      if (screen.cx < 1 || screen.cy < 1 || !WithinBitmapLimits(screen.cx, screen.cy)) std::abort();
    } catch (const UsageError&) {
    }
    try {
      ParseBackground(value);
    } catch (const UsageError&) {
    }
  }
  return 0;
}
