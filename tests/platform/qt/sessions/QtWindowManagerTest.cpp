// The demo skin on a desktop with a window manager (openbox), two monitors
// side by side and a panel that reserves the bottom of the first one: the
// work area of each monitor as the window manager publishes it, the nine
// placements and the magnetic edges on both monitors, moves, close requests
// and minimising through the window manager, the skin kept undecorated and
// out of the task bar, and the tray host restarting. Run by
// scripts/desktop-session.sh in a session of kind wm.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

#include "DemoSkin.h"
#include "host/LayerMessages.h"
#include "host/TrayIcon.h"
#include "platform/graphics/IconHandle.h"
#include "platform/graphics/canvas/Icon.h"

namespace vitrel {
namespace {

using namespace session;

// The session's monitors (xrandr) and the work area openbox publishes with
// the 32-pixel tray dock at the bottom of the first one.
struct Monitor {
  TRect Bounds;
  TRect Work;
};
const Monitor kMonitors[] = {
    {Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 992)},
    {Rect(1280, 0, 2304, 768), Rect(1280, 0, 2304, 768)},
};

class QtWindowManagerTest : public DemoSkin {
 protected:
  void SetUp() override {
    if (Env("VITREL_DESKTOP_KIND") != "wm")
      GTEST_SKIP() << "runs in a session of kind wm (scripts/desktop-session.sh run --kind wm)";
    DemoSkin::SetUp();
  }

  // Puts the skin at a place of its own choosing, as a drag would leave it.
  void PlaceAt(TPoint p) {
    host->SetFormNormalState(fsDefault);
    host->SetMagnetic(true);
    SetWindowPos(wnd, nullptr, p.X, p.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(PumpUntil([&] { return At(p); })) << Where();
    host->SetMagnetic(false);
  }

  std::string State(const char* property) const {
    return Output("xprop -id " + std::to_string(Native()) + " " + property);
  }
};

TEST_F(QtWindowManagerTest, EachMonitorHasTheWorkAreaTheWindowManagerPublishes) {
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_NE(Output("xprop -root _NET_WORKAREA").find("= 0, 0, 2304, 992"), std::string::npos)
      << "the session's window manager publishes the dock's reservation";
  for (const Monitor& m : kMonitors) {
    SCOPED_TRACE("monitor at " + std::to_string(m.Bounds.Left));
    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfoW(
        MonitorFromPoint(POINT{m.Bounds.Left + 10, m.Bounds.Top + 10}, MONITOR_DEFAULTTONULL),
        &info));
    EXPECT_EQ(info.rcMonitor, m.Bounds);
    EXPECT_EQ(info.rcWork, m.Work);
  }
}

TEST_F(QtWindowManagerTest, TheNinePlacementsUseTheWorkAreaOfTheMonitorTheWindowIsOn) {
  const int w = host->Bitmap()->Width(), h = host->Bitmap()->Height();
  ASSERT_GT(w, 0);
  for (const Monitor& m : kMonitors) {
    const TRect& r = m.Work;
    SCOPED_TRACE("monitor at " + std::to_string(m.Bounds.Left));
    PlaceAt({r.Left + 100, r.Top + 100});
    const int cx = r.Left + (r.Width() - w) / 2, cy = r.Top + (r.Height() - h) / 2;
    struct Case {
      TFormState State;
      TPoint At;
    };
    const Case cases[] = {
        {fsLeft, {r.Left, cy}},         {fsLeftTop, {r.Left, r.Top}},
        {fsTop, {cx, r.Top}},           {fsTopRight, {r.Right - w, r.Top}},
        {fsRight, {r.Right - w, cy}},   {fsRightBottom, {r.Right - w, r.Bottom - h}},
        {fsBottom, {cx, r.Bottom - h}}, {fsBottomLeft, {r.Left, r.Bottom - h}},
        {fsCenter, {cx, cy}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE("placement " + std::to_string(static_cast<int>(c.State)));
      host->SetFormNormalState(c.State);
      EXPECT_TRUE(PumpUntil([&] { return At(c.At); }))
          << "expected at " << c.At.X << ", " << c.At.Y << "; " << Where();
    }
  }
}

TEST_F(QtWindowManagerTest, MagneticEdgesHoldOnBothMonitorsUntilOneMoveOfTheSnapDistance) {
  const int h = host->Bitmap()->Height();
  host->SetMagneticSize(10);
  for (const Monitor& m : kMonitors) {
    const TRect& r = m.Work;
    SCOPED_TRACE("monitor at " + std::to_string(m.Bounds.Left));
    const TPoint start{r.Left + 200, r.Bottom - h - 60};
    PlaceAt(start);
    host->SetMagnetic(true);
    const TPoint grip{start.X + Grip().X, start.Y + Grip().Y};
    MoveTo(grip);
    Pointer("mousedown 1");
    ASSERT_TRUE(PumpUntil([&] { return host->IsDragging(); }));
    struct Step {
      int Down;  // pointer movement from the grip
      int Top;   // where the window must be
      const char* What;
    };
    const int snapped = r.Bottom - h;
    const Step steps[] = {
        {30, start.Y + 30, "far from the edge: follows the pointer"},
        {54, snapped, "6 pixels before the edge: snaps to it"},
        {59, snapped, "5 pixels past it: held"},
        {50, snapped, "9 pixels back in one move: held"},
        {40, snapped - 10, "10 pixels back in one move: leaves the edge"},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.What);
      const TPoint to{grip.X, grip.Y + s.Down};
      MoveTo(to);
      // The host sees each movement on its own: a later one would be merged.
      ASSERT_TRUE(PumpUntil([&] { return widgetset->LastPointer() == to; }));
      Pump();
      EXPECT_TRUE(PumpUntil([&] {
        return At({start.X, s.Top});
      })) << "expected at "
          << start.X << ", " << s.Top << "; " << Where();
    }
    Pointer("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return !host->IsDragging(); }));
    host->SetMagnetic(false);
  }
}

TEST_F(QtWindowManagerTest, TheSkinIsUndecoratedAndOutOfTheTaskBar) {
  const std::string extents =
      Output("xprop -id " + std::to_string(Native()) + " _NET_FRAME_EXTENTS");
  EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;
  const std::string state = State("_NET_WM_STATE");
  EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << state;
  EXPECT_NE(state.find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos) << state;
  // The window the window manager puts around it shows nothing of its own.
  const TRect model = WindowRect();
  EXPECT_EQ(XGeometry(Native()), model);
}

TEST_F(QtWindowManagerTest, TheWindowManagerMovesClosesAndMinimisesTheSkin) {
  // A move of the window manager's own reaches the host: with magnetic edges
  // the new place is kept (snapped to the work area's edge within 10
  // pixels), without them the skin goes back to its saved place.
  struct Move {
    bool Magnetic;
    TPoint To, Ends;
  };
  const Move moves[] = {
      {true, {420, 260}, {420, 260}},
      {true, {1285, 300}, {1280, 300}},
      {false, {500, 320}, {1280, 300}},
  };
  PlaceAt({300, 200});
  for (const Move& m : moves) {
    SCOPED_TRACE("to " + std::to_string(m.To.X) + ", " + std::to_string(m.To.Y));
    host->SetMagnetic(m.Magnetic);
    ASSERT_EQ(std::system(("wmctrl -i -r " + std::to_string(Native()) + " -e 0," +
                           std::to_string(m.To.X) + "," + std::to_string(m.To.Y) + ",-1,-1")
                              .c_str()),
              0);
    EXPECT_TRUE(PumpUntil([&] { return At(m.Ends); })) << Where();
  }
  host->SetMagnetic(false);

  // Minimised and restored through the window manager.
  ShowWindow(wnd, SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] {
    return State("_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
  })) << State("_NET_WM_STATE");
  EXPECT_TRUE(IsIconic(wnd));
  ShowWindow(wnd, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] {
    return State("_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") == std::string::npos &&
           State("WM_STATE").find("Normal") != std::string::npos;
  })) << State("_NET_WM_STATE")
      << State("WM_STATE");
  EXPECT_FALSE(IsIconic(wnd));

  // One close request of the window manager closes the skin.
  const uintptr_t native = Native();
  ASSERT_EQ(std::system(("wmctrl -i -c " + std::to_string(native)).c_str()), 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(wnd) || !IsWindow(wnd); }))
      << "the close request was not honoured";
  EXPECT_TRUE(PumpUntil([&] {
    return XGeometry(native).Width() <= 0 ||
           Output("xprop -id " + std::to_string(native) + " WM_STATE").find("Normal") ==
               std::string::npos;
  }));
}

