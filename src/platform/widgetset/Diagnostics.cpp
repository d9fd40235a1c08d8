/*
 * Sends remarks to one process-wide handler, or to standard error while none is set.
 */
#include "platform/widgetset/Diagnostics.h"

#include <cstdio>
#include <mutex>

namespace vitrel {
namespace {

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

TDiagnosticHandler& Handler() {
  static TDiagnosticHandler handler;
  return handler;
}

}  // namespace

TDiagnosticHandler SetDiagnosticHandler(TDiagnosticHandler handler) {
  std::lock_guard guard(HandlerLock());
  std::swap(Handler(), handler);
  return handler;
}

void ReportDiagnostic(const std::string& text) {
  // Copied under the lock but called after its release, so a handler may call back into these
  // functions without deadlocking.
  TDiagnosticHandler handler;
  {
    std::lock_guard guard(HandlerLock());
    handler = Handler();
  }
  if (handler) {
    handler(text);
    return;
  }
  std::fprintf(stderr, "vitrel: %s\n", text.c_str());
}

}  // namespace vitrel
