/*
 * Checks that the global Screen answers from whatever the fixture's desktop currently reports, and
 * that it tracks the forms that exist. The first test sets two monitors, reads them back by index,
 * point and window, then swaps in a single monitor and expects the same Screen to follow. The
 * second test creates and frees forms and watches their positions in the list.
 */
#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/Screen.h"

namespace vitrel::testing {
namespace {

class ScreenTest : public ControlsTest {};

TEST_F(ScreenTest, MonitorsBoundsAndWorkAreasComeFromTheDesktop) {
  desktop.SetScreens({{Rect(0, 0, 1920, 1080), Rect(60, 0, 1920, 1080), true},
                      {Rect(1920, 0, 3840, 1200), Rect(1920, 0, 3840, 1160), false}});
  EXPECT_EQ(Screen->Width(), 1920);
  EXPECT_EQ(Screen->Height(), 1080);
  EXPECT_EQ(Screen->WorkAreaRect(), Rect(60, 0, 1920, 1080));
  // The desktop is the union of both bounds, so its height of 1200 comes from the taller second
  // monitor.
  EXPECT_EQ(Screen->DesktopRect(), Rect(0, 0, 3840, 1200));
  ASSERT_EQ(Screen->MonitorCount(), 2);
  struct Case {
    TRect Bounds, Work;
    bool Primary;
  };
  const Case cases[] = {{Rect(0, 0, 1920, 1080), Rect(60, 0, 1920, 1080), true},
                        {Rect(1920, 0, 3840, 1200), Rect(1920, 0, 3840, 1160), false}};
  for (int i = 0; i < 2; ++i) {
    TMonitor* m = Screen->Monitors(i);
    EXPECT_EQ(m->MonitorNum(), i);
    EXPECT_EQ(m->BoundsRect(), cases[i].Bounds);
    EXPECT_EQ(m->WorkareaRect(), cases[i].Work);
    EXPECT_EQ(m->Primary(), cases[i].Primary);
    EXPECT_NE(m->Handle(), nullptr);
  }
  EXPECT_EQ(Screen->MonitorFromPoint(Point(2000, 10)), Screen->Monitors(1));
  EXPECT_EQ(Screen->MonitorFromPoint(Point(-500, 10)), Screen->Monitors(0));  // the nearest
  EXPECT_EQ(Screen->PrimaryMonitor(), Screen->Monitors(0));

  // A left edge of 3000 falls between 1920 and 3840, so the window belongs to the second monitor.
  std::unique_ptr<TForm> form(MakeForm(3000, 100, 100, 100));
  form->Show();
  EXPECT_EQ(Screen->MonitorFromWindow(form->Handle()), Screen->Monitors(1));

  // The monitor objects stay while nothing changes and follow a change.
  TMonitor* second = Screen->Monitors(1);
  EXPECT_EQ(Screen->Monitors(1), second);
  desktop.SetScreens({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 984), true}});
  EXPECT_EQ(Screen->MonitorCount(), 1);
  EXPECT_EQ(Screen->Monitors(0)->WorkareaRect(), Rect(0, 0, 1280, 984));
  EXPECT_THROW(Screen->Monitors(1), EListError);
}

TEST_F(ScreenTest, FormsListsEveryFormWhileItExists) {
  // The list may already hold forms, so positions are relative to this count.
  const int before = Screen->FormCount();
  auto* a = new TForm(nullptr);
  auto* b = new TForm(nullptr);
  ASSERT_EQ(Screen->FormCount(), before + 2);
  EXPECT_EQ(Screen->Forms(before), a);
  EXPECT_EQ(Screen->Forms(before + 1), b);
  // Freeing a closes the gap, and b moves down by one.
  a->Free();
  EXPECT_EQ(Screen->FormCount(), before + 1);
  EXPECT_EQ(Screen->Forms(before), b);
  b->Free();
}

}  // namespace
}  // namespace vitrel::testing