TEST_F(QtWindowManagerTest, TheTrayHostRestartingGetsTheIconBackThroughTaskbarCreated) {
  std::vector<uint8_t> blue(16 * 16 * 4);
  for (size_t i = 0; i < blue.size(); i += 4) {
    blue[i] = 220;
    blue[i + 1] = 60;
    blue[i + 2] = 0;
    blue[i + 3] = 255;
  }
  TIcon icon;
  icon.SetHandle(CreateIconFromPixels(16, 16, blue.data()));
  host->SetIcon(&icon);
  host->MinimizeToTray();
  const TTrayKey key{HandleValue(host->IconHandle()), TrayIconId};
  const auto panel = [] {
    const std::string info = Output("xwininfo -name panel");
    return Bounds(Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
                  Field(info, "Width:"), Field(info, "Height:"));
  };
  const auto docked = [&] {
    const TRect place = widgetset->TrayIconGeometry(key);
    const TPoint centre{(place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2};
    return !place.IsEmpty() && panel().Contains(centre);
  };
  ASSERT_TRUE(PumpUntil(docked)) << "the icon never reached the tray host";

  // The window manager's broadcast, which the host's utility window answers
  // by adding its icon again, reaches every top-level window.
  UINT broadcasts = 0;
  const UINT created = RegisterWindowMessageW(u"TaskbarCreated");
  ASSERT_EQ(WM_TASKBARCREATED, created);
  HWND listener = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == created) ++broadcasts;
  });
  const std::string state = Env("VITREL_DESKTOP_STATE");
  ASSERT_EQ(std::system(("bash " + Env("VITREL_SOURCE_DIR") +
                         "/scripts/desktop-session.sh restart " + state + " tray")
                            .c_str()),
            0);
  EXPECT_TRUE(PumpUntil([&] { return broadcasts > 0 && docked(); }))
      << broadcasts << " TaskbarCreated broadcasts; the icon is " << (docked() ? "" : "not ")
      << "in the new tray host";
  EXPECT_EQ(broadcasts, 1u);
  EXPECT_EQ(host->LayerState(), lsTray);
  DeallocateHWnd(listener);
  host->Normalize();
}

}  // namespace
}  // namespace vitrel
