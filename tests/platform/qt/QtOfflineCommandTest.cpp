// The vitrel program's commands that work on files only (check, convert,
// images, render) never start Qt, whatever display there is: no Qt warning,
// and no display needed. Qt's plugin tracing (QT_DEBUG_PLUGINS) shows on
// standard error whenever Qt starts. "vitrel run", which needs the desktop,
// names the reason when none can be reached.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vitrel {
namespace {

struct Result {
  int Status = -1;
  std::string Output;  // standard output and error together
};

// Runs the program in the shell with the environment given before it.
Result RunTool(const std::string& environment, const std::string& arguments) {
  const std::string command =
      "cd '" + std::filesystem::temp_directory_path().string() +
      "' && env -u VITREL_WIDGETSET -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
      " '" VITREL_TOOL "' " + arguments + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
  const int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Demo() {
  const char* root = std::getenv("VITREL_SOURCE_DIR");
  return (std::filesystem::path(root ? root : ".") / "examples/demo/demo.dfm").string();
}

TEST(QtOfflineCommandTest, FileCommandsNeitherStartQtNorNeedADisplay) {
  const std::string out =
      (std::filesystem::temp_directory_path() / ("vitrel-offline-" + std::to_string(getpid())))
          .string();
  struct Command {
    std::string Arguments, Says;  // what its output says
  };
  const Command commands[] = {
      {"check '" + Demo() + "'", Demo() + ": text form"},
      {"convert '" + Demo() + "' '" + out + ".bin'", Demo() + " (text) -> "},
      {"images '" + Demo() + "' list", "Images: "},
      {"render '" + Demo() + "' -o '" + out + ".png'", out + ".png ("},
  };
  const char* session = std::getenv("DISPLAY");
  struct Display {
    std::string Environment, Name;
  };
  std::vector<Display> displays = {{"-u DISPLAY", "no DISPLAY"},
                                   {"DISPLAY=:987", "a display no server answers on"}};
  if (session) displays.push_back({std::string("DISPLAY=") + session, "the session's display"});
  for (const Display& display : displays)
    for (const Command& command : commands) {
      SCOPED_TRACE(display.Name + ": vitrel " + command.Arguments);
      const Result r = RunTool(display.Environment + " QT_DEBUG_PLUGINS=1", command.Arguments);
      EXPECT_EQ(r.Status, 0);
      EXPECT_NE(r.Output.find(command.Says), std::string::npos) << r.Output;
      EXPECT_EQ(r.Output.find("qt."), std::string::npos) << "Qt started:\n" << r.Output;
    }
  std::filesystem::remove(out + ".bin");
  std::filesystem::remove(out + ".png");
}

TEST(QtOfflineCommandTest, RunNamesWhyTheDesktopCannotBeReached) {
  const struct {
    const char* Environment;
    const char* Reason;
  } cases[] = {
      {"-u DISPLAY", "there is no display to show the window on"},
      {"DISPLAY=:987", "the X server of DISPLAY=:987 cannot be reached"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Environment);
    const Result r = RunTool(c.Environment, "run '" + Demo() + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Output.find(c.Reason), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("vitrel render"), std::string::npos) << r.Output;
  }
}

}  // namespace
}  // namespace vitrel
