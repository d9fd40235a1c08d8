// Window states, placement on the work area and magnetic edges, on the
// headless desktop with the work areas configured as monitors.
#include <vector>

#include "host/LayersTestSupport.h"

namespace vitrel::testing {
namespace {

const TScreenInfo kPrimary{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true};
const TScreenInfo kSecond{Rect(1920, 0, 3840, 1080), Rect(1920, 0, 3840, 1040), false};

class WindowStatesTest : public LayersTest {
 protected:
  // A form made in code whose host is switched on as a form file would.
  TVitrel* HostOn(const TRect& bounds) {
    plain = new TForm(nullptr);
    plain->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    auto* host = new TVitrel(plain);
    host->Loaded();
    plain->Show();
    Pump();
    return host;
  }
  TRect Shown(HWND wnd) { return desktop.Window(wnd)->Bounds; }
  // The stored form on the screens given, shown, with snapping on.
  void LoadMagnetic(std::vector<TScreenInfo> screens) {
    desktop.SetScreens(std::move(screens));
    Load();
    form->Show();
    form->Vitrel1->SetMagnetic(true);
    Pump();
  }
};

struct PlacementCase {
  std::vector<TScreenInfo> Screens;
  TPoint Start;  // where the window is before it is placed: its monitor
  int32_t Width, Height;
  TFormState State;
  TPoint Want;
};

class PlacementTest : public WindowStatesTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PutsTheWindowAtItsAnchorOfTheWorkArea) {
  const PlacementCase& c = GetParam();
  desktop.SetScreens(c.Screens);
  TVitrel* host = HostOn(Bounds(c.Start.X, c.Start.Y, c.Width, c.Height));
  host->SetFormNormalState(c.State);
  Pump();
  EXPECT_EQ(plain->Left(), c.Want.X);
  EXPECT_EQ(plain->Top(), c.Want.Y);
  EXPECT_EQ(Shown(plain->Handle()), Bounds(c.Want.X, c.Want.Y, c.Width, c.Height));
}

const TScreenInfo kTaskbarBelowTop{Rect(0, 0, 1920, 1080), Rect(0, 40, 1920, 1080), true};
const TScreenInfo kTaskbarLeft{Rect(0, 0, 1920, 1080), Rect(60, 0, 1920, 1080), true};

INSTANTIATE_TEST_SUITE_P(
    Anchors, PlacementTest,
    ::testing::Values(
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsLeft, {0, 460}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsLeftTop, {0, 40}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsTop, {810, 40}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsTopRight, {1620, 40}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsRight, {1620, 460}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsRightBottom, {1620, 880}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsBottom, {810, 880}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsBottomLeft, {0, 880}},
        PlacementCase{{kTaskbarBelowTop}, {100, 100}, 300, 200, fsCenter, {810, 460}},
        PlacementCase{{kTaskbarLeft}, {100, 100}, 300, 200, fsRight, {1620, 440}},
        PlacementCase{{kTaskbarLeft}, {100, 100}, 300, 200, fsCenter, {840, 440}},
        // The monitor that holds the window gives the work area.
        PlacementCase{{kPrimary, kSecond}, {2500, 300}, 300, 200, fsRight, {3540, 420}},
        PlacementCase{{kPrimary, kSecond}, {100, 300}, 300, 200, fsRight, {1620, 420}},
        // Odd and negative differences truncate towards zero.
        PlacementCase{{kTaskbarLeft}, {100, 100}, 301, 200, fsCenter, {60 + 779, 440}},
        PlacementCase{{kPrimary}, {100, 100}, 301, 200, fsTop, {809, 0}},
        PlacementCase{{kPrimary}, {100, 100}, 2001, 200, fsTop, {-40, 0}},
        PlacementCase{{kPrimary}, {100, 100}, 300, 1041, fsLeft, {0, 0}},
        PlacementCase{{kPrimary}, {100, 100}, 300, 1043, fsRight, {1620, -1}},
        // The saved position: where the form was when it was read.
        PlacementCase{{kPrimary}, {123, 456}, 300, 200, fsDefault, {123, 456}}));

