// The window manager on a real X server through the Qt backend: what a
// screenshot of the root window shows, where a real pointer's clicks land,
// windows moved by the program, by the desktop and by dragging, and the
// notification area. Run under scripts/desktop-session.sh (Xvfb, xcompmgr,
// trayer); skipped with a message where no X server can be reached.
//
// Nothing here sleeps: the X server, the compositing manager and the tray host
// work on their own, so each check repeats until what it waits for is on the
// screen, with a generous limit that only a failure reaches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "XDesktopSupport.h"
#include "platform/qt/QtWidgetset.h"
#include "platform/widgetset/WidgetsetRegistry.h"
#include "platform/windows/Windows.h"

namespace vitrel {
namespace {

using namespace xdesktop;

// A picture for UpdateLayeredWindow: a memory DC with a top-down 32-bit DIB.
struct Picture {
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;
  uint32_t* Bits = nullptr;
  int Width, Height;
  Picture(int w, int h) : Width(w), Height(h) {
    DC = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    void* memory = nullptr;
    Bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    Bits = static_cast<uint32_t*>(memory);
    Old = SelectObject(DC, Bitmap);
  }
  ~Picture() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  // Premultiplied 0xAARRGGBB over the rectangle.
  void Fill(const TRect& r, uint32_t argb) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) Bits[y * Width + x] = argb;
  }
  BOOL PushTo(HWND wnd, BYTE constantAlpha = 255, POINT* at = nullptr) {
    SIZE size{Width, Height};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, AC_SRC_ALPHA};
    return user32::UpdateLayeredWindow(wnd, nullptr, at, &size, DC, &origin, 0, &blend, ULW_ALPHA);
  }
  // A push that says only `changed` differs from the picture shown.
  BOOL PushPartTo(HWND wnd, const RECT& changed) {
    SIZE size{Width, Height};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info;
    info.psize = &size;
    info.hdcSrc = DC;
    info.pptSrc = &origin;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = &changed;
    return user32::UpdateLayeredWindowIndirect(wnd, &info);
  }
};

// One message as the window's method got it, noted before any handling.
struct Received {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// The widgetset is chosen once for the suite, while the background picture, the windows and the
// message log belong to one test. Tests make windows through MakeWindow, act on them, and then
// wait with PumpUntil or ShotWhen, because the effects arrive from other processes.
class QtDesktopTest : public ::testing::Test {
 protected:
  // Stays null when no X desktop can be reached, and both SetUp and TearDown check for that.
  static inline qt::TQtWidgetset* widgetset = nullptr;

  static void SetUpTestSuite() { widgetset = xdesktop::SelectQtDesktop(); }

  void SetUp() override {
    if (!widgetset) GTEST_SKIP() << xdesktop::NoDesktopReason();
    // Handles what the previous test may have left over before the background is photographed.
    Pump();
    background = TakeScreenshot();
    ASSERT_GT(background.Width, 0) << "no screenshot of the root window (ImageMagick import)";
  }

  void TearDown() override {
    // GoogleTest runs TearDown even after SetUp has skipped the test.
    if (!widgetset) return;
    // A test may have destroyed some of its windows already, so each handle is checked first.
    for (HWND wnd : created)
      if (IsWindow(wnd)) DestroyWindow(wnd);
    Pump();
  }

