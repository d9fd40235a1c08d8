// The look at an X display before Qt starts on it. An X server resets when its
// last client leaves, dropping what the root window holds and refusing clients
// while it does; the look keeps its connection until Qt has its own, so that
// Qt never arrives during such a reset. The suite starts a private Xvfb with
// no other client and is skipped where Xvfb cannot start.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "PrivateXServer.h"
#include "platform/qt/X11Desktop.h"

namespace vitrel {
namespace {

// A client that comes and goes: opens the display, waiting out a reset in
// progress, and hands the connection to f.
template <typename F>
bool Visit(const std::string& name, const F& f) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    if (::Display* d = XOpenDisplay(name.c_str())) {
      f(d);
      XCloseDisplay(d);
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Atom Mark(::Display* d) {
  return XInternAtom(d, "VITREL_TEST_MARK", False);
}

void SetMark(const std::string& name) {
  ASSERT_TRUE(Visit(name, [](::Display* d) {
    const long value = 1;
    XChangeProperty(d, DefaultRootWindow(d), Mark(d), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(d, False);
  }));
}

bool Marked(const std::string& name) {
  bool marked = false;
  EXPECT_TRUE(Visit(name, [&](::Display* d) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), Mark(d), 0, 1, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success)
      marked = items == 1;
    if (data) XFree(data);
  }));
  return marked;
}

TEST(QtDesktopProbeTest, KeepsItsConnectionUntilQtHasOne) {
  TPrivateXServer server;
  if (!server.Start()) GTEST_SKIP() << "Desktop probe suite skipped: Xvfb cannot start here";
  const std::string& name = server.DisplayName;

  ASSERT_TRUE(qt::X11DisplayReachable(name));
  // Held: the server keeps its state when another client leaves.
  SetMark(name);
  EXPECT_TRUE(Marked(name));

  qt::ReleaseX11Probe();
  // Released: the last client's leaving resets the server (which is what the
  // held connection guards against).
  SetMark(name);
  EXPECT_FALSE(Marked(name));
  qt::ReleaseX11Probe();  // nothing held: nothing happens
}

TEST(QtDesktopProbeTest, ADisplayNobodyServesIsUnreachable) {
  EXPECT_FALSE(qt::X11DisplayReachable(":64999"));
  qt::ReleaseX11Probe();
}

}  // namespace
}  // namespace vitrel
