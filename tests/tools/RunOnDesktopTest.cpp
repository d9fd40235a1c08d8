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
constexpr auto kPatience = std::chrono::seconds(30);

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
  // xwininfo, not xdotool getwindowgeometry: under a window manager that
  // frames the window, xdotool adds the frame's offset once more.
  std::istringstream info(Output("xwininfo -id " + std::to_string(last)));
  Geometry g;
  g.Window = last;
  std::string line;
  while (std::getline(info, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const int v = std::atoi(line.c_str() + colon + 1);
    const std::string key = line.substr(0, colon);
    if (key == "  Absolute upper-left X") g.X = v;
    if (key == "  Absolute upper-left Y") g.Y = v;
    if (key == "  Width") g.Width = v;
    if (key == "  Height") g.Height = v;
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

// Places in the designer's window (relative to it): the form's client area
// on the design surface, the inspector's rows, the palette's buttons.
constexpr int FormX = 170 + 8, FormY = 58 + 8;
// The inspector is the window's right 280 pixels, whatever its frame leaves
// of the width asked for.
constexpr int InspectorWidth = 280, InspectorY = 82, RowHeight = 16;
constexpr int EffectRow = 18, EffectStepRow = 21;

TEST_F(RunOnDesktopTest, TheDesignerMovesEditsUndoesSavesAndPastesOnTheDemoSkin) {
  const fs::path form = dir / "demo.dfm";
  const std::string skin = ReadText(Source("examples/demo/demo.dfm"));
  WriteText(form, skin);
  Program design(dir, {VITREL_PROGRAM, "design", form.string()});
  std::optional<Geometry> w, preview;
  ASSERT_TRUE(WaitFor([&] {
    return (w = VisibleWindow("demo.dfm - Vitrel designer")).has_value();
  })) << design.Err();
  // The skin beside it as the live window it becomes.
  ASSERT_TRUE(WaitFor([&] {
    return (preview = VisibleWindow("Vitrel demo")) && preview->Width == 334;
  })) << design.Err();
  EXPECT_GE(preview->X, w->X + w->Width);
  const int fx = w->X + FormX, fy = w->Y + FormY;
  auto pause = [] { Pointer("sleep 0.6"); };  // so that two clicks stay two clicks

  // Select the play button (its handles show), drag it 10 pixels right with
  // Ctrl held (off the grid).
  const int px = fx + 42 + 13, py = fy + 74 + 13;
  Pointer("mousemove " + std::to_string(px) + " " + std::to_string(py) + " click 1");
  EXPECT_TRUE(WaitFor([&] { return PixelAt(fx + 42, fy + 74) == 0x000000; }))
      << "no handle on the play button";
  pause();
  Pointer("keydown ctrl mousedown 1 mousemove " + std::to_string(px + 5) + " " +
          std::to_string(py) + " mousemove " + std::to_string(px + 10) + " " + std::to_string(py) +
          " mouseup 1 keyup ctrl");
  EXPECT_TRUE(WaitFor([&] { return VisibleWindow("demo.dfm \\* - Vitrel designer").has_value(); }));
  pause();

  // Effect.EffectStep in the inspector: open Effect, pick the row, type 25.
  const int ix = w->X + w->Width - InspectorWidth, iy = w->Y + InspectorY;
  Pointer("mousemove " + std::to_string(ix + 3) + " " +
          std::to_string(iy + EffectRow * RowHeight + 5) + " click 1");
  pause();
  Pointer("mousemove " + std::to_string(ix + 100) + " " +
          std::to_string(iy + EffectStepRow * RowHeight + 5) + " click 1");
  // Typed as a fast typist types: the save comes while the change of the
  // value still makes the preview anew.
  Pointer("key --delay 0 2 5 Return ctrl+s");
  EXPECT_TRUE(WaitFor([&] {
    return ReadText(form).find("Effect.EffectStep = 25") != std::string::npos;
  })) << design.Err();
  // Undo once takes the step back; the move stays.
  pause();
  Pointer("key ctrl+z");
  pause();
  Pointer("key ctrl+s");
  std::string moved = skin;
  const std::string at = "  object PlayButton: TEffectButtonLayerControl\n    Left = 42\n";
  moved.replace(moved.find(at), at.size(),
                "  object PlayButton: TEffectButtonLayerControl\n    Left = 52\n");
  EXPECT_TRUE(WaitFor([&] { return ReadText(form) == moved; })) << design.Err();
  // With VITREL_SHOTS=DIR the desktop is kept there as it looks now, the
  // preview showing the button where it went.
  if (const char* dir = std::getenv("VITREL_SHOTS"))
    std::system(("import -window root " + (fs::path(dir) / "designer-desktop.png").string()).c_str());

  // A label from the palette's Standard page, placed on the form.
  Pointer("mousemove " + std::to_string(w->X + 4 + 30 + 14) + " " + std::to_string(w->Y + 26 + 16) +
          " click 1");
  pause();
  Pointer("mousemove " + std::to_string(fx + 200) + " " + std::to_string(fy + 120) + " click 1");
  pause();
  // Copy and paste the play button.
  Pointer("mousemove " + std::to_string(px + 10) + " " + std::to_string(py) + " click 1");
  pause();
  Pointer("key ctrl+c");
  Pointer("key ctrl+v");
  pause();
  Pointer("key ctrl+s");
  EXPECT_TRUE(WaitFor([&] {
    const std::string text = ReadText(form);
    size_t buttons = 0;
    for (size_t at = text.find(": TEffectButtonLayerControl"); at != std::string::npos;
         at = text.find(": TEffectButtonLayerControl", at + 1))
      ++buttons;
    return text.find("object Label1: TLabel") != std::string::npos && buttons == 4;
  })) << ReadText(form).substr(0, 0)
      << design.Err();

  // File, Exit: nothing is lost, so it ends at once.
  pause();
  Pointer("mousemove " + std::to_string(w->X + 20) + " " + std::to_string(w->Y + 12) + " click 1");
  pause();
  Pointer("key Up Return");
  EXPECT_EQ(design.Ended(), std::optional<int>(0)) << design.Err();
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