  // Handles what is queued and what the desktop has sent so far.
  void Pump() {
    // The desktop's events are taken in first, so that the loop below can dispatch the messages
    // they lead to within the same call.
    widgetset->WaitForEvents(0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  // Tries the condition after each Pump and gives up after kPatience (ten seconds) with false. The
  // condition runs many times, so it should be cheap to repeat.
  bool PumpUntil(const std::function<bool()>& done) {
    return xdesktop::PumpUntil(
        *widgetset, [this] { Pump(); }, done);
  }

  // Hands back the last screenshot even if the check never held, so callers have to test the
  // pixels again afterwards.
  Screenshot ShotWhen(const std::function<bool(const Screenshot&)>& check) {
    return xdesktop::ShotWhen(
        *widgetset, [this] { Pump(); }, check);
  }

  HWND MakeWindow(const TRect& bounds, DWORD exStyle, const char16_t* title) {
    HWND wnd = CreateWindowExW(exStyle, u"QtDesktopTest", title, WS_POPUP, bounds.Left, bounds.Top,
                               bounds.Width(), bounds.Height(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(wnd, nullptr);
    // The method is attached after creation, so messages sent while the window is being created
    // are not in the log.
    SetWindowMethod(wnd, [this, wnd](TMessage& m) {
      log.push_back({wnd, m.Msg, m.WParam, m.LParam});
      // One hook serves all windows of the test, so it has to compare the handle itself.
      // DefWindowProcW runs after it and overwrites any result it sets.
      if (onMessage) onMessage(wnd, m);
      m.Result = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam);
    });
    created.push_back(wnd);
    return wnd;
  }

  // A layered window of 120 x 80 at (100, 100): the left half opaque red, the
  // right half transparent but for a half-transparent blue strip at x 90..100.
  HWND RedHalf(Picture& picture, BYTE constantAlpha = 255) {
    HWND wnd = MakeWindow(Bounds(100, 100, 120, 80), WS_EX_LAYERED, u"vitrel-layered");
    // Pixels are 0xAARRGGBB: columns 0 to 59 get alpha 255 and full red.
    picture.Fill(Rect(0, 0, 60, 80), 0xFFFF0000);
    // Alpha 0x80 with a blue of 0x80 is full blue at half strength, premultiplied. On the screen
    // the strip covers x 190 to 199.
    picture.Fill(Rect(90, 0, 100, 80), 0x80000080);
    EXPECT_TRUE(picture.PushTo(wnd, constantAlpha));
    // Shown only after the picture has been pushed, and without taking the activation.
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    return wnd;
  }

  // Copies the matching entries in order of arrival. Tests that count messages clear the log
  // before they act.
  std::vector<Received> Messages(HWND wnd, UINT msg) const {
    std::vector<Received> out;
    for (const Received& r : log)
      if (r.Wnd == wnd && r.Msg == msg) out.push_back(r);
    return out;
  }

  static void Pointer(const std::string& actions) {
    // Returns when xdotool has ended, which can be before the window has handled the input, so
    // callers pump afterwards. A failed assertion leaves only this function and the test itself
    // goes on.
    ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << "xdotool " << actions;
  }

  // The root window before the test made any window, used as the expected colour wherever nothing
  // should be drawn.
  Screenshot background;
  std::vector<HWND> created;
  std::vector<Received> log;
  // Optional hook for a test that has to react while a message is being handled, such as painting
  // or dragging.
  std::function<void(HWND, TMessage&)> onMessage;
};

TEST_F(QtDesktopTest, DesktopFactsComeFromTheXServer) {
  EXPECT_TRUE(widgetset->CompositingManagerRunning()) << "the session runs xcompmgr";
  const std::string root = Output("xwininfo -root");
  // Reads the number after the first occurrence of a label, as in "Width: 1280" giving 1280. A
  // missing label gives -1, which no real size can equal.
  const auto field = [&](const std::string& name) {
    const auto at = root.find(name);
    return at == std::string::npos ? -1 : std::atoi(root.c_str() + at + name.size());
  };
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), field("Width:"));
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), field("Height:"));
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.Width(), field("Width:")) << "no panel reserves space without a window manager";

  // The cursor is checked in both directions: set here and read by xdotool, then moved by xdotool
  // and read here. Nothing is pumped in between, so GetCursorPos has to know the new place without
  // the test handling an event first.
  ASSERT_TRUE(SetCursorPos(321, 234));
  EXPECT_NE(Output("xdotool getmouselocation").find("x:321 y:234"), std::string::npos);
  Pointer("mousemove 45 67");
  POINT cursor;
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor, (POINT{45, 67}));

  EXPECT_EQ(GetDoubleClickTime(),
            static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
  // Qt gives the distance allowed to either side of the first click, while the metric is the width
  // of the whole rectangle around it, hence the factor of two.
  EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK),
            2 * QGuiApplication::styleHints()->mouseDoubleClickDistance());
}

