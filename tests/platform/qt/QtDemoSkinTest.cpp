// The demo skin (examples/demo/demo.dfm) as a user meets it on a real X
// server through the Qt backend: the host's composed picture on the screen
// over another program's window, a real pointer's clicks, dragging the panel,
// and the tray icon. Run under scripts/desktop-session.sh (Xvfb, xcompmgr,
// trayer); skipped with a message where no X server can be reached.
//
// Nothing sleeps: each check pumps the message loop until what it waits for
// is there, with a limit that only a failure reaches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DemoForm.h"
#include "XDesktopSupport.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/LayerClasses.h"
#include "effects/EffectList.h"
#include "host/Vitrel.h"
#include "imaging/Bitmap32.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/IconHandle.h"
#include "platform/graphics/canvas/Icon.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/Windows.h"

namespace vitrel {
namespace {

using namespace xdesktop;

// Another program's window under the skin, one flat colour, counting the
// presses the X server gives it.
class ForeignWindow : public QWidget {
 public:
  static constexpr Rgb Colour{40, 160, 90};
  std::vector<QPoint> Presses;  // screen points

  ForeignWindow() {
    setWindowFlag(Qt::FramelessWindowHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(Colour.R, Colour.G, Colour.B));
    setPalette(p);
    setAutoFillBackground(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    Presses.push_back(event->globalPosition().toPoint());
  }
};

class QtDemoSkinTest : public ::testing::Test {
 protected:
  static inline qt::TQtWidgetset* widgetset = nullptr;

  static void SetUpTestSuite() {
    widgetset = xdesktop::SelectQtDesktop();
    if (!widgetset) return;
    // The skin names the handlers of the demo's form class.
    RegisterClasses<TForm, TDemoForm>();
    RegisterLayerClasses();
  }

  void SetUp() override {
    if (!widgetset) GTEST_SKIP() << xdesktop::NoDesktopReason();
    const char* root = std::getenv("VITREL_SOURCE_DIR");
    const auto path = std::filesystem::path(root ? root : ".") / "examples/demo/demo.dfm";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty()) << "cannot read the demo skin " << path;

    Pointer("mousemove 5 5");
    below = std::make_unique<ForeignWindow>();
    below->setGeometry(150, 100, 500, 300);
    below->show();
    ASSERT_TRUE(ShotWhen([](const Screenshot& s) {
                  return s.At(151, 101) == ForeignWindow::Colour;
                }).Width > 0);

    TStringStream stream(text);
    form.reset(dynamic_cast<TForm*>(ReadRootComponent(stream, nullptr)));
    ASSERT_NE(form, nullptr);
    host = dynamic_cast<TVitrel*>(form->FindComponent("Vitrel"));
    ASSERT_NE(host, nullptr);
    wnd = form->Handle();
    // The picture is on the screen once what the host composed shows.
    ASSERT_TRUE(ShotWhen([&](const Screenshot& s) { return Mismatch(s).empty(); }).Width > 0)
        << Mismatch(TakeScreenshot());
  }

  void TearDown() override {
    if (!widgetset) return;
    form.reset();
    below.reset();
    Pump();
  }

