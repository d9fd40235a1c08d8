// The demo skin on a Wayland session through XWayland, Qt's default there:
// Weston with XWayland nested in Xvfb. The compositor places the windows and
// does not honour a client's own moves: dragging the skin goes through its
// interactive move, and the model follows where the window really is; the
// input shape, which the compositor ignores, is said once; without a
// notification area MinimizeToTray keeps the skin reachable. Run by
// scripts/desktop-session.sh in a session of kind wayland.
#include <gtest/gtest.h>

#include <string>

#include "WaylandSupport.h"
#include "controls/EffectButtonLayerControl.h"

namespace vitrel {
namespace {

using namespace session;

class QtWaylandTest : public WaylandSkin {
 protected:
  static void SetUpTestSuite() {
    log = new DiagnosticLog;
    WaylandSkin::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    delete log;
    log = nullptr;
  }

  void SetUp() override {
    if (Env("VITREL_DESKTOP_KIND") != "wayland")
      GTEST_SKIP() << "runs in a session of kind wayland (scripts/desktop-session.sh run --kind "
                      "wayland)";
    WaylandSkin::SetUp();
  }

  static inline DiagnosticLog* log = nullptr;
};

TEST_F(QtWaylandTest, TheSkinShowsWhereTheModelBelievesItIs) {
  EXPECT_TRUE(widgetset->CompositorPlacesWindows());
  EXPECT_FALSE(widgetset->NativeWayland());
  const TRect model = WindowRect();
  const TPoint shown = WaitShown({model.Left, model.Top});
  ASSERT_GE(shown.X, 0) << "the skin is not on the compositor's output";
  EXPECT_EQ(shown, (TPoint{model.Left, model.Top})) << Where();
  EXPECT_EQ(XGeometry(Native()).Left, model.Left);
}

TEST_F(QtWaylandTest, DraggingThePanelMovesTheWindowAndTheModelFollows) {
  const TRect start = WindowRect();
  ASSERT_EQ(WaitShown({start.Left, start.Top}), (TPoint{start.Left, start.Top})) << Where();
  const TPoint grip{start.Left + Grip().X, start.Top + Grip().Y};
  OuterMoveTo(grip);
  ASSERT_TRUE(PumpUntil([&] { return host->CurrentControl() != nullptr; }))
      << "the pointer over the skin reached no control";
  OuterPointer("mousedown 1");
  ASSERT_TRUE(PumpUntil([&] { return host->IsDragging(); })) << "the press did not start a drag";
  const TPoint by{-60, 45};
  for (int step = 1; step <= 6; ++step) {
    OuterMoveTo({grip.X + by.X * step / 6, grip.Y + by.Y * step / 6});
    for (int i = 0; i < 5; ++i) Pump();
  }
  OuterPointer("mouseup 1");
  // The compositor gives the pointer back, and the program's drag ends.
  EXPECT_TRUE(PumpUntil([&] { return !host->IsDragging(); }))
      << "the drag did not end with the compositor's move";
  const TPoint target{start.Left + by.X, start.Top + by.Y};
  TPoint shown{-1, -1};
  EXPECT_TRUE(PumpUntil([&] {
    shown = Shown(OuterShot(), target);
    return shown == target;
  })) << "the skin shows at "
      << shown.X << ", " << shown.Y << "; " << Where();
  EXPECT_TRUE(PumpUntil([&] { return At(target); })) << Where();

  // Hover finds the control under the pointer at the new place.
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(form->FindComponent("PlayButton"));
  ASSERT_NE(play, nullptr);
  const TRect now = WindowRect();
  OuterMoveTo({now.Left + play->Left() + 13, now.Top + play->Top() + 13});
  EXPECT_TRUE(PumpUntil([&] { return host->CurrentControl() == play; }))
      << "hover does not find the button where the window really is";
}

TEST_F(QtWaylandTest, ClickThroughThatCannotWorkIsSaidOnce) {
  for (int i = 0; i < 3; ++i) Pump();
  EXPECT_EQ(log->Count("ignores input shapes"), 1u);
}

TEST_F(QtWaylandTest, WithoutANotificationAreaMinimizeToTrayKeepsTheSkinReachable) {
  EXPECT_FALSE(widgetset->HasNotificationArea()) << "Weston has no notification area";
  host->MinimizeToTray();
  for (int i = 0; i < 5; ++i) Pump();
  EXPECT_EQ(host->LayerState(), lsMinimize);
  EXPECT_FALSE(host->IconVisible());
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_EQ(log->Count("no notification area"), 1u);
  host->Normalize();
  host->MinimizeToTray();
  EXPECT_EQ(log->Count("no notification area"), 1u) << "said once";
}

}  // namespace
}  // namespace vitrel
