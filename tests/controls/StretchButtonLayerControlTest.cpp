/*
 * Checks a button that zooms its picture between a normal, a hover and a pressed scale, by
 * recording the scale and the filled rectangle of the frames it renders. LoadStretch reads the
 * form, lets the first zoom finish and then attaches the recorder, so tests see just the zooms
 * that they start with the mouse or a setter. A zoom takes EffectCountStep frames whatever its
 * distance, starts from the scale last drawn and ends exactly on its target. The last test checks
 * the size rounding by itself.
 */
#include <cmath>
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "controls/StretchButtonLayerControl.h"
#include "imaging/Log.h"

namespace vitrel::testing {
namespace {

constexpr uint32_t kBack = 0xFF404040;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kGrey = 0xFF808080;

// The settings text is pasted inside the Stretch1 object, so it needs complete property lines that
// end in a line break, while state is a bare value. The 40 x 20 pictures leave room to grow inside
// the 60 x 40 control.
std::string StretchSkin(const std::string& settings, const std::string& state = "isCenter") {
  return Skin(
      ImageList("Images1",
                {{200, 100, Solid(kBack)}, {40, 20, Solid(kYellow)}, {40, 20, Solid(kGrey)}}) +
      "  object Back: TImageLayerControl\n    Width = 200\n    Height = 100\n"
      "    Vitrel = Vitrel1\n    Effect.Image = 0\n    Images = Images1\n  end\n"
      "  object Stretch1: TStretchButtonLayerControl\n    Left = 40\n    Top = 20\n"
      "    Width = 60\n    Height = 40\n    Images = Images1\n    ImageState = " +
      state + "\n    Vitrel = Vitrel1\n    Effect.Image = 1\n    Effect.ImageDisabled = 2\n" +
      settings + "  end\n");
}

const char* kZoom =
    "    Effect.EffectCountStep = 4\n    Effect.StretchNormal = 1\n"
    "    Effect.StretchOver = 1.2\n    Effect.StretchDown = 0.9\n";

struct Zoom {
  float Scale;
  TRect Drawn;  // where the image's pixels are in the control
};

class StretchTest : public LayerTest {
 protected:
  TStretchButtonLayerControl* button = nullptr;
  std::vector<Zoom> frames;
  std::unique_ptr<FrameRecorder> recorder;

