#include <string>
#include <utility>
#include <vector>

#include "LayerTestSupport.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/ImageLayerControl.h"

namespace vitrel::testing {
namespace {

constexpr uint32_t kBack = 0xFF404040;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kGrey = 0xFF808080;

// Normal fills the left half of its 20 x 20 picture, over the right half, so
// a frame's left pixel shows the opacity of the picture left and its right
// pixel the opacity of the picture entered.
std::string Images() {
  return ImageList("Images1", {{200, 100, Solid(kBack)},
                               {20, 20, [](int32_t x, int32_t) { return x < 10 ? kRed : 0u; }},
                               {20, 20, [](int32_t x, int32_t) { return x >= 10 ? kBlue : 0u; }},
                               {20, 20, Solid(kGreen)},
                               {20, 20, Solid(kGrey)}});
}

std::string ButtonSkin(const std::string& effect) {
  return Skin(Images() +
              "  object Back: TImageLayerControl\n    Width = 200\n    Height = 100\n"
              "    Vitrel = Vitrel1\n    Effect.Effect = False\n"
              "    Effect.EffectCoherently = False\n    Effect.EffectStyle = efSin\n"
              "    Effect.EffectStep = 1\n    Effect.Image = 0\n    Images = Images1\n  end\n"
              "  object Button1: TEffectButtonLayerControl\n    Left = 40\n    Top = 30\n"
              "    Width = 20\n    Height = 20\n    DraggAble = False\n    EnableAlpha = False\n"
              "    Images = Images1\n    Vitrel = Vitrel1\n" +
              effect +
              "    Effect.ImageDown = 3\n    Effect.ImageNormal = 1\n"
              "    Effect.ImageDisabled = 4\n    Effect.ImageOver = 2\n  end\n");
}

struct Frame {
  uint8_t Left;   // opacity of the picture left
  uint8_t Right;  // opacity of the picture entered
  bool operator==(const Frame&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Frame& f) {
  return os << "(" << int(f.Left) << ", " << int(f.Right) << ")";
}

class EffectButtonTest : public LayerTest {
 protected:
  TEffectButtonLayerControl* button = nullptr;
  std::vector<Frame> frames;
  std::vector<TButtonLayerState> states;  // the button's state at each frame
  std::unique_ptr<FrameRecorder> recorder;

