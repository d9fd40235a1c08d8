// "vitrel run" and the examples on a real X desktop, as a user meets them:
// the programs started as they are, the pointer moved and clicked with
// xdotool, the screen read back. Runs under scripts/desktop-session.sh (as
// scripts/test.sh runs the suite) and is skipped where no X server can be
// reached. Waits are for conditions, with a time limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vitrel::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous: reached only by a failure.
constexpr auto kPatience = std::chrono::seconds(10);

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
  const fs::path temporary = p.string() + ".new";
  std::ofstream(temporary, std::ios::binary) << text;
  fs::rename(temporary, p);
}

bool WaitFor(const std::function<bool()>& done) {
  const auto limit = Clock::now() + kPatience;
  while (!done()) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

struct Geometry {
  long Window = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// The visible window of that exact title, the newest when there are several.
std::optional<Geometry> VisibleWindow(const std::string& title) {
  std::istringstream ids(Output("xdotool search --onlyvisible --name '^" + title + "$'"));
  long id = 0, last = 0;
  while (ids >> id) last = id;
  if (!last) return std::nullopt;
  std::istringstream shell(Output("xdotool getwindowgeometry --shell " + std::to_string(last)));
  Geometry g;
  g.Window = last;
  std::string line;
  while (std::getline(shell, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const int v = std::atoi(line.c_str() + eq + 1);
    const std::string key = line.substr(0, eq);
    if (key == "X") g.X = v;
    if (key == "Y") g.Y = v;
    if (key == "WIDTH") g.Width = v;
    if (key == "HEIGHT") g.Height = v;
  }
  return g;
}

// 0xRRGGBB of one pixel of the screen, as the X server shows it; -1 when it
// cannot be read.
long PixelAt(int x, int y) {
  const std::string rgb = Output("import -window root -crop 1x1+" + std::to_string(x) + "+" +
                                 std::to_string(y) + " -depth 8 rgb:-");
  if (rgb.size() != 3) return -1;
  return long(uint8_t(rgb[0])) << 16 | long(uint8_t(rgb[1])) << 8 | uint8_t(rgb[2]);
}

// The pixel once it has stayed the same for three reads in a row.
long SettledPixelAt(int x, int y) {
  long last = PixelAt(x, y);
  int same = 0;
  const auto limit = Clock::now() + kPatience;
  while (same < 2 && Clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long now = PixelAt(x, y);
    same = now == last ? same + 1 : 0;
    last = now;
  }
  return last;
}

void Pointer(const std::string& args) {
  ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

// A program started in its own folder with its output in files there.
class Program {
 public:
  Program(const fs::path& Dir, std::vector<std::string> Args, std::vector<std::string> Env = {})
      : FDir(Dir) {
    FPid = fork();
    if (FPid == 0) {
      if (chdir(Dir.c_str()) != 0) _exit(127);
      if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(127);
      // The suite's own choice of the headless desktop is not the program's.
      unsetenv("VITREL_WIDGETSET");
      for (std::string& e : Env) putenv(e.data());
      std::vector<char*> argv;
      for (std::string& a : Args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Program() {
    if (FPid > 0 && !FStatus) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
  }

  std::string Out() const { return ReadText(FDir / "out.txt"); }
  std::string Err() const { return ReadText(FDir / "err.txt"); }
  bool Says(const std::string& part) const { return Out().find(part) != std::string::npos; }
  bool Complains(const std::string& part) const { return Err().find(part) != std::string::npos; }
  // The exit status once the program ended by itself (-1: by a signal), or
  // nothing when it still runs after the patience of the suite.
  std::optional<int> Ended() {
    WaitFor([this] {
      int status = 0;
      if (waitpid(FPid, &status, WNOHANG) != FPid) return false;
      FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    });
    return FStatus;
  }
  void Stop() {
    kill(FPid, SIGTERM);
    Ended();
  }

 private:
  fs::path FDir;
  pid_t FPid = -1;
  std::optional<int> FStatus;
};

std::string Source(const std::string& relative) {
  const char* root = std::getenv("VITREL_SOURCE_DIR");
  return (fs::path(root ? root : ".") / relative).string();
}

class RunOnDesktopTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
#ifndef VITREL_HAVE_QT
    GTEST_SKIP() << "Desktop suite skipped: built without the Qt 6 desktop backend";
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || Output("xdotool getdisplaygeometry").empty())
      GTEST_SKIP() << "Desktop suite skipped: no X server can be reached (DISPLAY="
                   << (display ? display : "unset") << "); run it under scripts/desktop-session.sh";
    dir = fs::temp_directory_path() / ("vitrel-desktop-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Away from where the windows come.
    Pointer("mousemove 5 900");
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Onto a point of a layered window and then a click, once what is there
  // shows the hover (the skin's buttons fade to their over picture).
  void ClickOnButton(int x, int y) {
    // The window's own first transitions must be over, or a change still
    // under way would pass for the hover on a slow machine.
    const long before = SettledPixelAt(x, y - 8);
    Pointer("mousemove " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_TRUE(WaitFor([&] { return PixelAt(x, y - 8) != before; }))
        << "the button at " << x << ", " << y << " never showed the hover";
    Pointer("click 1");
  }
};

// Points of the demo skin (demo.dfm), relative to its window.
constexpr int MinimiseX = 263, CloseX = 291, ButtonsY = 39, NoteX = 126, NoteY = 88;

TEST_F(RunOnDesktopTest, TheDemoSkinsButtonsWorkAndAWatchedFileIsReadAgain) {
  const fs::path form = dir / "demo.dfm";
  const std::string skin = ReadText(Source("examples/demo/demo.dfm"));
  ASSERT_FALSE(skin.empty());
  WriteText(form, skin);
  Program run(dir, {VITREL_PROGRAM, "run", "--watch", form.string()});
  std::optional<Geometry> w;
  ASSERT_TRUE(WaitFor([&] { return (w = VisibleWindow("Vitrel demo")) && w->Width == 334; }))
      << run.Err();
  const int x = w->X, y = w->Y;

  // Minimise: the window becomes the note's disc.
  ClickOnButton(x + MinimiseX, y + ButtonsY);
  EXPECT_TRUE(WaitFor([&] { return (w = VisibleWindow("Vitrel demo")) && w->Width == 32; }))
      << run.Out() << run.Err();
  EXPECT_TRUE(WaitFor([&] { return run.Says("vitrel run: minimised; double-click it"); }))
      << run.Out();

  // Edited on disk: read again, as designed and where the window was.
  std::string edited = skin;
  edited.replace(edited.find("'Vitrel Player'"), 15, "'Watched Player'");
  WriteText(form, edited);
  EXPECT_TRUE(WaitFor([&] { return run.Says("read again"); })) << run.Out() << run.Err();
  EXPECT_TRUE(WaitFor([&] {
    return (w = VisibleWindow("Vitrel demo")) && w->Width == 334 && w->X == x && w->Y == y;
  })) << (w ? std::to_string(w->X) + ", " + std::to_string(w->Y) : "no window");

  // A fault: the reader's complaint with its line, and the window stays.
  std::string faulty = edited;
  const size_t at = faulty.find("  object CloseButton");
  faulty.insert(faulty.find('\n', at) + 1, "    Shine = 1\n");
  WriteText(form, faulty);
  EXPECT_TRUE(WaitFor([&] { return run.Complains("CloseButton.Shine: Property Shine"); }))
      << run.Err();
  const size_t line = std::count(faulty.begin(), faulty.begin() + faulty.find("Shine"), '\n') + 1;
  EXPECT_TRUE(run.Complains(form.string() + ":" + std::to_string(line) + ":")) << run.Err();
  w = VisibleWindow("Vitrel demo");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Width, 334);

  // Close: the run ends, with status 0.
  ClickOnButton(x + CloseX, y + ButtonsY);
  EXPECT_EQ(run.Ended(), std::optional<int>(0)) << run.Err();
}

TEST_F(RunOnDesktopTest, TheDemoApplicationShowsItsWindowAndItsButtonsWork) {
  Program demo(dir, {DEMO_PLAYER_PROGRAM});
  std::optional<Geometry> w;
  ASSERT_TRUE(WaitFor([&] { return (w = VisibleWindow("Vitrel demo")) && w->Width == 334; }))
      << demo.Err();
  const int x = w->X, y = w->Y;
  ClickOnButton(x + MinimiseX, y + ButtonsY);
  EXPECT_TRUE(WaitFor([&] { return (w = VisibleWindow("Vitrel demo")) && w->Width == 32; }));
  demo.Stop();
}

TEST_F(RunOnDesktopTest, TheDemoApplicationPlaysOnInTheNotificationArea) {
  Program demo(dir, {DEMO_PLAYER_PROGRAM});
  std::optional<Geometry> w;
  ASSERT_TRUE(WaitFor([&] { return (w = VisibleWindow("Vitrel demo")) && w->Width == 334; }))
      << demo.Err();
  ClickOnButton(w->X + NoteX, w->Y + NoteY);
  EXPECT_TRUE(WaitFor([&] { return !VisibleWindow("Vitrel demo"); }));
  demo.Stop();
}

TEST_F(RunOnDesktopTest, HelloFormShowsItsWindowAndCountsAClick) {
  Program hello(dir, {HELLO_FORM_PROGRAM});
  std::optional<Geometry> w;
  ASSERT_TRUE(WaitFor([&] {
    return (w = VisibleWindow("Hello, Vitrel \\(created\\)")).has_value();
  })) << hello.Err();
  EXPECT_EQ(w->Width, 320);
  // The badge, 240 x 100 at (40, 50), turns sea green when clicked.
  Pointer("mousemove " + std::to_string(w->X + 160) + " " + std::to_string(w->Y + 100));
  Pointer("click 1");
  EXPECT_TRUE(WaitFor([&] { return PixelAt(w->X + 43, w->Y + 53) == 0x2E8B57; }))
      << std::hex << PixelAt(w->X + 43, w->Y + 53);
  hello.Stop();
}

}  // namespace
}  // namespace vitrel::testing