TEST_F(QtDesktopTest, TransparentPixelsShowTheBackgroundAndOpaqueOnesThePushedColour) {
  struct Case {
    BYTE ConstantAlpha;
    Rgb Opaque;  // what the red half shows over the background
  };
  // One sample stands for the background under both the red half and the strip, so the root window
  // must have the same colour at both places.
  const Rgb bg = background.At(130, 140);
  const auto over = [&](int r, int g, int b, int a) {  // premultiplied r, g, b with alpha a
    // Source-over for premultiplied colours. With a background value of 100, a red of 128 at alpha
    // 128 gives 128 + 100 * 127 / 255 = 177. The division cuts off fractions, and Near absorbs
    // such rounding.
    return Rgb{r + bg.R * (255 - a) / 255, g + bg.G * (255 - a) / 255, b + bg.B * (255 - a) / 255};
  };
  // A constant alpha of 128 turns opaque red into a red of 128 with alpha 128.
  const Case cases[] = {{255, {255, 0, 0}}, {128, over(128, 0, 0, 128)}};
  for (const Case& c : cases) {
    SCOPED_TRACE("constant alpha " + std::to_string(c.ConstantAlpha));
    Picture picture(120, 80);
    HWND wnd = RedHalf(picture, c.ConstantAlpha);
    // The strip is half transparent already, so a constant alpha of 128 halves it again: 128 * 128
    // / 255 is about 64, for colour and alpha alike.
    const Rgb strip = c.ConstantAlpha == 255 ? over(0, 0, 128, 128) : over(0, 0, 64, 64);
    const Screenshot shot = ShotWhen([&](const Screenshot& s) {
      return Near(s.At(130, 140), c.Opaque) && Near(s.At(195, 140), strip);
    });
    // The first and last pixel of the red half: 100 + 59 = 159 and 100 + 79 = 179.
    EXPECT_TRUE(Near(shot.At(100, 100), c.Opaque)) << shot.At(100, 100);
    EXPECT_TRUE(Near(shot.At(159, 179), c.Opaque)) << shot.At(159, 179);
    EXPECT_TRUE(Near(shot.At(195, 140), strip)) << shot.At(195, 140) << " for " << strip;
    // The first column after the red, a point just before the strip, the last pixel of the window,
    // and one pixel outside it. Nothing is blended there, so the colours must match exactly.
    for (const TPoint p : {TPoint{160, 100}, TPoint{185, 150}, TPoint{219, 179}, TPoint{99, 99}})
      EXPECT_EQ(shot.At(p.X, p.Y), background.At(p.X, p.Y)) << "at " << p.X << ", " << p.Y;
    // The window goes before the next case, and the wait below gives the desktop time to repaint,
    // so that old pixels do not mix with new ones.
    DestroyWindow(wnd);
    EXPECT_TRUE(ShotWhen([&](const Screenshot& s) {
                  return s.At(130, 140) == background.At(130, 140);
                }).Width > 0);
  }
}

// Pushes one after the other show each picture, not one kept from before,
// and a window shown again after hiding repaints the last one: the backend
// keeps the window manager's pictures without copying them, and the caller's
// bitmap may change right after each push.
TEST_F(QtDesktopTest, EachPushShowsItsPictureAndAWindowShownAgainTheLastOne) {
  HWND wnd = MakeWindow(Bounds(100, 100, 120, 80), WS_EX_LAYERED, u"vitrel-pushes");
  Picture picture(120, 80);
  const struct {
    uint32_t Argb;
    Rgb Shows;
  } colours[] = {{0xFFFF0000, {255, 0, 0}},
                 {0xFF00FF00, {0, 255, 0}},
                 {0xFF0000FF, {0, 0, 255}},
                 {0xFFFFFF00, {255, 255, 0}}};
  bool shown = false;
  for (const auto& c : colours) {
    picture.Fill(Rect(0, 0, 120, 80), c.Argb);
    ASSERT_TRUE(picture.PushTo(wnd));
    picture.Fill(Rect(0, 0, 120, 80), 0xFF808080);  // the caller's bitmap moves on
    if (!shown) ShowWindow(wnd, SW_SHOWNOACTIVATE);
    shown = true;
    EXPECT_TRUE(Near(
        ShotWhen([&](const Screenshot& s) { return Near(s.At(150, 140), c.Shows); }).At(150, 140),
        c.Shows))
        << "push of " << c.Shows;
  }
  ShowWindow(wnd, SW_HIDE);
  EXPECT_TRUE(ShotWhen([&](const Screenshot& s) {
                return s.At(150, 140) == background.At(150, 140);
              }).Width > 0);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  const Rgb last = colours[3].Shows;
  EXPECT_TRUE(Near(
      ShotWhen([&](const Screenshot& s) { return Near(s.At(150, 140), last); }).At(150, 140), last))
      << "shown again without the last picture";
}

