// The Qt backend takes part in the choice of widgetset as soon as a program
// links it, and only where Qt can start: its probe looks before Qt would give
// up the whole process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/framework/Exceptions.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/widgetset/WidgetsetRegistry.h"

namespace vitrel {
namespace {

struct Environment {
  const char* Display;
  const char* Wayland;
  const char* Platform;
  bool Available;
  const char* Chosen;  // the Qt platform the backend would start
  const char* Reason;  // what the choice of "qt" says is missing
};

void Set(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

TEST(QtSelectionTest, LinkingRegistersTheBackend) {
  const auto names = RegisteredWidgetsets();
  EXPECT_NE(std::find(names.begin(), names.end(), "qt"), names.end());
}

TEST(QtSelectionTest, TheProbeLooksForADisplayQtCanUse) {
  const Environment cases[] = {
      {nullptr, nullptr, nullptr, false, "",
       "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {":987", nullptr, nullptr, false, "xcb",  // no server there
       "the X server of DISPLAY=:987 cannot be reached"},
      {":987", "wayland-0", nullptr, false, "xcb",  // XWayland first
       "the X server of DISPLAY=:987 cannot be reached"},
      {nullptr, nullptr, "offscreen", true, "offscreen", ""},  // asked for by name
      {":987", nullptr, "xcb:display=:986", false, "xcb:display=:986",
       "the X server of DISPLAY=:986 cannot be reached"},
      {":987", nullptr, "wayland", false, "wayland",
       "QT_QPA_PLATFORM=wayland asks for Wayland, but WAYLAND_DISPLAY is not set"},
  };
  for (const Environment& c : cases) {
    SCOPED_TRACE(std::string("DISPLAY=") + (c.Display ? c.Display : "-") +
                 " WAYLAND_DISPLAY=" + (c.Wayland ? c.Wayland : "-") +
                 " QT_QPA_PLATFORM=" + (c.Platform ? c.Platform : "-"));
    Set("DISPLAY", c.Display);
    Set("WAYLAND_DISPLAY", c.Wayland);
    Set("QT_QPA_PLATFORM", c.Platform);
    EXPECT_EQ(qt::ChosenQtPlatform(), c.Chosen);
    EXPECT_EQ(qt::QtDesktopAvailable(), c.Available);
    EXPECT_EQ(qt::QtDesktopProblem(), c.Reason);
    const TWidgetsetFactory* byDefault = ChooseWidgetsetFactory("");
    EXPECT_EQ(byDefault && byDefault->Name == "qt", c.Available);
    if (!c.Available) {
      try {
        ChooseWidgetsetFactory("qt");
        ADD_FAILURE() << "qt chosen where it cannot run";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), std::string("Widgetset \"qt\" cannot run here: ") + c.Reason);
      }
    }
  }
}

}  // namespace
}  // namespace vitrel
