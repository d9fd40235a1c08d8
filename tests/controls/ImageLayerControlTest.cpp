/*
 * Loads a form holding one image control, changes its image or state, pumps messages and checks
 * the alpha of the frames it renders. The two test pictures fill opposite halves, so the samples
 * at x = 5 and x = 15 show how far the old picture has faded out and the new one in. LoadImage has
 * to come first in a test: it lets the loading effect finish before it attaches the recorder, so
 * frames holds what the test's own changes caused.
 */
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "controls/ImageLayerControl.h"

namespace vitrel::testing {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Image 0 fills the left half of a 20 x 20 picture, image 1 the right half.
std::string ImageSkin(const std::string& effect) {
  return Skin(
      ImageList("Images1", {{20, 20, [](int32_t x, int32_t) { return x < 10 ? kRed : 0u; }},
                            {20, 20, [](int32_t x, int32_t) { return x >= 10 ? kBlue : 0u; }}}) +
      "  object Image1: TImageLayerControl\n    Left = 10\n    Top = 10\n"
      "    Width = 20\n    Height = 20\n    Vitrel = Vitrel1\n" +
      effect + "    Effect.Image = 0\n    Images = Images1\n  end\n");
}

struct Frame {
  uint8_t Left;
  uint8_t Right;
  bool operator==(const Frame&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Frame& f) {
  return os << "(" << int(f.Left) << ", " << int(f.Right) << ")";
}

class ImageTest : public LayerTest {
 protected:
  TImageLayerControl* image = nullptr;
  std::vector<Frame> frames;
  std::unique_ptr<FrameRecorder> recorder;

  void LoadImage(const std::string& effect) {
    Load(ImageSkin(effect));
    image = Find<TImageLayerControl>("Image1");
    recorder = std::make_unique<FrameRecorder>(image, [this] {
      frames.push_back({AlphaOf(*image->Bitmap32(), 5, 5), AlphaOf(*image->Bitmap32(), 15, 5)});
    });
  }
  // The recorder goes first because its link is registered with the control that the base TearDown
  // deletes along with the form.
  void TearDown() override {
    recorder.reset();
    LayerTest::TearDown();
  }
};

const char* kLine =
    "    Effect.Effect = True\n    Effect.EffectCoherently = False\n"
    "    Effect.EffectStyle = efLine\n    Effect.EffectStep = 51\n";

TEST_F(ImageTest, WithoutEffectANewImageShowsAfterOneStep) {
  LoadImage("    Effect.Effect = False\n");
  EXPECT_EQ(OnScreen(12, 15), kRed);
  image->Effect()->SetImage(1);
  Pump();
  EXPECT_EQ(frames, (std::vector<Frame>{{0, 255}}));
  EXPECT_EQ(OnScreen(12, 15) >> 24, 0u);
  EXPECT_EQ(OnScreen(27, 15), kBlue);
}

TEST_F(ImageTest, TheLineCurveFadesInSixFrames) {
  LoadImage(kLine);
  // Loading faded the first image in from nothing.
  EXPECT_EQ(OnScreen(12, 15), kRed);
  image->Effect()->SetImage(1);
  Pump();
  // 255 / 51 = 5 steps plus the starting frame make six. Both alphas move together and add up to
  // 255 in each frame.
  const std::vector<Frame> expected = {{255, 0},   {204, 51}, {153, 102},
                                       {102, 153}, {51, 204}, {0, 255}};
  EXPECT_EQ(frames, expected);
}

TEST_F(ImageTest, TheCoherentCurveFadesTheNewImageInBeforeTheOldOneOut) {
  LoadImage(
      "    Effect.Effect = True\n    Effect.EffectCoherently = True\n"
      "    Effect.EffectStyle = efLine\n    Effect.EffectStep = 85\n");
  image->Effect()->SetImage(1);
  Pump();
  // Each ramp takes 255 / 85 = 3 steps, so with the starting frame there are 1 + 3 + 3 = 7; in the
  // middle one both pictures are opaque.
  const std::vector<Frame> expected = {{255, 0},   {255, 85}, {255, 170}, {255, 255},
                                       {170, 255}, {85, 255}, {0, 255}};
  EXPECT_EQ(frames, expected);
}

TEST_F(ImageTest, AnIndexOutsideTheListFadesToTransparent) {
  LoadImage(kLine);
  // The list holds indices 0 and 1, so 2 is just past its end and -1 before its start. Returning
  // to image 0 gives both passes the same picture to fade from.
  for (TLayerImageIndex index : {2, -1}) {
    image->Effect()->SetImage(0);
    Pump();
    frames.clear();
    image->Effect()->SetImage(index);
    Pump();
    ASSERT_EQ(frames.size(), 6u) << index;
    EXPECT_EQ(frames.back(), (Frame{0, 0})) << index;
    EXPECT_TRUE(image->Bitmap32()->FillingRect().IsEmpty()) << index;
  }
}

TEST_F(ImageTest, ChangingTheImageDuringAFadeStartsFromTheFrameShown) {
  LoadImage(kLine);
  image->Effect()->SetImage(1);
  // Two steps of 51 take the old picture from 255 to 153 and the new one from 0 to 102. Pump would
  // run the fade to its end instead.
  ASSERT_TRUE(Step());
  ASSERT_TRUE(Step());
  const Frame shown = frames.back();
  EXPECT_EQ(shown, (Frame{153, 102}));
  frames.clear();
  image->Effect()->SetImage(0);
  Pump();
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames.front(), shown);
  EXPECT_EQ(frames.back(), (Frame{255, 0}));
}

TEST_F(ImageTest, AlphaValueRecomposesWithoutRenderingAndImageStateRenders) {
  LoadImage("    Effect.Effect = False\n");
  image->SetAlphaValue(128);
  Pump();
  // The opacity is applied when the window is composed, so the control's own bitmap is not
  // rendered again.
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(OnScreen(12, 15) >> 24, 128u);
  image->SetImageState(isLeftTop);
  Pump();
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(ImageTest, RemovingTheImageListLeavesATransparentControl) {
  LoadImage("    Effect.Effect = False\n");
  delete Find<TBitmaps32List>("Images1");
  Pump();
  EXPECT_EQ(image->Images(), nullptr);
  EXPECT_TRUE(image->Bitmap32()->FillingRect().IsEmpty());
}

}  // namespace
}  // namespace vitrel::testing