TEST_F(QtDesktopTest, OrdinaryWindowsShowTheirPaintedBufferOpaque) {
  HWND wnd = MakeWindow(Bounds(300, 100, 120, 80), 0, u"vitrel-ordinary");
  // Set before the window is shown, so that the first WM_PAINT already finds it.
  onMessage = [&](HWND w, TMessage& m) {
    if (w != wnd || m.Msg != WM_PAINT) return;
    PAINTSTRUCT paint;
    BeginPaint(wnd, &paint);
    TGPSurface surface;
    ASSERT_TRUE(GetDCSurface(paint.hdc, surface));
    for (int y = 0; y < surface.Height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(surface.Row(y));
      // Blue on the left; green with an alpha of 0 on the right, shown opaque all the same.
      for (int x = 0; x < surface.Width; ++x) row[x] = x < 60 ? 0xFF0000FF : 0x0000FF00;
    }
    EndPaint(wnd, &paint);
  };
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  // No tolerance is needed because nothing is blended. The points are columns 30 and 100 of the
  // window, one on each side of the border at 60.
  const Screenshot shot = ShotWhen([](const Screenshot& s) {
    return s.At(330, 140) == (Rgb{0, 0, 255}) && s.At(400, 140) == (Rgb{0, 255, 0});
  });
  EXPECT_EQ(shot.At(300, 100), (Rgb{0, 0, 255}));
  EXPECT_EQ(shot.At(419, 179), (Rgb{0, 255, 0}));
  // One pixel beyond the bottom right corner, since the window ends at 419, 179.
  EXPECT_EQ(shot.At(420, 180), background.At(420, 180));
}

// A window of another program as far as the window manager knows: only the X
// server decides whether it gets a click.
class ForeignWindow : public QWidget {
 public:
  std::vector<QPoint> Presses;  // screen points

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Kept in screen coordinates, so that a press compares directly with the position given to
    // xdotool.
    Presses.push_back(event->globalPosition().toPoint());
  }
};

TEST_F(QtDesktopTest, ClicksOnOpaquePixelsReachTheWindowAndOnTransparentOnesTheWindowBelow) {
  ForeignWindow below;
  // Without a frame the widget's own area begins exactly at 80, 80.
  below.setWindowFlag(Qt::FramelessWindowHint);
  below.setGeometry(80, 80, 300, 200);
  // Shown before the layered window is created, so that it lies beneath it. It covers x 80 to 379
  // and y 80 to 279, which includes every point clicked below.
  below.show();
  Picture picture(120, 80);
  HWND layered = RedHalf(picture);
  // Clicking earlier could hit the window below simply because the layered one is not on the
  // screen yet.
  ShotWhen([&](const Screenshot& s) { return s.At(130, 140) == (Rgb{255, 0, 0}); });

  struct Case {
    TPoint At;
    bool Layered;  // reaches the layered window, else the window below
  };
  const Case cases[] = {
      {{130, 140}, true},   // opaque red
      {{180, 140}, false},  // transparent part of the layered window
      {{195, 150}, true},   // the half-transparent strip takes the mouse
      {{219, 179}, false},  // its transparent bottom right corner
      {{300, 250}, false},  // beside the layered window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("click at " + std::to_string(c.At.X) + ", " + std::to_string(c.At.Y));
    log.clear();
    below.Presses.clear();
    Pointer("mousemove " + std::to_string(c.At.X) + " " + std::to_string(c.At.Y) + " click 1");
    ASSERT_TRUE(PumpUntil([&] {
      return !Messages(layered, WM_LBUTTONUP).empty() || !below.Presses.empty();
    })) << "the click reached nobody";
    // One more round, so that a click which wrongly reached both windows is seen before the lists
    // are checked.
    Pump();
    if (c.Layered) {
      const auto downs = Messages(layered, WM_LBUTTONDOWN);
      ASSERT_EQ(downs.size(), 1u);
      // Button messages carry client coordinates: 130, 140 on the screen is 30, 40 in a window at
      // 100, 100.
      EXPECT_EQ(PointFromLParam(downs[0].LParam), (TPoint{c.At.X - 100, c.At.Y - 100}));
      EXPECT_TRUE(below.Presses.empty());
    } else {
      EXPECT_TRUE(Messages(layered, WM_LBUTTONDOWN).empty());
      EXPECT_EQ(below.Presses, std::vector<QPoint>{QPoint(c.At.X, c.At.Y)});
    }
  }

  // A notch of the wheel away from the user.
  log.clear();
  // X reports a turn of the wheel as a button, and button 4 is up.
  Pointer("mousemove 130 140 click 4");
  ASSERT_TRUE(PumpUntil([&] { return !Messages(layered, WM_MOUSEWHEEL).empty(); }));
  const Received wheel = Messages(layered, WM_MOUSEWHEEL)[0];
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.WParam), 120);
  // Unlike button messages, WM_MOUSEWHEEL carries screen coordinates, so nothing is subtracted.
  EXPECT_EQ(PointFromLParam(wheel.LParam), (TPoint{130, 140}));
}