  void LoadStretch(const std::string& settings, const std::string& state = "isCenter") {
    Load(StretchSkin(settings, state));
    button = Find<TStretchButtonLayerControl>("Stretch1");
    recorder = std::make_unique<FrameRecorder>(button, [this] {
      // The scale is read from the effect's working field at the moment of rendering, together
      // with the rectangle drawn for it, so the pair belongs to one frame.
      frames.push_back({button->Effect()->FTempCurrentStretch, button->Bitmap32()->FillingRect()});
    });
  }
  void TearDown() override {
    // The link must be gone before the base TearDown deletes the button it is registered with.
    recorder.reset();
    LayerTest::TearDown();
  }
  std::vector<float> Scales() const {
    std::vector<float> out;
    for (const Zoom& z : frames) out.push_back(z.Scale);
    return out;
  }
  // The centre of the control: 40 + 60 / 2 and 20 + 40 / 2.
  void Enter() { MoveTo(70, 40); }
  // Outside the control, which ends at (100, 60), but still inside the 200 x 100 form.
  void Leave() { MoveTo(150, 90); }
};

TEST_F(StretchTest, TheFirstRenderingZoomsFromNothingToTheNormalScale) {
  LoadStretch(kZoom);
  EXPECT_FLOAT_EQ(button->Effect()->FTempCurrentStretch, 1.0f);
  // At scale 1 the picture is centred: left (60 - 40) / 2 = 10, top (40 - 20) / 2 = 10.
  EXPECT_EQ(button->Bitmap32()->FillingRect(), Rect(10, 10, 50, 30));
  EXPECT_EQ(OnScreen(60, 40), kYellow);
}

TEST_F(StretchTest, EnteringZoomsInFourStepsAndLeavingZoomsBack) {
  LoadStretch(kZoom);
  Enter();
  Pump();
  ASSERT_EQ(frames.size(), 4u);
  // The distance of 0.2 is split into four steps of 0.05, and the first frame already shows one
  // step. At 1.05 the picture is 42 x 21; its top is (40 - 21) / 2, which integer division makes
  // 9.
  const float in[] = {1.05f, 1.10f, 1.15f, 1.20f};
  const int32_t widths[] = {42, 44, 46, 48};
  const int32_t heights[] = {21, 22, 23, 24};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(frames[i].Scale, in[i], 1e-6) << i;
    EXPECT_EQ(frames[i].Drawn.Width(), widths[i]) << i;
    EXPECT_EQ(frames[i].Drawn.Height(), heights[i]) << i;
    // Around the centre of the 60 x 40 control.
    EXPECT_EQ(frames[i].Drawn.Left, (60 - widths[i]) / 2) << i;
    EXPECT_EQ(frames[i].Drawn.Top, (40 - heights[i]) / 2) << i;
  }
  // Compared exactly, unlike the frames before it: the last step must land on the target itself,
  // not on a sum with rounding error.
  EXPECT_EQ(frames.back().Scale, 1.2f);
  frames.clear();
  Leave();
  Pump();
  ASSERT_EQ(frames.size(), 4u);
  const float out[] = {1.15f, 1.10f, 1.05f, 1.0f};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(frames[i].Scale, out[i], 1e-6) << i;
  EXPECT_EQ(frames.back().Scale, 1.0f);
}

TEST_F(StretchTest, TheTopLeftAnchorGrowsFromTheCorner) {
  LoadStretch(kZoom, "isLeftTop");
  Enter();
  Pump();
  ASSERT_FALSE(frames.empty());
  for (const Zoom& z : frames) {
    EXPECT_EQ(z.Drawn.Left, 0);
    EXPECT_EQ(z.Drawn.Top, 0);
  }
  // The corner stays put, so the far edges are the scaled size: 40 * 1.2 = 48 and 20 * 1.2 = 24.
  EXPECT_EQ(frames.back().Drawn, Rect(0, 0, 48, 24));
}

TEST_F(StretchTest, PressingZoomsToTheDownScaleWithThePressedOffset) {
  LoadStretch(kZoom);
  Enter();
  Pump();
  // Drops the frames of the hover zoom, so the four counted below belong to the press, which goes
  // from 1.2 down to 0.9.
  frames.clear();
  Press(70, 40);
  Pump();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames.back().Scale, 0.9f);
  // 36 x 18 around the centre, then 2 right and 2 down.
  EXPECT_EQ(frames.back().Drawn, Rect(12 + 2, 11 + 2, 12 + 2 + 36, 11 + 2 + 18));
}

TEST_F(StretchTest, LeavingHalfWayZoomsBackFromTheScaleReached) {
  LoadStretch(kZoom);
  Enter();
  // A single step leaves the zoom in unfinished when the pointer moves away.
  ASSERT_TRUE(Step());
  Leave();
  Pump();
  // The zoom in turns at its peak (the step running when the leave arrives
  // still draws), short of the hover scale, and shrinks from there.
  size_t peak = 0;
  // The strict comparison keeps the first of equal scales, so a repeated peak would show up as an
  // extra frame in the count below.
  for (size_t i = 1; i < frames.size(); ++i)
    if (frames[i].Scale > frames[peak].Scale) peak = i;
  EXPECT_GT(frames[peak].Scale, 1.0f);
  EXPECT_LT(frames[peak].Scale, 1.2f);
  EXPECT_EQ(button->Effect()->FTempStretchOld, frames[peak].Scale);
  // The way back takes the full four steps even though it covers less than the whole distance.
  ASSERT_EQ(frames.size() - peak - 1, 4u);
  for (size_t i = peak + 1; i < frames.size(); ++i) EXPECT_LT(frames[i].Scale, frames[i - 1].Scale);
  EXPECT_EQ(frames.back().Scale, 1.0f);
}

TEST_F(StretchTest, EqualScalesRenderOnceWithoutAZoom) {
  LoadStretch("    Effect.EffectCountStep = 4\n    Effect.StretchOver = 1\n");
  Enter();
  Pump();
  // Hovering still renders once, but with the target equal to the current scale there is nothing
  // to step through.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Scale, 1.0f);
}

TEST_F(StretchTest, OneStepIsOneFrameAtTheTarget) {
  LoadStretch("    Effect.EffectCountStep = 1\n    Effect.StretchOver = 1.5\n");
  Enter();
  Pump();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Scale, 1.5f);
  // 40 * 1.5 = 60, exactly the width of the control, so nothing is cut off.
  EXPECT_EQ(frames[0].Drawn.Width(), 60);
}

