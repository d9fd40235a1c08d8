// Backend selection. Each backend library registers a factory; start-up code of
// a program that links the Qt backend calls its registration explicitly. The
// environment variable VITREL_WIDGETSET (headless|qt) picks one by name;
// without it the first registered backend whose probe succeeds wins, the
// headless desktop being the last resort.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/widgetset/Widgetset.h"

namespace vitrel {

struct TWidgetsetFactory {
  std::string Name;
  int Priority = 0;             // higher is tried first when nothing is asked for
  std::function<bool()> Probe;  // can this backend run here (a display, ...)?
  // The backend's one instance, made on first use; it lives as long as the process.
  std::function<TWidgetset*()> Instance;
  // Why the probe fails: what is missing and how to get it; may be empty.
  std::function<std::string()> Reason = nullptr;
};

// Adds or replaces the factory of that name.
void RegisterWidgetsetFactory(TWidgetsetFactory factory);
std::vector<std::string> RegisteredWidgetsets();

// The factory to use: by the name in `requested` when it is not empty (an
// unknown name or a failing probe raises Exception), else the highest-priority
// factory whose probe succeeds. Null when nothing is registered.
const TWidgetsetFactory* ChooseWidgetsetFactory(const std::string& requested);

}  // namespace vitrel
