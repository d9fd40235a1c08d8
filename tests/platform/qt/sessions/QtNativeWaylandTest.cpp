// The demo skin as a native Wayland client (QT_QPA_PLATFORM=wayland) of
// Weston nested in Xvfb: hover follows the pointer over the skin wherever the
// compositor put it, dragging the panel goes through the compositor's
// interactive move, and without a notification area MinimizeToTray keeps the
// skin reachable. A Wayland client never learns where its window is, so the
// checks find the skin on the compositor's output. Run by
// scripts/desktop-session.sh in a session of kind wayland.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "WaylandSupport.h"
#include "controls/EffectButtonLayerControl.h"

namespace vitrel {
namespace {

using namespace session;

class QtNativeWaylandTest : public WaylandSkin {
 protected:
  static void SetUpTestSuite() {
    if (Env("VITREL_DESKTOP_KIND") != "wayland") return;
    setenv("QT_QPA_PLATFORM", "wayland", 1);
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
    if (!qt::QtDesktopAvailable()) GTEST_SKIP() << qt::QtDesktopProblem();
    WaylandSkin::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    shown = WaitShown({-1, -1});
    ASSERT_GE(shown.X, 0) << "the skin is not on the compositor's output";
  }

  // A point of a control on the screen, where the compositor shows the skin.
  TPoint OnScreen(const TControl& control, TPoint within) const {
    return {shown.X + control.Left() + within.X, shown.Y + control.Top() + within.Y};
  }

  static inline DiagnosticLog* log = nullptr;
  TPoint shown;
};

TEST_F(QtNativeWaylandTest, HoverFollowsThePointerOverTheSkin) {
  EXPECT_TRUE(widgetset->NativeWayland());
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(form->FindComponent("PlayButton"));
  ASSERT_NE(play, nullptr);
  OuterMoveTo(OnScreen(*play, {13, 13}));
  EXPECT_TRUE(PumpUntil([&] { return host->CurrentControl() == play; }))
      << "the pointer over the button did not make it the current control";
  // Off the skin, the pointer is nowhere near it: the hit timer finds nothing.
  const TRect r = WindowRect();
  OuterMoveTo({shown.X + r.Width() + 40, shown.Y + r.Height() + 40});
  EXPECT_TRUE(PumpUntil([&] { return host->CurrentControl() == nullptr; }))
      << "the control stayed current after the pointer left the skin";
  EXPECT_EQ(log->Count("input shapes"), 0u) << "a Wayland window's input region is honoured";
}

TEST_F(QtNativeWaylandTest, DraggingThePanelMovesTheWindowThroughTheCompositor) {
  auto* panel = dynamic_cast<TControl*>(form->FindComponent("Panel"));
  ASSERT_NE(panel, nullptr);
  const TPoint grip{shown.X + Grip().X, shown.Y + Grip().Y};
  OuterMoveTo(grip);
  ASSERT_TRUE(PumpUntil([&] { return host->CurrentControl() == panel; }));
  OuterPointer("mousedown 1");
  ASSERT_TRUE(PumpUntil([&] { return host->IsDragging(); })) << "the press did not start a drag";
  const TPoint by{70, 50};
  for (int step = 1; step <= 7; ++step) {
    OuterMoveTo({grip.X + by.X * step / 7, grip.Y + by.Y * step / 7});
    for (int i = 0; i < 5; ++i) Pump();
  }
  OuterPointer("mouseup 1");
  const TPoint target{shown.X + by.X, shown.Y + by.Y};
  TPoint now{-1, -1};
  EXPECT_TRUE(PumpUntil([&] {
    now = Shown(OuterShot(), target);
    return now == target;
  })) << "the skin shows at "
      << now.X << ", " << now.Y << ", not at " << target.X << ", " << target.Y;
  // Hover works at the new place.
  OuterMoveTo({target.X + Grip().X, target.Y + Grip().Y});
  EXPECT_TRUE(PumpUntil([&] { return host->CurrentControl() == panel; }));
}

TEST_F(QtNativeWaylandTest, WithoutANotificationAreaMinimizeToTrayKeepsTheSkinReachable) {
  EXPECT_FALSE(widgetset->HasNotificationArea());
  host->MinimizeToTray();
  for (int i = 0; i < 5; ++i) Pump();
  EXPECT_EQ(host->LayerState(), lsMinimize);
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_EQ(log->Count("no notification area"), 1u);
}

}  // namespace
}  // namespace vitrel