// Pushes of a changed part, as a fading control makes them: the screen
// shows the new pixels inside the part and keeps the old ones outside it
// (whatever the caller's bitmap holds there), and clicks follow the new
// shape, whose runs cross, touch and end at the part's edges.
TEST_F(QtDesktopTest, APushOfAChangedPartShowsItAndMovesTheClickableShapeWithIt) {
  ForeignWindow below;
  below.setWindowFlag(Qt::FramelessWindowHint);
  below.setGeometry(80, 80, 300, 200);
  below.show();
  HWND wnd = MakeWindow(Bounds(100, 100, 120, 80), WS_EX_LAYERED, u"vitrel-parts");
  Picture picture(120, 80);
  // Opaque red with a transparent band at x 40..60.
  picture.Fill(Rect(0, 0, 120, 80), 0xFFFF0000);
  picture.Fill(Rect(40, 0, 60, 80), 0);
  ASSERT_TRUE(picture.PushTo(wnd));
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  Rgb behind;  // the window below, where nothing covers it
  ShotWhen([&](const Screenshot& s) {
    behind = s.At(90, 90);
    return s.At(110, 110) == red && s.At(150, 110) == behind;
  });

  // The part x 30..90, y 20..60: blue, the band green and opaque, a hole at
  // x 70..90 up to the part's right edge. Outside it the bitmap turns yellow.
  const RECT part{30, 20, 90, 60};
  picture.Fill(Rect(0, 0, 120, 80), 0xFFFFFF00);
  picture.Fill(Rect(30, 20, 90, 60), 0xFF0000FF);
  picture.Fill(Rect(40, 20, 60, 60), 0xFF00FF00);
  picture.Fill(Rect(70, 20, 90, 60), 0);
  ASSERT_TRUE(picture.PushPartTo(wnd, part));
  struct Spot {
    TPoint At;  // on the screen
    Rgb Shows;
    bool Layered;  // a click there reaches the layered window, else the one below
  };
  const Spot spots[] = {
      {{110, 110}, red, true},       // above and left of the part: as before
      {{150, 110}, behind, false},   // the band above the part: still transparent
      {{150, 140}, green, true},     // the band inside the part: opaque now
      {{135, 140}, blue, true},      // the part
      {{180, 140}, behind, false},   // the hole
      {{189, 159}, behind, false},   // the hole's corner, the part's last pixel
      {{190, 140}, red, true},       // right of the part, next to the hole
      {{150, 160}, behind, false},   // the band below the part
      {{125, 165}, red, true},       // below the part
  };
  const Screenshot shot = ShotWhen([&](const Screenshot& s) {
    for (const Spot& spot : spots)
      if (s.At(spot.At.X, spot.At.Y) != spot.Shows) return false;
    return true;
  });
  for (const Spot& spot : spots)
    EXPECT_EQ(shot.At(spot.At.X, spot.At.Y), spot.Shows) << "at " << spot.At.X << ", " << spot.At.Y;

  const auto clickReaches = [&](TPoint at) -> int {  // 1: the layered window, 0: below, -1: none
    log.clear();
    below.Presses.clear();
    Pointer("mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) + " click 1");
    if (!PumpUntil([&] {
          return !Messages(wnd, WM_LBUTTONUP).empty() || !below.Presses.empty();
        }))
      return -1;
    Pump();
    return Messages(wnd, WM_LBUTTONDOWN).empty() ? 0 : 1;
  };
  for (const Spot& spot : spots)
    EXPECT_EQ(clickReaches(spot.At), spot.Layered ? 1 : 0)
        << "click at " << spot.At.X << ", " << spot.At.Y;

  // The hole closes again in a part of its own.
  picture.Fill(Rect(70, 20, 90, 60), 0xFFFF0000);
  ASSERT_TRUE(picture.PushPartTo(wnd, RECT{70, 20, 90, 60}));
  EXPECT_EQ(ShotWhen([&](const Screenshot& s) { return s.At(180, 140) == red; }).At(180, 140), red);
  EXPECT_EQ(clickReaches({180, 140}), 1);
  EXPECT_EQ(clickReaches({150, 110}), 0) << "the band above stays transparent";
}

TEST_F(QtDesktopTest, WindowsMoveByTheProgramByTheDesktopAndByDragging) {
  Picture picture(120, 80);
  HWND wnd = RedHalf(picture);
  const auto redAt = [&](int x, int y) {
    // The coordinates are captured by value because the returned check outlives this call.
    return [x, y](const Screenshot& s) { return s.At(x, y) == (Rgb{255, 0, 0}); };
  };
  ShotWhen(redAt(130, 140));

  // The program moves it.
  ASSERT_TRUE(SetWindowPos(wnd, nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  // The same pixel of the picture as before, 30 right and 40 down from the window's new corner.
  Screenshot shot = ShotWhen(redAt(430, 340));
  EXPECT_EQ(shot.At(430, 340), (Rgb{255, 0, 0}));
  EXPECT_EQ(shot.At(130, 140), background.At(130, 140));

  // The desktop moves it: the window manager learns the new place.
  const uintptr_t native = widgetset->NativeWindow(HandleValue(wnd));
  ASSERT_NE(native, 0u);
  Pointer("windowmove " + std::to_string(native) + " 500 350");
  RECT r;
  // The rectangle changes only once the desktop's notice has been handled, so it is read again
  // after each Pump.
  EXPECT_TRUE(PumpUntil([&] {
    GetWindowRect(wnd, &r);
    return r == Bounds(500, 350, 120, 80);
  })) << "at "
      << r.Left << ", " << r.Top;
  EXPECT_FALSE(Messages(wnd, WM_MOVE).empty());

  // Dragged by its opaque part, as the host drags a draggable layer: each
  // mouse movement moves the window by the cursor's movement.
  POINT last{};
  bool dragging = false;
  onMessage = [&](HWND w, TMessage& m) {
    if (w != wnd) return;
    POINT c;
    // Read in screen coordinates, because the client coordinates in a mouse message shift as the
    // window itself moves.
    GetCursorPos(&c);
    if (m.Msg == WM_LBUTTONDOWN) {
      dragging = true;
      last = c;
    } else if (m.Msg == WM_LBUTTONUP) {
      dragging = false;
    } else if (m.Msg == WM_MOUSEMOVE && dragging && c != last) {
      RECT now;
      GetWindowRect(wnd, &now);
      // Adds the cursor's movement to the current corner: from 520, 370 to 526, 374 the window
      // goes from 500, 350 to 506, 354.
      SetWindowPos(wnd, nullptr, now.Left + c.X - last.X, now.Top + c.Y - last.Y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
      last = c;
    }
  };
  Pointer("mousemove 520 370 mousedown 1");
  // The press has to be handled before the pointer moves on. Otherwise last would start from a
  // later position and the window would lag behind by the difference.
  ASSERT_TRUE(PumpUntil([&] { return dragging; }));
  for (int step = 1; step <= 10; ++step) {
    Pointer("mousemove " + std::to_string(520 + 6 * step) + " " + std::to_string(370 + 4 * step));
    ASSERT_TRUE(PumpUntil([&] {
      GetWindowRect(wnd, &r);
      return r.Left == 500 + 6 * step && r.Top == 350 + 4 * step;
    })) << "step "
        << step << ": at " << r.Left << ", " << r.Top;
  }
  Pointer("mouseup 1");
  ASSERT_TRUE(PumpUntil([&] { return !dragging; }));
  // The window now starts at 560, 390, so this point is in its red half. Before the drag it lay
  // over the transparent half, and 520, 370 is now outside the window.
  shot = ShotWhen(redAt(565, 395));
  EXPECT_EQ(shot.At(565, 395), (Rgb{255, 0, 0}));
  EXPECT_EQ(shot.At(520, 370), background.At(520, 370));
}

TEST_F(QtDesktopTest, PopupMenusAreRealMenusAnsweredFromTheKeyboard) {
  HWND owner = MakeWindow(Bounds(50, 50, 100, 100), 0, u"vitrel-menu-owner");
  ShowWindow(owner, SW_SHOW);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 11, u"First");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 12, u"Disabled");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, 13, u"Last");
  struct Case {
    const char* Keys;
    BOOL Chosen;
  };
  // Down from the first item skips the disabled one and the separator.
  const Case cases[] = {{"Down Down Return", 13}, {"Escape", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    // The menu runs its own loop; the keys go in once it is on the screen.
    QTimer typist;
    bool typed = false;
    QObject::connect(&typist, &QTimer::timeout, [&] {
      QWidget* popup = QApplication::activePopupWidget();
      // Does nothing until a popup is visible, and types only once however often the timer fires.
      if (typed || !popup || !popup->isVisible()) return;
      typed = true;
      Pointer(std::string("key ") + c.Keys);
    });
    typist.start(10);
    // TPM_RETURNCMD makes the call return the identifier of the chosen item, and 0 when the menu
    // is dismissed.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 80, 90, 0, owner, nullptr), c.Chosen);
    // Confirms that a popup really was on the screen, since a result of 0 alone would not show it.
    EXPECT_TRUE(typed);
  }
  DestroyMenu(menu);
}

TEST_F(QtDesktopTest, AnotherThreadsQueueWaitsWithoutQtAndIsWokenByPosts) {
  std::atomic<HWND> worker{nullptr};
  std::atomic<UINT> received{0};
  std::thread thread([&] {
    // Made on the worker, so that the window and its message queue belong to that thread.
    HWND wnd = AllocateHWnd([&](TMessage& m) {
      if (m.Msg == WM_USER + 7) received = m.Msg;
    });
    // Published only once the window exists, since the main thread posts to it as soon as it sees
    // a handle.
    worker = wnd;
    MSG msg;
    while (received == 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // A window has to be destroyed by the thread that created it.
    DeallocateHWnd(wnd);
  });
  ASSERT_TRUE(PumpUntil([&] { return worker.load() != nullptr; }));
  ASSERT_TRUE(PostMessageW(worker, WM_USER + 7, 0, 0));
  // Returns only after the worker has been woken by the post and has left its loop.
  thread.join();
  EXPECT_EQ(received.load(), WM_USER + 7);
}

TEST_F(QtDesktopTest, TheTrayIconAppearsInTheTrayHostShowsABalloonAndReportsClicks) {
  constexpr UINT kCallback = WM_USER + 29;
  HWND owner = MakeWindow(Bounds(0, 0, 10, 10), 0, u"vitrel-tray-owner");
  std::vector<uint8_t> green(16 * 16 * 4);
  // Four bytes per pixel, with green at 200 and alpha at 255. Red and blue are both 0, so their
  // order does not matter to the colour expected later.
  for (size_t i = 0; i < green.size(); i += 4) {
    green[i] = 0;
    green[i + 1] = 200;
    green[i + 2] = 0;
    green[i + 3] = 255;
  }
  HICON icon = CreateIconFromPixels(16, 16, green.data());
  ASSERT_NE(icon, nullptr);
  NOTIFYICONDATAW data;
  data.hWnd = owner;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kCallback;
  data.hIcon = icon;
  std::u16string tip = u"Vitrel tray";
  std::copy(tip.begin(), tip.end(), data.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));

  // Embedded in the tray host's panel (which widens for it), drawn there.
  const TTrayKey key{HandleValue(owner), 1};
  // Asks the X server for the panel's rectangle. Labels that are missing count as 0, so the
  // rectangle is empty until the panel exists.
  const auto panel = [] {
    const std::string info = Output("xwininfo -name panel");
    const auto field = [&](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
    };
    return Bounds(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                  field("Height:"));
  };
  TRect place, panelRect;
  TPoint centre;
  // The panel can move or widen while it takes the icon in, so both rectangles are read anew in
  // each round.
  EXPECT_TRUE(PumpUntil([&] {
    place = widgetset->TrayIconGeometry(key);
    panelRect = panel();
    centre = {(place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2};
    return !place.IsEmpty() && panelRect.Contains(centre);
  })) << "icon at "
      << place.Left << ", " << place.Top << " (" << place.Width() << " x " << place.Height()
      << "), panel at " << panelRect.Left << ", " << panelRect.Top << " (" << panelRect.Width()
      << " x " << panelRect.Height() << ")";
  const Screenshot shot = ShotWhen([&](const Screenshot& s) {
    return s.At(centre.X, centre.Y) == (Rgb{0, 200, 0});
  });
  EXPECT_EQ(shot.At(centre.X, centre.Y), (Rgb{0, 200, 0}));

  // A balloon, then none.
  const auto balloon = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && std::strcmp(w->metaObject()->className(), "QBalloonTip") == 0) return w;
    return static_cast<QWidget*>(nullptr);
  };
  // With only NIF_INFO set, the change concerns the balloon and leaves the icon, the tip and the
  // callback as they are.
  data.uFlags = NIF_INFO;
  std::u16string title = u"Vitrel", text = u"A balloon from the tray";
  std::copy(title.begin(), title.end(), data.szInfoTitle);
  std::copy(text.begin(), text.end(), data.szInfo);
  data.dwInfoFlags = NIIF_WARNING;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  ASSERT_TRUE(PumpUntil([&] { return balloon() != nullptr; })) << "no balloon was shown";
  const QRect tipRect = balloon()->geometry();
  const TPoint inTip{tipRect.center().x(), tipRect.center().y()};
  const Screenshot withTip = ShotWhen([&](const Screenshot& s) {
    // The text and colours of the balloon are Qt's choice, so any difference from the background
    // counts as drawn.
    return !(s.At(inTip.X, inTip.Y) == background.At(inTip.X, inTip.Y));
  });
  EXPECT_NE(withTip.At(inTip.X, inTip.Y), background.At(inTip.X, inTip.Y));
  // An empty text sent with NIF_INFO takes the balloon away.
  std::fill(std::begin(data.szInfo), std::end(data.szInfo), u'\0');
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_TRUE(PumpUntil([&] { return balloon() == nullptr; })) << "the balloon stayed";

  // A real double click on the icon reaches the callback as mouse messages.
  Pointer("mousemove " + std::to_string(centre.X) + " " + std::to_string(centre.Y) +
          " click --repeat 2 --delay 60 1");
  ASSERT_TRUE(PumpUntil([&] {
    for (const Received& r : Messages(owner, kCallback))
      if (r.LParam == WM_LBUTTONDBLCLK) return true;
    return false;
  })) << "no double click arrived";
  // The second press arrives as a double click in place of another WM_LBUTTONDOWN.
  const std::vector<LPARAM> expected{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
  // The last button-up can arrive after the double click that ended the wait above.
  EXPECT_TRUE(PumpUntil([&] { return Messages(owner, kCallback).size() >= expected.size(); }));
  std::vector<LPARAM> mouse;
  for (const Received& r : Messages(owner, kCallback)) {
    // The callback's WParam is the icon's uID.
    EXPECT_EQ(r.WParam, 1u);
    mouse.push_back(r.LParam);
  }
  EXPECT_EQ(mouse, expected);

  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_TRUE(widgetset->TrayIconGeometry(key).IsEmpty());
  // Destroyed only after the tray icon that uses it has been removed.
  DestroyIcon(icon);
}

}  // namespace
}  // namespace vitrel