TEST_F(StretchTest, DisablingAHoveredButtonShowsTheDisabledImageAtTheHoverScale) {
  LoadStretch(kZoom);
  Enter();
  Pump();
  frames.clear();
  button->SetEnabled(false);
  Pump();
  // Disabling swaps the picture without a zoom. The scale stays at 1.2, so the grey picture is 48
  // wide too.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Scale, 1.2f);
  EXPECT_EQ(frames[0].Drawn.Width(), 48);
  EXPECT_EQ(PixelOf(*button->Bitmap32(), 30, 20), kGrey);
}

TEST_F(StretchTest, DisabledAtTheFirstRenderingItShowsNothingUntilEnabled) {
  LoadStretch(std::string(kZoom) + "    Enabled = False\n");
  // A control disabled from the start has drawn nothing, so its scale is still 0 and the first
  // zoom after enabling starts there: 1 / 4 = 0.25 in the first frame.
  EXPECT_EQ(button->Effect()->FTempStretch, 0.0f);
  EXPECT_TRUE(button->Bitmap32()->FillingRect().IsEmpty());
  frames.clear();
  button->SetEnabled(true);
  Pump();
  // From nothing up to the normal scale.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NEAR(frames[0].Scale, 0.25f, 1e-6);
  EXPECT_EQ(frames.back().Scale, 1.0f);
  EXPECT_EQ(frames.back().Drawn, Rect(10, 10, 50, 30));
}

TEST_F(StretchTest, NoImageEmptiesTheBitmapAndTheNextZoomStartsFromTheLastScaleDrawn) {
  LoadStretch(kZoom);
  button->Effect()->SetImage(-1);
  Pump();
  EXPECT_TRUE(button->Bitmap32()->Empty());
  // Removing the picture empties the bitmap but keeps the last scale drawn, which is where the
  // next zoom begins.
  EXPECT_EQ(button->Effect()->FTempCurrentStretch, 1.0f);
  button->Effect()->SetImage(7);  // out of the list
  Pump();
  EXPECT_TRUE(button->Bitmap32()->Empty());
  frames.clear();
  // Both changes are made before pumping, so the zoom runs from the remembered 1.0 to the hover
  // scale.
  button->Effect()->SetImage(1);
  Enter();
  Pump();
  EXPECT_EQ(frames.back().Scale, 1.2f);
  EXPECT_EQ(button->Effect()->FTempStretchOld, 1.0f);
}

TEST_F(StretchTest, EffectBeginAndEndArriveAfterTheStepsThatStartedAndEndedTheZoom) {
  LoadStretch(std::string(kZoom) + "    OnEffectBegin = Notify\n    OnEffectEnd = Notify\n");
  // Clears whatever the zoom during loading reported, so the counts start at 0.
  form->Heard.clear();
  std::vector<size_t> heardAtFrame;
  // Declared after the vector it writes to, so the link is destroyed first. Storing the number of
  // events heard per frame shows their order relative to the drawing.
  FrameRecorder heard(button, [&] { heardAtFrame.push_back(form->Heard.size()); });
  Enter();
  Pump();
  ASSERT_EQ(heardAtFrame.size(), 4u);
  // The first frame is drawn before the begin is delivered, the last one
  // before the end is.
  EXPECT_EQ(heardAtFrame.front(), 0u);
  EXPECT_EQ(heardAtFrame.back(), 1u);
  EXPECT_EQ(form->Heard, (std::vector<std::string>{"notify Stretch1", "notify Stretch1"}));
}

// The scaled size of a 41 x 21 picture at 0.5: halves go to the even side.
TEST(StretchedSize, ProductsRoundHalfToEven) {
  // 0.5 is exact in binary, so 41 and 21 give true halves: 20.5 becomes 20 and 10.5 becomes 10.
  // The one-way directions leave the other side at its original size.
  struct Case {
    TStretchDirection Direction;
    TSize Expected;
  } cases[] = {{sdCenter, {20, 10}}, {sdVertically, {41, 10}}, {sdHorizontally, {20, 21}}};
  for (const Case& c : cases) {
    const TSize got = StretchedSize(41, 21, 0.5f, c.Direction);
    EXPECT_EQ(got.cx, c.Expected.cx) << int(c.Direction);
    EXPECT_EQ(got.cy, c.Expected.cy) << int(c.Direction);
  }
  EXPECT_EQ(StretchedSize(43, 5, 0.5f, sdCenter).cx, 22);  // 21.5 goes up to the even 22
  EXPECT_EQ(StretchedSize(1, 1, 0.4f, sdCenter).cx, 0);    // too small to show
}

}  // namespace
}  // namespace vitrel::testing
