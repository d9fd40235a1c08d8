#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ControlsTestSupport.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::testing {
namespace {

// The screen pixel of a system colour (0xAARRGGBB, opaque).
uint32_t Screen(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A form at (100, 100) with one 75 x 25 button at (20, 20): screen (120, 120).
class ButtonTest : public ControlsTest {
 protected:
  std::unique_ptr<TForm> form{MakeForm(100, 100, 200, 100)};
  TButton* button = nullptr;
  int clicks = 0;

  void SetUp() override {
    ControlsTest::SetUp();
    button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(20, 20, 75, 25);
    button->SetCaption("OK");
    button->OnClick = [this](TObject*) { ++clicks; };
    form->Show();
    Pump();
  }
  headless::Picture Shot() {
    Pump();
    return desktop.Screenshot(0xFF000000, Bounds(120, 120, 75, 25));
  }
  // How many pixels of the caption area are darker than the face.
  static int Ink(const headless::Picture& p) {
    int n = 0;
    for (int32_t y = 6; y < 19; ++y)
      for (int32_t x = 20; x < 55; ++x)
        if ((p.Pixel(x, y) & 0xFF) < 0x60) ++n;
    return n;
  }
};

TEST_F(ButtonTest, TheNeutralLookShowsFaceEdgesFocusDefaultAndPress) {
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    uint32_t Corner;  // (0, 0)
    uint32_t Inner;   // (1, 1): the edge inside a frame
    uint32_t Focus;   // (3, 12): the focus mark's left side
  };
  const uint32_t face = Screen(clBtnFace), frame = Screen(clWindowFrame);
  const uint32_t light = Screen(clBtnHighlight), shadow = Screen(clBtnShadow);
  const Case cases[] = {
      {"plain, focused (the only tab stop)", [] {}, frame, light, frame},
      {"default, not focused",
       [this] {
         form->SetActiveControl(nullptr);
         button->SetDefault(true);
       },
       frame, light, face},
      {"pressed with the mouse: sunken", [this] { desktop.Press(150, 130); }, frame, shadow, frame},
  };
  for (const Case& k : cases) {
    desktop.Release(150, 130);
    button->SetDefault(false);
    button->SetFocus();
    k.Setup();
    const headless::Picture p = Shot();
    EXPECT_EQ(p.Pixel(0, 0), k.Corner) << k.Name;
    EXPECT_EQ(p.Pixel(1, 1), k.Inner) << k.Name;
    EXPECT_EQ(p.Pixel(3, 12), k.Focus) << k.Name;
    EXPECT_EQ(p.Pixel(8, 5), face) << k.Name;
    EXPECT_GT(Ink(p), 10) << k.Name << ": the caption is drawn";
  }
  desktop.Release(150, 130);
}

TEST_F(ButtonTest, ClicksComeFromTheMouseOnlyWhenReleasedOnTheButton) {
  struct Case {
    const char* Name;
    TPoint Press, Release;
    int Clicks;
  };
  const Case cases[] = {
      {"pressed and released on it", {150, 130}, {150, 130}, 1},
      {"released beside it", {150, 130}, {250, 130}, 0},
      {"pressed beside it", {250, 130}, {150, 130}, 0},
  };
  for (const Case& k : cases) {
    clicks = 0;
    desktop.Advance(1000);  // no double click
    // Each step handled before the next, as a user's hand is slower than the
    // loop: the capture a press takes decides where the next input goes.
    desktop.Press(k.Press.X, k.Press.Y);
    Pump();
    desktop.MoveMouse(k.Release.X, k.Release.Y);
    Pump();
    desktop.Release(k.Release.X, k.Release.Y);
    Pump();
    EXPECT_EQ(clicks, k.Clicks) << k.Name;
  }
  clicks = 0;
  desktop.DoubleClick(150, 130);
  Pump();
  EXPECT_EQ(clicks, 2) << "a fast second press is a second click";
}

TEST_F(ButtonTest, ADisabledButtonDrawsGreyTextAndTakesNoInput) {
  const int enabledInk = Ink(Shot());
  button->SetEnabled(false);
  EXPECT_LT(Ink(Shot()), enabledInk / 2);
  desktop.Click(150, 130);
  desktop.Key(VK_SPACE);
  Pump();
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace vitrel::testing