  void Pump() {
    widgetset->WaitForEvents(0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    QApplication::sendPostedEvents();
  }

  bool PumpUntil(const std::function<bool()>& done) {
    return xdesktop::PumpUntil(
        *widgetset, [this] { Pump(); }, done);
  }

  Screenshot ShotWhen(const std::function<bool(const Screenshot&)>& check) {
    return xdesktop::ShotWhen(
        *widgetset, [this] { Pump(); }, check);
  }

  static void Pointer(const std::string& actions) {
    ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << "xdotool " << actions;
  }

  static void MoveTo(const TPoint& p) {
    Pointer("mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y));
  }

  TRect WindowRect() const {
    RECT r;
    GetWindowRect(wnd, &r);
    return r;
  }

  // The host's composed pixel at (x, y) of the window, premultiplied.
  uint32_t Composed(int x, int y) const {
    const TGPBitmap* bitmap = host->Bitmap()->Bitmap();
    ARGB c = 0;
    bitmap->GetPixel(x, y, &c);
    if (bitmap->GetPixelFormat() == PixelFormat32bppPARGB) return c;
    const uint32_t a = c >> 24;
    const auto channel = [&](int shift) { return ((c >> shift & 0xFF) * a + 127) / 255 << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
  }

  // What the screen must show for Composed(x, y) over the foreign window.
  Rgb Expected(int x, int y) const {
    const uint32_t c = Composed(x, y);
    const int a = static_cast<int>(c >> 24);
    const Rgb bg = ForeignWindow::Colour;
    return {static_cast<int>(c >> 16 & 0xFF) + bg.R * (255 - a) / 255,
            static_cast<int>(c >> 8 & 0xFF) + bg.G * (255 - a) / 255,
            static_cast<int>(c & 0xFF) + bg.B * (255 - a) / 255};
  }

  // The sampled window points whose screen pixel is not the composed one.
  std::string Mismatch(const Screenshot& shot) const {
    const TRect r = WindowRect();
    if (host->Bitmap()->Width() != r.Width() || host->Bitmap()->Height() != r.Height())
      return "the host's picture is not the window's size";
    std::string out;
    for (int y = 0; y < r.Height(); y += 5)
      for (int x = 0; x < r.Width(); x += 5) {
        const Rgb seen = shot.At(r.Left + x, r.Top + y);
        if (!Near(seen, Expected(x, y), 3) && out.size() < 400) {
          std::ostringstream line;
          line << "(" << x << ", " << y << ") " << seen << " for " << Expected(x, y) << "; ";
          out += line.str();
        }
      }
    return out;
  }

  // A point of the window whose composed alpha satisfies the check.
  TPoint Find(const std::function<bool(uint32_t alpha)>& check, const TRect& within) const {
    for (int y = within.Top; y < within.Bottom; ++y)
      for (int x = within.Left; x < within.Right; ++x)
        if (check(Composed(x, y) >> 24)) return {x, y};
    return {-1, -1};
  }

  std::unique_ptr<ForeignWindow> below;
  std::unique_ptr<TForm> form;
  TVitrel* host = nullptr;
  HWND wnd = nullptr;
};

TEST_F(QtDemoSkinTest, TheScreenShowsTheComposedPictureOverTheWindowBelow) {
  const TRect r = WindowRect();
  const Screenshot shot = TakeScreenshot();
  EXPECT_EQ(Mismatch(shot), "");
  // The sampled match means something only if the skin has all three kinds.
  int clear = 0, opaque = 0, soft = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      const uint32_t a = Composed(x, y) >> 24;
      (a == 0 ? clear : a == 255 ? opaque : soft)++;
      if (a == 0) {
        ASSERT_EQ(shot.At(r.Left + x, r.Top + y), ForeignWindow::Colour) << x << ", " << y;
      }
    }
  EXPECT_GT(clear, 0);
  EXPECT_GT(opaque, 0);
  EXPECT_GT(soft, 0);
}

TEST_F(QtDemoSkinTest, ClicksOnTheButtonReachTheHostAndOnClearPixelsTheWindowBelow) {
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(form->FindComponent("PlayButton"));
  ASSERT_NE(play, nullptr);
  const TRect r = WindowRect();
  const TPoint face{play->Left() + 13, play->Top() + 13};
  ASSERT_EQ(Composed(face.X, face.Y) >> 24, 255u) << "the button's face is opaque";
  // Right of every layer: the window's transparent strip.
  const TPoint clear = Find([](uint32_t a) { return a == 0; },
                            Rect(r.Width() - 8, r.Height() / 2, r.Width(), r.Height()));
  ASSERT_GE(clear.X, 0) << "the skin has no transparent pixel at its right edge";

  MoveTo(TPoint{r.Left + face.X, r.Top + face.Y});
  ASSERT_TRUE(PumpUntil([&] { return host->CurrentControl() == play; }))
      << "the pointer over the button did not make it the host's current control";
  Pointer("mousedown 1");
  EXPECT_TRUE(PumpUntil([&] { return play->ButtonLayerState() == blsDown; }));
  Pointer("mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return play->ButtonLayerState() == blsOver; }));
  Pump();
  EXPECT_TRUE(below->Presses.empty());

  const QPoint at(r.Left + clear.X, r.Top + clear.Y);
  Pointer("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1");
  ASSERT_TRUE(PumpUntil([&] { return !below->Presses.empty(); }))
      << "a click on a transparent pixel did not reach the window below";
  EXPECT_EQ(below->Presses, std::vector<QPoint>{at});
  EXPECT_EQ(play->ButtonLayerState(), blsNormal);
}

// The hover cross-fade of the play button pushes a picture a step as fast as
// the message loop turns; on the desktop each push waits for the next frame
// of the screen, so that the ten steps last about ten frames and can be seen.
TEST_F(QtDemoSkinTest, TheHoverFadeRunsAtThePaceOfTheDisplay) {
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(form->FindComponent("PlayButton"));
  ASSERT_NE(play, nullptr);
  const int steps = play->Effect()->EffectStep();
  ASSERT_GE(steps, 5);
  const TRect r = WindowRect();
  Clock::time_point started{};
  host->OnChangeCurrentControl = [&](TObject*) {
    if (host->CurrentControl() == play) started = Clock::now();
  };
  MoveTo(TPoint{r.Left + play->Left() + 13, r.Top + play->Top() + 13});
  ASSERT_TRUE(PumpUntil([&] {
    return started != Clock::time_point{} && host->EffectList()->Count() == 0;
  })) << "the fade never ran to its end";
  const auto lasted = Clock::now() - started;
  host->OnChangeCurrentControl = nullptr;
  const auto frame = qt::TQtWidgetset::FrameInterval(*widgetset->WidgetOf(HandleValue(wnd)));
  EXPECT_GE(lasted, (steps - 2) * frame)
      << "a fade of " << steps << " steps lasted "
      << std::chrono::duration_cast<std::chrono::microseconds>(lasted).count() << " us";
  EXPECT_LE(lasted, 4 * steps * frame)
      << "a fade of " << steps << " steps lasted "
      << std::chrono::duration_cast<std::chrono::microseconds>(lasted).count() << " us";
}

TEST_F(QtDemoSkinTest, DraggingThePanelMovesTheWindow) {
  auto* panel = dynamic_cast<TControl*>(form->FindComponent("Panel"));
  ASSERT_NE(panel, nullptr);
  const TRect start = WindowRect();
  // The panel's lower right part, clear of the title and the buttons.
  const TPoint grip{start.Left + panel->Left() + 250, start.Top + panel->Top() + 95};
  ASSERT_EQ(host->HitTest(Point(grip.X - start.Left, grip.Y - start.Top)), panel);
  MoveTo(grip);
  Pointer("mousedown 1");
  ASSERT_TRUE(PumpUntil([&] { return host->IsDragging(); })) << "the press did not start a drag";
  const int steps = 8;
  for (int step = 1; step <= steps; ++step) {
    MoveTo(TPoint{grip.X + 5 * step, grip.Y + 3 * step});
    TRect now;
    EXPECT_TRUE(PumpUntil([&] {
      now = WindowRect();
      return now.Left == start.Left + 5 * step && now.Top == start.Top + 3 * step;
    })) << "step "
        << step << ": at " << now.Left << ", " << now.Top;
  }
  Pointer("mouseup 1");
  ASSERT_TRUE(PumpUntil([&] { return !host->IsDragging(); }));
  EXPECT_EQ(form->Left(), start.Left + 5 * steps);
  EXPECT_EQ(form->Top(), start.Top + 3 * steps);
  // The picture went along: it shows at the new place, the old place is bare.
  MoveTo(TPoint{5, 5});
  EXPECT_TRUE(ShotWhen([&](const Screenshot& s) { return Mismatch(s).empty(); }).Width > 0);
  EXPECT_EQ(TakeScreenshot().At(start.Left + 20, start.Top + 20), ForeignWindow::Colour);
}

// Two clicks of a real pointer, as far apart as users click, on the window
// minimised to its image: the window manager makes the second press a double
// click from its timing, as on the headless desktop: the first press and
// release are clicks, the second press is the double click, which restores
// the window (so the last release is no click of the image).
TEST_F(QtDemoSkinTest, ADoubleClickOnTheMinimisedImageIsADoubleClickAndRestoresIt) {
  const int kDelaysMs[] = {30, 80, 150};
  int clicks = 0, doubleClicks = 0;
  host->OnClick = [&](TObject*) { ++clicks; };
  host->OnDblClick = [&](TObject*) {
    ++doubleClicks;
    host->Normalize();
  };
  for (const int delay : kDelaysMs) {
    SCOPED_TRACE("clicks " + std::to_string(delay) + " ms apart");
    clicks = doubleClicks = 0;
    host->Minimize();
    ASSERT_TRUE(PumpUntil([&] {
      const TRect r = WindowRect();
      return host->Bitmap()->Width() == r.Width() && host->Bitmap()->Height() == r.Height() &&
             Find([](uint32_t a) { return a == 255; }, Rect(0, 0, r.Width(), r.Height())).X >= 0;
    }));
    const TRect r = WindowRect();
    const TPoint on = Find([](uint32_t a) { return a == 255; }, Rect(0, 0, r.Width(), r.Height()));
    MoveTo(TPoint{r.Left + on.X, r.Top + on.Y});
    Pointer("click --repeat 2 --delay " + std::to_string(delay) + " 1");
    EXPECT_TRUE(PumpUntil([&] { return doubleClicks == 1 && clicks == 2; }))
        << clicks << " clicks and " << doubleClicks << " double clicks";
    EXPECT_EQ(host->LayerState(), lsNormal);
    // Clear of the double-click time before the next pair.
    MoveTo(TPoint{5, 5});
    const auto until = Clock::now() + std::chrono::milliseconds(GetDoubleClickTime() + 50);
    PumpUntil([&] { return Clock::now() > until; });
  }
  host->OnClick = nullptr;
  host->OnDblClick = nullptr;
}

// The tray host's panel, which widens for the icons it embeds; Left < 0 when there is none.
TRect TrayPanel() {
  const std::string info = Output("xwininfo -name panel");
  const auto field = [&](const std::string& name) {
    const auto at = info.find(name);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
  };
  return Bounds(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                field("Height:"));
}

TEST_F(QtDemoSkinTest, MinimisedToTheTrayTheIconAppearsInTheTrayHost) {
  const auto panel = TrayPanel;
  if (panel().Left < 0) GTEST_SKIP() << "no tray host (trayer) runs in this session";
  std::vector<uint8_t> orange(16 * 16 * 4);
  for (size_t i = 0; i < orange.size(); i += 4) {
    orange[i] = 0;
    orange[i + 1] = 128;
    orange[i + 2] = 255;
    orange[i + 3] = 255;
  }
  TIcon icon;
  icon.SetHandle(CreateIconFromPixels(16, 16, orange.data()));
  ASSERT_FALSE(icon.GetEmpty());
  host->SetIcon(&icon);

  const TRect r = WindowRect();
  host->MinimizeToTray();
  const TTrayKey key{HandleValue(host->IconHandle()), TrayIconId};
  TRect place;
  TPoint centre;
  ASSERT_TRUE(PumpUntil([&] {
    place = widgetset->TrayIconGeometry(key);
    centre = {(place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2};
    return !place.IsEmpty() && panel().Contains(centre);
  })) << "the icon never reached the tray host: at "
      << place.Left << ", " << place.Top << " (" << place.Width() << " x " << place.Height() << ")";
  const Screenshot shot = ShotWhen([&](const Screenshot& s) {
    return s.At(centre.X, centre.Y) == (Rgb{255, 128, 0}) &&
           s.At(r.Left + 150, r.Top + 80) == ForeignWindow::Colour;
  });
  EXPECT_EQ(shot.At(centre.X, centre.Y), (Rgb{255, 128, 0})) << "the icon is not drawn";
  EXPECT_EQ(shot.At(r.Left + 150, r.Top + 80), ForeignWindow::Colour) << "the skin stayed shown";
  EXPECT_FALSE(IsWindowVisible(wnd));

  // Back from the tray: the icon goes and the skin shows again.
  host->SetIconVisible(false);
  EXPECT_TRUE(PumpUntil([&] { return widgetset->TrayIconGeometry(key).IsEmpty(); }));
  EXPECT_TRUE(ShotWhen([&](const Screenshot& s) { return Mismatch(s).empty(); }).Width > 0);
}

// A host whose Icon is empty still shows an icon in the tray host: the
// application's (Application->Icon), else the program's default one, never
// a blank square.
TEST_F(QtDemoSkinTest, ATrayIconWithoutAPictureShowsTheApplicationsIconOrTheProgramsDefault) {
  if (TrayPanel().Left < 0) GTEST_SKIP() << "no tray host (trayer) runs in this session";
  ASSERT_TRUE(host->Icon()->GetEmpty());
  std::vector<uint8_t> green(16 * 16 * 4);
  for (size_t i = 0; i < green.size(); i += 4) {
    green[i] = 40;
    green[i + 1] = 200;
    green[i + 2] = 20;
    green[i + 3] = 255;
  }
  TIcon applicationIcon;
  applicationIcon.SetHandle(CreateIconFromPixels(16, 16, green.data()));
  const struct {
    const char* Name;
    TIcon* ApplicationIcon;
    Rgb Shows;  // a colour inside the icon
  } cases[] = {
      {"the program's default icon", nullptr, Rgb{60, 110, 190}},
      {"the application's icon", &applicationIcon, Rgb{20, 200, 40}},
  };
  const TTrayKey key{HandleValue(host->IconHandle()), TrayIconId};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIcon none;
    Application->SetIcon(c.ApplicationIcon ? c.ApplicationIcon : &none);
    host->MinimizeToTray();
    TRect place;
    ASSERT_TRUE(PumpUntil([&] {
      place = widgetset->TrayIconGeometry(key);
      return !place.IsEmpty() &&
             TrayPanel().Contains({(place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2});
    })) << "the icon never reached the tray host";
    const auto showsColour = [&](const Screenshot& shot) {
      for (int y = place.Top; y < place.Bottom; ++y)
        for (int x = place.Left; x < place.Right; ++x)
          if (Near(shot.At(x, y), c.Shows, 6)) return true;
      return false;
    };
    EXPECT_TRUE(showsColour(ShotWhen(showsColour)))
        << "no pixel of " << c.Shows << " in the icon at " << place.Left << ", " << place.Top;
    host->SetIconVisible(false);
    EXPECT_TRUE(PumpUntil([&] { return widgetset->TrayIconGeometry(key).IsEmpty(); }));
  }
  TIcon none;
  Application->SetIcon(&none);
}

}  // namespace
}  // namespace vitrel
