// Which widgetset the window manager runs on. It is chosen on first use (see
// WidgetsetRegistry.h); the headless desktop is always registered.
#pragma once

#include <string>

#include "platform/widgetset/Widgetset.h"

namespace vitrel {

TWidgetset& ActiveWidgetset();
// Chooses the backend by name before the window manager has started; raises
// Exception when it already runs on another one or the name is not usable.
void SelectWidgetset(const std::string& name);

}  // namespace vitrel
