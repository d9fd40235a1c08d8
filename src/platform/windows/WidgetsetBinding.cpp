/*
 * Starts the window manager on one widgetset, chosen by SelectWidgetset or, on first use, by the
 * VITREL_WIDGETSET environment variable. Once it runs, asking for another widgetset raises an
 * exception.
 */
#include "platform/windows/WidgetsetBinding.h"

#include <cstdlib>

#include "platform/framework/Exceptions.h"
#include "platform/headless/Desktop.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
namespace {

void RegisterHeadless() {
  // The static initializer runs once, so repeated starts do not register the factory again.
  static const bool registered = [] {
    RegisterWidgetsetFactory({"headless", 0, [] { return true; },
                              []() -> TWidgetset* { return &headless::Desktop::Current(); }});
    return true;
  }();
  (void)registered;
}

TWidgetset& StartWith(const std::string& name) {
  RegisterHeadless();
  const TWidgetsetFactory* factory = ChooseWidgetsetFactory(name);
  TWidgetset* widgetset = factory ? factory->Instance() : nullptr;
  // Raised before Start, so the manager stays unstarted and another name can still be tried.
  if (!widgetset) throw Exception("No widgetset can run here");
  wm::WM().Start(*widgetset);
  return *widgetset;
}

}  // namespace

TWidgetset& ActiveWidgetset() {
  wm::TWindowManager& manager = wm::WM();
  if (manager.Started()) return manager.Widgetset();
  const char* env = std::getenv("VITREL_WIDGETSET");
  return StartWith(env ? env : "");
}

void SelectWidgetset(const std::string& name) {
  wm::TWindowManager& manager = wm::WM();
  if (manager.Started()) {
    // Selecting the running widgetset again is harmless and changes nothing.
    if (manager.Widgetset().Name() == name) return;
    throw Exception("The window manager already runs on \"" + manager.Widgetset().Name() + "\"");
  }
  StartWith(name);
}

}  // namespace vitrel