  void LoadButton(const std::string& effect) {
    Load(ButtonSkin(effect));
    button = Find<TEffectButtonLayerControl>("Button1");
    recorder = std::make_unique<FrameRecorder>(button, [this] {
      frames.push_back({AlphaOf(*button->Bitmap32(), 5, 10), AlphaOf(*button->Bitmap32(), 15, 10)});
      states.push_back(button->ButtonLayerState());
    });
  }
  void TearDown() override {
    recorder.reset();
    LayerTest::TearDown();
  }
  void Enter() { MoveTo(50, 40); }
  void Leave() { MoveTo(150, 80); }
};

const char* kLineFade =
    "    Effect.EffectCoherently = False\n    Effect.EffectStyle = efLine\n"
    "    Effect.EffectStep = 51\n    Effect.EffectNormalToOver = True\n"
    "    Effect.EffectOverToDown = False\n    Effect.EffectOverToNormal = False\n"
    "    Effect.EffectDownToOver = False\n    Effect.EffectDownToNormal = False\n";

TEST_F(EffectButtonTest, HoverFadesAlongTheLineCurveAndTheLastFrameReachesTheScreen) {
  LoadButton(kLineFade);
  EXPECT_EQ(OnScreen(45, 40), kRed);
  Enter();
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsOver);
  const std::vector<Frame> expected = {{255, 0},   {204, 51}, {153, 102},
                                       {102, 153}, {51, 204}, {0, 255}};
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(OnScreen(45, 40), kBack);
  EXPECT_EQ(OnScreen(55, 40), kBlue);
}

// Which transitions fade: the number of frames each step of a walk renders.
struct TransitionCase {
  const char* Name;
  const char* Flags;
  std::vector<size_t> Frames;  // after enter, press, release, leave
};

void PrintTo(const TransitionCase& c, std::ostream* os) {
  *os << c.Name;
}

class EffectButtonTransitions : public EffectButtonTest,
                                public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(EffectButtonTransitions, OnlyTheSelectedTransitionsFade) {
  const TransitionCase& c = GetParam();
  LoadButton(std::string("    Effect.EffectStyle = efLine\n    Effect.EffectStep = 51\n") +
             c.Flags);
  std::vector<size_t> counts;
  auto count = [&](auto&& act) {
    frames.clear();
    act();
    Pump();
    counts.push_back(frames.size());
  };
  count([&] { Enter(); });
  count([&] { Press(50, 40); });
  EXPECT_EQ(button->ButtonLayerState(), blsDown);
  count([&] { Release(50, 40); });
  EXPECT_EQ(button->ButtonLayerState(), blsOver);
  EXPECT_EQ(button->ButtonLayerOldState(), blsDown);
  count([&] { Leave(); });
  EXPECT_EQ(button->ButtonLayerState(), blsNormal);
  EXPECT_EQ(counts, c.Frames);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, EffectButtonTransitions,
    ::testing::Values(
        TransitionCase{"none", "", {1, 1, 1, 1}},
        TransitionCase{"normal to over", "    Effect.EffectNormalToOver = True\n", {6, 1, 1, 1}},
        TransitionCase{"over to down", "    Effect.EffectOverToDown = True\n", {1, 6, 1, 1}},
        TransitionCase{"down to over", "    Effect.EffectDownToOver = True\n", {1, 1, 6, 1}},
        TransitionCase{"over to normal", "    Effect.EffectOverToNormal = True\n", {1, 1, 1, 6}},
        TransitionCase{"down to normal only after a press that left",
                       "    Effect.EffectDownToNormal = True\n",
                       {1, 1, 1, 1}}),
    [](const auto& info) {
      std::string name = info.param.Name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(EffectButtonTest, PressingFromNormalNeverFades) {
  LoadButton(
      "    Effect.EffectStyle = efLine\n    Effect.EffectStep = 51\n"
      "    Effect.EffectOverToDown = True\n    Effect.EffectDownToNormal = True\n");
  // Straight onto the button with the button pressed: the host sees the
  // press before any move made the button current.
  button->SetButtonLayerState(blsDown);
  Pump();
  EXPECT_EQ(frames.size(), 1u);
  frames.clear();
  button->SetButtonLayerState(blsNormal);
  Pump();
  EXPECT_EQ(frames.size(), 6u);  // down to normal fades
}

TEST_F(EffectButtonTest, ARightButtonPressShowsThePressedImageMovedByTheOffset) {
  LoadButton(kLineFade);
  Enter();
  Pump();
  Press(50, 40, mbRight);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsDown);
  EXPECT_TRUE(button->Down());
  // Green, 2 pixels right and down: the first two columns are empty.
  EXPECT_EQ(AlphaOf(*button->Bitmap32(), 1, 1), 0);
  EXPECT_EQ(PixelOf(*button->Bitmap32(), 2, 2), kGreen);
  Release(50, 40, mbRight);
  Pump();
  EXPECT_FALSE(button->Down());
  EXPECT_EQ(button->ButtonLayerState(), blsOver);
}

TEST_F(EffectButtonTest, DisablingShowsTheDisabledImageAtOnceEvenWhileHovered) {
  LoadButton(kLineFade);
  Enter();
  Pump();
  frames.clear();
  button->SetEnabled(false);
  Pump();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(PixelOf(*button->Bitmap32(), 5, 5), kGrey);
  EXPECT_EQ(OnScreen(45, 35), kGrey);
  // Presses do not reach a disabled button; it stays hovered.
  Press(50, 40);
  Pump();
  EXPECT_EQ(button->ButtonLayerState(), blsOver);
  EXPECT_EQ(PixelOf(*button->Bitmap32(), 5, 5), kGrey);
  Release(50, 40);
  // Enabled again while hovered: the way into the over state (from normal)
  // fades, now from the disabled picture.
  frames.clear();
  button->SetEnabled(true);
  Pump();
  EXPECT_EQ(frames.size(), 6u);
  EXPECT_EQ(PixelOf(*button->Bitmap32(), 15, 5), kBlue);
  EXPECT_EQ(AlphaOf(*button->Bitmap32(), 5, 5), 0);
}

TEST_F(EffectButtonTest, ALeaveHalfWayThroughAFadeStartsTheNextFadeFromTheFrameOnScreen) {
  LoadButton(std::string(kLineFade) + "    Effect.EffectOverToNormal = True\n");
  Enter();
  ASSERT_TRUE(Step());  // the move, the first frame and the second
  ASSERT_TRUE(Step());
  ASSERT_EQ(frames.size(), 3u);
  Leave();
  Pump();
  // The fade in progress may draw one more frame before the leave arrives.
  size_t first = 0;
  while (first < states.size() && states[first] == blsOver) ++first;
  ASSERT_GE(first, 3u);
  ASSERT_LE(first, 4u);
  ASSERT_EQ(frames.size() - first, 6u);
  // Back towards normal from the mixed frame that was shown, not from over.
  EXPECT_EQ(frames[first], frames[first - 1]);
  EXPECT_GT(frames[first].Left, 0);
  EXPECT_LT(frames[first].Left, 255);
  EXPECT_EQ(frames.back(), (Frame{255, 0}));
  EXPECT_EQ(button->ButtonLayerState(), blsNormal);
}

TEST_F(EffectButtonTest, WritingTheCurrentStateRendersNothingAndKeepsTheOldState) {
  LoadButton(kLineFade);
  Enter();
  Pump();
  frames.clear();
  button->SetButtonLayerState(blsOver);
  Pump();
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(button->ButtonLayerOldState(), blsNormal);
}

}  // namespace
}  // namespace vitrel::testing