TEST_F(WindowStatesTest, SnapsStrictlyWithinTheDistanceAndRightAndBottomWin) {
  desktop.SetScreens({kPrimary});
  TVitrel* host = HostOn(Bounds(100, 100, 300, 200));
  const struct {
    int32_t Size;
    TPoint From;
    int32_t Width, Height;
    TPoint Want;
  } cases[] = {
      {10, {9, 500}, 300, 200, {0, 500}},
      {10, {10, 500}, 300, 200, {10, 500}},
      {10, {-9, 500}, 300, 200, {0, 500}},
      {10, {-10, 500}, 300, 200, {-10, 500}},
      {10, {500, 9}, 300, 200, {500, 0}},
      {10, {500, -10}, 300, 200, {500, -10}},
      {10, {1625, 500}, 300, 200, {1620, 500}},  // right edge at 1925
      {10, {1630, 500}, 300, 200, {1630, 500}},  // right edge at 1930
      {10, {500, 845}, 300, 200, {500, 840}},    // bottom edge at 1045
      {10, {3, 835}, 1915, 210, {5, 830}},       // both sides: right and bottom win
      {0, {1, 1}, 300, 200, {1, 1}},
      {-5, {1, 1}, 300, 200, {1, 1}},
      {40, {-39, 870}, 300, 200, {0, 840}},
  };
  for (const auto& c : cases) {
    host->SetMagneticSize(c.Size);
    int32_t x = c.From.X, y = c.From.Y;
    host->DoMagnetic(x, y, c.Width, c.Height);
    EXPECT_EQ(Point(x, y), c.Want) << c.Size << ": " << c.From.X << "," << c.From.Y;
  }
}

TEST_F(WindowStatesTest, ApplicationMovesAreKeptOnlyWhenSnappingRecordsThem) {
  desktop.SetScreens({kPrimary});
  TVitrel* host = HostOn(Bounds(300, 200, 120, 80));
  HWND wnd = plain->Handle();

  // Without snapping the saved position wins at the next placement.
  plain->SetLeft(700);
  Pump();
  EXPECT_EQ(Shown(wnd), Bounds(300, 200, 120, 80));

  // With snapping the move is recorded after snapping and kept.
  host->SetMagnetic(true);
  plain->SetBounds(6, 500, 120, 80);
  Pump();
  EXPECT_EQ(Shown(wnd), Bounds(0, 500, 120, 80));
  desktop.MoveWindowTo(wnd, Bounds(1795, 955, 120, 80));
  Pump();
  EXPECT_EQ(Shown(wnd), Bounds(1800, 960, 120, 80));
  host->ChangePosCount();
  Pump();
  EXPECT_EQ(Shown(wnd), Bounds(1800, 960, 120, 80)) << "the snapped position was saved";

  // A placement rule of the current state is not overridden by moves.
  host->SetFormNormalState(fsCenter);
  Pump();
  plain->SetLeft(3);
  Pump();
  EXPECT_EQ(Shown(wnd), Bounds(900, 480, 120, 80));
}

TEST_F(WindowStatesTest, DraggedWindowSnapsAndLeavesTheEdgeOnlyByTheSnapDistance) {
  LoadMagnetic({kPrimary});
  TPoint p = At(10, 70);  // on Grip, which drags the window
  desktop.Press(p.X, p.Y);
  Pump();
  ASSERT_TRUE(form->Vitrel1->IsDragging());
  const struct {
    int32_t Dx;
    int32_t WantLeft;
  } steps[] = {
      {-5, 295}, {-297, 0},  // 2 pixels beyond the edge: snapped
      {3, 0},    {-6, 0},    // smaller movements are snapped back
      {10, 10},
  };
  for (const auto& s : steps) {
    p.X += s.Dx;
    desktop.MoveMouse(p.X, p.Y);
    Pump();
    EXPECT_EQ(form->Left(), s.WantLeft) << "after " << s.Dx;
    EXPECT_EQ(form->Top(), 200);
  }
  desktop.Release(p.X, p.Y);
  Pump();
  EXPECT_FALSE(form->Vitrel1->IsDragging());
}

