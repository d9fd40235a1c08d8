// Programs on the Qt desktop closed as a user closes them: a close request
// from the desktop, and Alt+F4 under a window manager (openbox), composited
// or not. Each run is a program of its own (a child process showing the demo
// application's form through Application->Run), which must end with exit
// status 0 after one close request: the exit handlers free the forms, and that
// must not touch a backend that is gone.
//
// The composited runs use the session's display (scripts/desktop-session.sh);
// the window-manager runs start a private Xvfb with openbox on it. Each is
// skipped with a message where its desktop cannot be had.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DemoForm.h"
#include "PrivateXServer.h"
#include "XDesktopSupport.h"
#include "controls/LayerClasses.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/FormResources.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/windows/WidgetsetBinding.h"

// Last: Xlib's macros (Status, Bool, None) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vitrel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

bool WaitFor(const std::function<bool()>& done) {
  const auto limit = Clock::now() + kPatience;
  while (!done()) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string DemoSkin() {
  const char* root = std::getenv("VITREL_SOURCE_DIR");
  return (std::filesystem::path(root ? root : ".") / "examples/demo/demo.dfm").string();
}

// The child: the demo application as its developer writes it, ending as main ends.
[[noreturn]] void RunApplication(const std::string& skin, const std::string& title,
                                 bool minimised) {
  try {
    RegisterQtWidgetset();
    SelectWidgetset("qt");
    RegisterClasses<TDemoForm, TPopupMenu, TMenuItem>();
    RegisterLayerClasses();
    RegisterFormResourceFile("TDemoForm", skin);
    TDemoForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(title);
    // Minimised to its picture once shown, when the case asks for it.
    bool once = minimised;
    Application->OnIdle = [&](TObject*, bool& done) {
      if (std::exchange(once, false)) form->Vitrel->Minimize();
      done = true;
    };
    Application->Run();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    std::exit(3);
  }
  std::exit(0);
}

// The program's top-level window by its title, once it is mapped.
Window FindViewable(Display* display, Window under, const std::string& title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) && name && title == name &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      found = children[i];
    if (name) XFree(name);
    if (!found) found = FindViewable(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

void SendCloseRequest(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// Whether a window manager announces itself on the root window.
bool WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &items, &left, &data) == Success &&
      items == 1;
  if (data) XFree(data);
  return found;
}

// A process that goes with the suite.
pid_t Spawn(const std::vector<std::string>& command) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (FILE* null = std::fopen("/dev/null", "w")) {
    dup2(fileno(null), 1);
    dup2(fileno(null), 2);
  }
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

enum TCloseBy { cbCloseRequest, cbAltF4 };

struct CloseCase {
  const char* Name;
  bool WindowManager;  // a private Xvfb with openbox, no compositing manager
  TCloseBy By;
  bool Minimised = false;  // closed while minimised to its picture
};

std::ostream& operator<<(std::ostream& os, const CloseCase& c) {
  return os << c.Name;
}

class QtCloseTest : public ::testing::TestWithParam<CloseCase> {
 protected:
  // The runs of a case: a close request that is sometimes ignored shows in a few.
  static constexpr int kRuns = 4;

  void SetUp() override {
    skin = DemoSkin();
    ASSERT_TRUE(std::filesystem::exists(skin)) << "no demo skin at " << skin;
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    if (GetParam().WindowManager) {
      if (std::system("command -v openbox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it)";
      server = std::make_unique<TPrivateXServer>();
      if (!server->Start()) GTEST_SKIP() << "Xvfb cannot start here";
      setenv("DISPLAY", server->DisplayName.c_str(), 1);
    }
    // The windows looked at come and go with the programs: errors about them are expected.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << xdesktop::NoDesktopReason();
    if (GetParam().WindowManager) {
      openbox = Spawn({"openbox", "--sm-disable"});
      ASSERT_TRUE(WaitFor([&] { return WindowManagerRuns(display); })) << "openbox did not start";
    }
  }

  void TearDown() override {
    Stop(openbox);
    if (display) XCloseDisplay(display);
    if (server && previousDisplay) setenv("DISPLAY", previousDisplay->c_str(), 1);
  }

  // One program: shown, closed once as the case says; its exit status.
  std::string RunOnce(int run) {
    const std::string title =
        "vitrel-close-" + std::to_string(getpid()) + "-" + std::to_string(run);
    const pid_t child = fork();
    if (child == 0) RunApplication(skin, title, GetParam().Minimised);
    Window window = 0;
    // The demo's panel is far wider than its minimised picture.
    const auto shown = [&] {
      window = FindViewable(display, DefaultRootWindow(display), title);
      XWindowAttributes attributes;
      return window && XGetWindowAttributes(display, window, &attributes) &&
             (attributes.width < 100) == GetParam().Minimised;
    };
    if (!WaitFor(shown)) {
      Stop(child);
      return GetParam().Minimised ? "the window never showed minimised" : "the window never showed";
    }
    if (GetParam().By == cbCloseRequest) {
      SendCloseRequest(display, window);
    } else {
      const std::string keys = "xdotool windowactivate --sync " + std::to_string(window) +
                               " key --clearmodifiers alt+F4";
      // xdotool sometimes cannot read the active window while the window
      // manager is still busy with the new one: the user presses again.
      bool sent = false;
      for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
        sent = std::system(keys.c_str()) == 0;
        if (!sent) usleep(300 * 1000);
      }
      if (!sent) {
        Stop(child);
        return "xdotool could not send Alt+F4";
      }
    }
    int status = 0;
    if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; })) {
      Stop(child);
      return "still running " + std::to_string(kPatience.count()) + " s after one close";
    }
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }

  std::string skin;
  std::unique_ptr<TPrivateXServer> server;
  std::optional<std::string> previousDisplay =
      std::getenv("DISPLAY") ? std::optional<std::string>(std::getenv("DISPLAY")) : std::nullopt;
  Display* display = nullptr;
  pid_t openbox = 0;
};

TEST_P(QtCloseTest, OneCloseEndsTheProgramWithStatusZero) {
  for (int run = 0; run < kRuns; ++run) EXPECT_EQ(RunOnce(run), "exit status 0") << "run " << run;
}

const CloseCase kCloseCases[] = {
    {"ComposedCloseRequest", false, cbCloseRequest},
    {"WindowManagerCloseRequest", true, cbCloseRequest},
    {"WindowManagerAltF4", true, cbAltF4},
    {"ComposedCloseRequestWhileMinimised", false, cbCloseRequest, true},
    {"WindowManagerAltF4WhileMinimised", true, cbAltF4, true},
};

INSTANTIATE_TEST_SUITE_P(Closes, QtCloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vitrel
