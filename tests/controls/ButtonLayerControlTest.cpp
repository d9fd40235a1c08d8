/*
 * Drives a TEffectButtonLayerControl in a loaded skin with simulated cursor moves, presses and
 * releases, then checks its state, the place of its picture and the text its event handlers
 * record. LoadButton must come first in a test, since it fills the button pointer that everything
 * else uses. Input is followed by Pump, and the expectations read the button only after that. The
 * pressed-offset cases feed extra property lines into the skin text, while the other tests run
 * with the defaults.
 */
#include <string>

#include "LayerTestSupport.h"
#include "controls/EffectButtonLayerControl.h"

namespace vitrel::testing {
namespace {

constexpr uint32_t kGreen = 0xFF00FF00;

// A 30 x 30 button whose pressed picture is 20 x 20, centred at (5, 5).
std::string ButtonSkin(const std::string& down) {
  // The button covers x 40 to 69 and y 30 to 59, so (55, 45) is on it and (150, 80) is over Back
  // only. Its states share image 1, so a press changes the picture's position and nothing else.
  // The down text is pasted between properties and must bring its own indentation and line ends.
  return Skin(ImageList("Images1", {{200, 100, Solid(0xFF202020)}, {20, 20, Solid(kGreen)}}) +
              "  object Back: TImageLayerControl\n    Width = 200\n    Height = 100\n"
              "    Vitrel = Vitrel1\n    Effect.Image = 0\n    Images = Images1\n  end\n"
              "  object Button1: TEffectButtonLayerControl\n    Left = 40\n    Top = 30\n"
              "    Width = 30\n    Height = 30\n    Images = Images1\n    Vitrel = Vitrel1\n" +
              down +
              "    Effect.ImageDown = 1\n    Effect.ImageNormal = 1\n    Effect.ImageOver = 1\n"
              "  end\n");
}

class ButtonTest : public LayerTest {
 protected:
  TEffectButtonLayerControl* button = nullptr;
  void LoadButton(const std::string& down) {
    Load(ButtonSkin(down));
    button = Find<TEffectButtonLayerControl>("Button1");
  }
  // The picture is solid and smaller than the button, so the filled rectangle gives its position
  // directly.
  TRect Drawn() const { return button->Bitmap32()->FillingRect(); }
};

// Where the pressed picture lands for each direction and length.
struct OffsetCase {
  const char* Down;
  // Positive values move the picture right and down, negative ones left and up.
  int32_t DX;
  int32_t DY;
};

class PressedOffset : public ButtonTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(PressedOffset, MovesThePressedPictureOnly) {
  const OffsetCase& c = GetParam();
  LoadButton(c.Down);
  MoveTo(55, 45);
  Pump();
  EXPECT_EQ(Drawn(), Rect(5, 5, 25, 25));
  Press(55, 45);
  Pump();
  // Both corners shift by the same amount, so the size must stay 20 x 20. With isTopRight and size
  // 3, (5, 5, 25, 25) becomes (8, 2, 28, 22).
  EXPECT_EQ(Drawn(), Rect(5 + c.DX, 5 + c.DY, 25 + c.DX, 25 + c.DY));
  Release(55, 45);
  Pump();
  EXPECT_EQ(Drawn(), Rect(5, 5, 25, 25));
}

// The empty case pins the default, 2 pixels right and down. Cases that name only a style keep the
// size of 2, and a negative size reverses the direction, so -4 moves up and left.
INSTANTIATE_TEST_SUITE_P(
    Directions, PressedOffset,
    ::testing::Values(
        OffsetCase{"", 2, 2}, OffsetCase{"    DownSize = 3\n    DownStyle = isTopRight\n", 3, -3},
        OffsetCase{"    DownStyle = isLeft\n", -2, 0}, OffsetCase{"    DownStyle = isTop\n", 0, -2},
        OffsetCase{"    DownStyle = isBottomLeft\n", -2, 2}, OffsetCase{"    DownSize = 0\n", 0, 0},
        OffsetCase{"    DownStyle = isCenter\n", 0, 0}, OffsetCase{"    DownSize = -4\n", -4, -4}));

TEST_F(ButtonTest, PressMoveOffAndReleaseElsewhere) {
  LoadButton("");
  MoveTo(55, 45);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsOver);
  Press(55, 45);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsDown);
  EXPECT_TRUE(button->Down());
  // Leaving with the mouse button still held drops the state to normal, but the old state
  // remembers that it came from down.
  MoveTo(150, 80);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsNormal);
  EXPECT_EQ(button->ButtonLayerOldState(), blsDown);
  Release(150, 80);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsNormal);
  EXPECT_TRUE(button->Down());  // the release went to the background
}

TEST_F(ButtonTest, ADisabledButtonIsEnteredButNotPressed) {
  LoadButton("");
  // Disabling blocks the press but not the hover, so the state still reaches over and then stays
  // there.
  button->SetEnabled(false);
  Pump();
  MoveTo(55, 45);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsOver);
  Press(55, 45);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsOver);
  EXPECT_FALSE(button->Down());
  Release(55, 45);
  Pump();
}

TEST_F(ButtonTest, MouseEventsFireAfterTheStateChanged) {
  LoadButton("");
  std::vector<std::string> seen;
  // Each handler records the state as it finds it, so an event fired before the change would log
  // the previous number.
  button->OnMouseEnter = [&](TObject*) {
    seen.push_back("enter " + std::to_string(button->ButtonLayerState()));
  };
  button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
    seen.push_back("down " + std::to_string(button->ButtonLayerState()) + " at " +
                   std::to_string(x) + "," + std::to_string(y));
  };
  button->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    seen.push_back("up " + std::to_string(button->ButtonLayerState()));
  };
  button->OnMouseLeave = [&](TObject*) {
    seen.push_back("leave " + std::to_string(button->ButtonLayerState()));
  };
  MoveTo(55, 45);
  Pump();
  Press(55, 45);
  Pump();
  Release(55, 45);
  Pump();
  MoveTo(150, 80);
  Pump();
  // The press at (55, 45) arrives relative to the button's corner: 55 - 40 = 15 and 45 - 30 = 15.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter 2", "down 1 at 15,15", "up 2", "leave 0"}));
}

}  // namespace
}  // namespace vitrel::testing
