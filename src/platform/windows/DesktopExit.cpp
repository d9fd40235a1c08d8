/*
 * Keeps a stack of exit handlers and empties it from the main thread's thread-local object or from
 * atexit, whichever comes first; the later run finds only what is left. Ran is set as soon as
 * running starts, and from then on new handlers are called directly.
 */
#include "platform/windows/DesktopExit.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace vitrel {
namespace {

struct TExitHandlers {
  std::mutex Lock;
  std::vector<std::function<void()>> Handlers;
  bool Ran = false;
};

TExitHandlers& Handlers() {
  static auto* handlers = new TExitHandlers();  // outlives static destructors
  return *handlers;
}

struct TExitSentinel {
  ~TExitSentinel() { wm::RunDesktopExit(); }
};

}  // namespace

void AtDesktopExit(std::function<void()> handler) {
  TExitHandlers& all = Handlers();
  {
    std::lock_guard guard(all.Lock);
    if (!all.Ran) {
      all.Handlers.push_back(std::move(handler));
      return;
    }
  }
  handler();
}

namespace wm {

void ArmDesktopExit() {
  static const bool registered = (std::atexit(&RunDesktopExit), true);  // exits from other threads
  (void)registered;
  // Only the main thread's objects end at exit; another thread's end early.
  if (syscall(SYS_gettid) != getpid()) return;
  thread_local TExitSentinel sentinel;
  (void)sentinel;
}

void RunDesktopExit() {
  TExitHandlers& all = Handlers();
  for (;;) {
    std::function<void()> handler;
    {
      // The lock covers only taking one handler off the list. It is free during the call, so a
      // handler may itself use AtDesktopExit without deadlock.
      std::lock_guard guard(all.Lock);
      all.Ran = true;
      if (all.Handlers.empty()) return;
      handler = std::move(all.Handlers.back());
      all.Handlers.pop_back();
    }
    handler();
  }
}

}  // namespace wm
}  // namespace vitrel