TEST_F(WindowStatesTest, DragOnTheSecondMonitorSnapsToItsWorkArea) {
  LoadMagnetic({kPrimary, kSecond});
  form->SetBounds(3700, 500, 120, 80);  // recorded: snapping is on
  Pump();
  ASSERT_EQ(form->Left(), 3700);
  TPoint p = At(10, 70);
  desktop.Press(p.X, p.Y);
  Pump();
  p.X += 15;  // the right edge comes to 3835
  desktop.MoveMouse(p.X, p.Y);
  Pump();
  EXPECT_EQ(form->Left(), 3840 - 120);
  p.Y += 9;  // the bottom edge comes to 589: no edge of this work area is near
  desktop.MoveMouse(p.X, p.Y);
  Pump();
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(3720, 509, 120, 80));
  desktop.Release(p.X, p.Y);
  Pump();
}

TEST_F(WindowStatesTest, MinimizeShowsTheMinimizePictureAndNormalizeBringsTheLayersBack) {
  desktop.SetScreens({kPrimary});
  Load();
  form->Show();
  TVitrel* host = form->Vitrel1;
  host->SetImageMinimize(3);  // 20 x 20, opaque white
  host->SetFormMinimizedState(fsRightBottom);
  Pump();
  const headless::Picture normal = Picture();

  host->Minimize();
  Pump();
  EXPECT_EQ(host->LayerState(), lsMinimize);
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(1900, 1020, 20, 20));
  headless::Picture small = Picture();
  ASSERT_EQ(small.Width, 20);
  ASSERT_EQ(small.Height, 20);
  EXPECT_EQ(small.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(small.Pixel(19, 19), 0xFFFFFFFFu);

  host->Normalize();
  Pump();
  EXPECT_EQ(host->LayerState(), lsNormal);
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(300, 200, 120, 80));
  const headless::Picture back = Picture();
  EXPECT_EQ(back.Pixels, normal.Pixels) << "the layers are composed again";

  // Normalize saved where the minimized picture was; fsDefault goes back there.
  host->SetFormMinimizedState(fsDefault);
  host->Minimize();
  Pump();
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(1900, 1020, 20, 20));
}

TEST_F(WindowStatesTest, RepeatedStateChangesKeepTheNormalWindow) {
  desktop.SetScreens({kPrimary});
  Load();
  form->Show();
  TVitrel* host = form->Vitrel1;
  host->SetImageMinimize(3);
  host->SetFormMinimizedState(fsLeftTop);
  Pump();

  // Normalize on a normal window changes nothing it shows.
  host->Normalize();
  Pump();
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(300, 200, 120, 80));
  EXPECT_EQ(Picture().Width, 120);

  // A second Minimize, or a way to the tray through the minimized state,
  // keeps what the normal window was.
  host->Minimize();
  Pump();
  host->Minimize();
  Pump();
  host->MinimizeToTray();
  Pump();
  host->Normalize();
  Pump();
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(300, 200, 120, 80));
  EXPECT_EQ(Picture().Width, 120);
  EXPECT_EQ(Picture().Height, 80);
}

TEST_F(WindowStatesTest, MovesOfTheMinimizedPictureAreRecordedForItsState) {
  desktop.SetScreens({kPrimary});
  Load();
  form->Show();
  TVitrel* host = form->Vitrel1;
  host->SetImageMinimize(3);
  host->SetMagnetic(true);
  host->Minimize();
  Pump();
  desktop.MoveWindowTo(Wnd(), Bounds(1000, 1015, 20, 20));
  Pump();
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(1000, 1020, 20, 20)) << "snapped to the bottom";
  host->Normalize();
  Pump();
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(300, 200, 120, 80))
      << "the normal position stays";
  host->Minimize();
  Pump();
  EXPECT_EQ(desktop.Window(Wnd())->Bounds, Bounds(1000, 1020, 20, 20));
}

}  // namespace
}  // namespace vitrel::testing
