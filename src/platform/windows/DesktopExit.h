// Work that must be done at process exit while the desktop backend still
// works, such as freeing the forms that are left. The C++ run time ends the
// thread-local objects of the exiting thread before any atexit handler or
// static destructor runs, and Qt's state for its thread goes with them: a
// window destroyed from an atexit handler would touch what is gone. So the
// handlers run from a thread-local object of the thread that started the
// window manager, made once the backend exists, and thus ended before the
// backend's own.
#pragma once

#include <functional>

namespace vitrel {

// Adds a handler; at exit they run last added first, once each. A handler
// added while they run, or after, runs at once.
void AtDesktopExit(std::function<void()> handler);

namespace wm {
// Called on the thread that starts the window manager, after its backend is
// made. Where that is not the main thread, the handlers run from atexit.
void ArmDesktopExit();
// Runs the handlers now (also what the thread-local object does).
void RunDesktopExit();
}  // namespace wm

}  // namespace vitrel
