/*
 * Checks how a widgetset is chosen from the registered factories and that the choice cannot change
 * once one is active. The registry is shared by the whole process, so the fakes from the first
 * test are still registered in the second.
 */
#include <gtest/gtest.h>

#include "platform/framework/Exceptions.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel {
namespace {

// Returns the message of the framework exception, or an empty text when nothing was thrown.
std::string ErrorOf(const std::function<void()>& act) {
  try {
    act();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

// Runs first: selection is fixed once the window manager has started.
TEST(WidgetsetRegistryTest, ChoiceByNameByPriorityAndByProbe) {
  RegisterWidgetsetFactory({"fake-high", 100, [] { return false; }, [] { return nullptr; }});
  RegisterWidgetsetFactory({"fake-mid", 50, [] { return false; }, [] { return nullptr; }});
  // Replaces the entry above, which has the same name, and so turns its probe into a success.
  RegisterWidgetsetFactory({"fake-mid", 50, [] { return true; }, [] { return nullptr; }});
  RegisterWidgetsetFactory({"fake-low", 10, [] { return true; }, [] { return nullptr; }});
  const TWidgetsetFactory* chosen = ChooseWidgetsetFactory("");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Name, "fake-mid");  // the highest one whose probe succeeds, as replaced
  // A name overrides the priority, but the probe must still succeed, as the next check shows.
  EXPECT_EQ(ChooseWidgetsetFactory("fake-low")->Name, "fake-low");
  EXPECT_EQ(ErrorOf([] { ChooseWidgetsetFactory("fake-high"); }),
            "Widgetset \"fake-high\" cannot run here");
  EXPECT_EQ(ErrorOf([] { ChooseWidgetsetFactory("qt6"); }), "Widgetset \"qt6\" is not available");
  const auto names = RegisteredWidgetsets();
  EXPECT_EQ(std::count(names.begin(), names.end(), "fake-mid"), 1);
}

TEST(WidgetsetRegistryTest, HeadlessIsAlwaysThereAndTheChoiceIsFixedOnceStarted) {
  SelectWidgetset("headless");
  // Starts the window manager; from here on only the same name is accepted.
  EXPECT_EQ(ActiveWidgetset().Name(), "headless");
  SelectWidgetset("headless");  // the same again is fine
  EXPECT_EQ(ErrorOf([] { SelectWidgetset("fake-low"); }),
            "The window manager already runs on \"headless\"");
}

}  // namespace
}  // namespace vitrel
