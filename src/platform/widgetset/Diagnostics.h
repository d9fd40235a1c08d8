// The platform layer's diagnostic output: remarks about what the desktop cannot
// do (no compositing manager, ...) that are not errors of the caller. They go to
// standard error unless the application installs a handler.
#pragma once

#include <functional>
#include <string>

namespace vitrel {

using TDiagnosticHandler = std::function<void(const std::string& text)>;

// Replaces the handler; an empty one restores standard error. Returns the previous one.
TDiagnosticHandler SetDiagnosticHandler(TDiagnosticHandler handler);
void ReportDiagnostic(const std::string& text);

}  // namespace vitrel
