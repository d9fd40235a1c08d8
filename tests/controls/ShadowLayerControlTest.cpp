/*
 * Checks a shadow control that derives its picture from a button it follows, passing it through a
 * chain of transformations. When the button renders a frame it notifies its registered links; the
 * shadow's link re-derives the shadow, and a recorder registered later can then compare both
 * bitmaps for the same frame. LoadShadow has to run before DarkOffsetChain, which adds items to
 * the loaded shadow. The remaining tests cover hit testing, storing, and what happens when the
 * followed control or the chain is replaced or deleted.
 */
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/ShadowLayerControl.h"
#include "controls/TextLayerControl.h"

namespace vitrel::testing {
namespace {

constexpr uint32_t kBack = 0xFF404040;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A shadow drawn beneath a fading button: its host is set first, its
// followed control named before that control is read.
std::string ShadowSkin(const std::string& shadow) {
  // Images are numbered in list order: 0 is the background, 1 the red left half, 2 the blue right
  // half. Later controls are drawn above earlier ones, so the order is background, shadow, button.
  // With isLeftTop a picture pixel has the same coordinates in the button's bitmap.
  return Skin(
      ImageList("Images1", {{200, 100, Solid(kBack)},
                            {20, 20, [](int32_t x, int32_t) { return x < 10 ? kRed : 0u; }},
                            {20, 20, [](int32_t x, int32_t) { return x >= 10 ? kBlue : 0u; }}}) +
      "  object Back: TImageLayerControl\n    Width = 200\n    Height = 100\n"
      "    Vitrel = Vitrel1\n    Effect.Image = 0\n    Images = Images1\n  end\n"
      "  object Shadow1: TShadowLayerControl\n    Left = 40\n    Top = 30\n"
      "    Width = 30\n    Height = 30\n    InterpolationStyle = "
      "isInterpolationModeHighQualityBilinear\n    LayerControl = Button1\n"
      "    Vitrel = Vitrel1\n" +
      shadow +
      "  end\n"
      "  object Button1: TEffectButtonLayerControl\n    Left = 40\n    Top = 30\n"
      "    Width = 30\n    Height = 30\n    Images = Images1\n    ImageState = isLeftTop\n"
      "    Vitrel = Vitrel1\n    Effect.EffectStyle = efLine\n    Effect.EffectStep = 51\n"
      "    Effect.EffectNormalToOver = True\n    Effect.ImageNormal = 1\n"
      "    Effect.ImageOver = 2\n  end\n");
}

class ShadowTest : public LayerTest {
 protected:
  TShadowLayerControl* shadow = nullptr;
  TEffectButtonLayerControl* button = nullptr;

  void LoadShadow(const std::string& extra = "") {
    Load(ShadowSkin(extra));
    shadow = Find<TShadowLayerControl>("Shadow1");
    button = Find<TEffectButtonLayerControl>("Button1");
  }
  // A black silhouette 3 right and 2 down.
  void DarkOffsetChain() {
    auto* offset = static_cast<TTransformOffset32Item*>(
        CreateTransform32Item(tsOffset, shadow->Transformation()));
    offset->SetX(3);
    offset->SetY(2);
    auto* color = static_cast<TTransformColor32Item*>(
        CreateTransform32Item(tsColor, shadow->Transformation()));
    color->SetR(0);
    color->SetG(0);
    color->SetB(0);
  }
};

TEST_F(ShadowTest, WithoutTransformationItCopiesTheFollowedPictureAtOpacity100) {
  LoadShadow();
  EXPECT_EQ(shadow->AlphaValue(), 100);
  EXPECT_EQ(shadow->LayerControl(), button);
  // The points hit the red half, the empty half, and the area beyond the 20 x 20 picture. The
  // bitmaps are equal although the opacity is 100, because opacity is applied later, during
  // composition.
  for (auto [x, y] : {std::pair{5, 5}, std::pair{15, 5}, std::pair{25, 25}})
    EXPECT_EQ(PixelOf(*shadow->Bitmap32(), x, y), PixelOf(*button->Bitmap32(), x, y)) << x;
}

TEST_F(ShadowTest, FollowsAFadingButtonFrameByFrameThroughItsChain) {
  LoadShadow();
  DarkOffsetChain();
  Pump();
  // Registered after the shadow's own link, so the shadow has re-derived
  // when a frame is seen here.
  struct Pair {
    uint32_t Button;
    uint32_t Shadow;
  };
  std::vector<Pair> left, right;
  FrameRecorder recorder(button, [&] {
    // The shadow is sampled 3 right and 2 down of the button's point, (5 + 3, 10 + 2) = (8, 12),
    // so both values come from the same source pixel.
    left.push_back({PixelOf(*button->Bitmap32(), 5, 10), PixelOf(*shadow->Bitmap32(), 8, 12)});
    right.push_back({PixelOf(*button->Bitmap32(), 15, 10), PixelOf(*shadow->Bitmap32(), 18, 12)});
  });
  // Form point (50, 40) lies inside the button, so the move starts the fade from the normal to the
  // hover image: 255 / 51 = 5 steps plus the starting frame.
  MoveTo(50, 40);
  Pump();
  ASSERT_EQ(left.size(), 6u);
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i].Shadow, left[i].Button & 0xFF000000) << i;
    EXPECT_EQ(right[i].Shadow, right[i].Button & 0xFF000000) << i;
  }
  EXPECT_EQ(right.back().Shadow, 0xFF000000);
  // On screen, beneath the button where it sticks out: black at 100/255 over
  // the background.
  const uint32_t below = OnScreen(40 + 22, 30 + 12);
  EXPECT_LT(below & 0xFF, kBack & 0xFF);
  EXPECT_EQ(below >> 24, 0xFFu);
}

TEST_F(ShadowTest, IsNeverHitEvenWhereItIsOpaque) {
  LoadShadow();
  DarkOffsetChain();
  Pump();
  // The hit tests below would prove nothing about opacity if the shadow were empty at this point.
  ASSERT_EQ(AlphaOf(*shadow->Bitmap32(), 8, 12), 255);
  // Below the button's transparent right half the shadow is opaque, yet
  // the button (its bounds) is what a click finds; outside the button the
  // background is.
  EXPECT_EQ(Host()->HitTest(Point(40 + 8, 30 + 12)), button);
  button->SetVisible(false);
  EXPECT_EQ(Host()->HitTest(Point(40 + 8, 30 + 12)), Find<TCustomLayerControl>("Back"));
  EXPECT_FALSE(shadow->LayerHitTest(Host(), Point(48, 42)));
}

TEST_F(ShadowTest, StoresItsOpacityOnlyWhereItDiffersFrom100) {
  LoadShadow();
  // Cuts out the shadow's own block, since other objects may store an AlphaValue too. If Shadow1
  // is absent, find returns npos and substr throws, so the test fails instead of searching an
  // empty string.
  auto shadowPart = [](const std::string& text) {
    const size_t from = text.find("object Shadow1");
    return text.substr(from, text.find("  end", from) - from);
  };
  EXPECT_EQ(shadowPart(Written()).find("AlphaValue"), std::string::npos) << Written();
  // 255 is the default of an image control but not of a shadow, so here it has to be written.
  shadow->SetAlphaValue(255);
  const std::string text = Written();
  EXPECT_NE(shadowPart(text).find("AlphaValue = 255"), std::string::npos) << text;
  delete form;
  form = nullptr;
  Load(text);
  EXPECT_EQ(Find<TShadowLayerControl>("Shadow1")->AlphaValue(), 255);
}

TEST_F(ShadowTest, FreeingTheFollowedControlLeavesItTransparentAndUnlinked) {
  LoadShadow();
  ASSERT_FALSE(shadow->Bitmap32()->FillingRect().IsEmpty());
  // The shadow holds a plain link to the button and must drop it when the button goes. Its bitmap
  // is emptied but keeps the control's width of 30.
  delete button;
  Pump();
  EXPECT_EQ(shadow->LayerControl(), nullptr);
  EXPECT_TRUE(shadow->Bitmap32()->FillingRect().IsEmpty());
  EXPECT_EQ(shadow->Bitmap32()->Width(), 30);
}

TEST_F(ShadowTest, CannotFollowItselfAndFollowsATextControlAsTransparent) {
  LoadShadow();
  try {
    // The refusal has to come before the link is changed, since the button must still be followed
    // afterwards.
    shadow->SetCustomLayerControl(shadow);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Only not Self");
  }
  EXPECT_EQ(shadow->LayerControl(), button);
  // The form owns the text control and deletes it in TearDown.
  auto* text = new TTextLayerControl(form);
  text->SetParent(form);
  text->SetCaption("Shade");
  shadow->SetCustomLayerControl(text);
  EXPECT_TRUE(shadow->Bitmap32()->FillingRect().IsEmpty());
}

TEST_F(ShadowTest, AssigningAChainCopiesItsItemsAndReDerives) {
  LoadShadow();
  // This chain lives on the stack and is gone before TearDown deletes the form, so the shadow must
  // copy its items and not keep pointers to them.
  TTransform32Collection chain(nullptr);
  auto* offset = static_cast<TTransformOffset32Item*>(CreateTransform32Item(tsOffset, &chain));
  offset->SetX(5);
  TTransform32Collection* own = shadow->Transformation();
  shadow->SetTransformation(&chain);
  EXPECT_EQ(shadow->Transformation(), own);
  ASSERT_EQ(own->List().size(), 1u);
  EXPECT_NE(own->List()[0], offset);
  // No Pump comes between the assignment and this check, so the shadow re-derives at once. Its
  // pixel (10, 5) comes from the button's (5, 5) with X = 5.
  EXPECT_EQ(PixelOf(*shadow->Bitmap32(), 10, 5), PixelOf(*button->Bitmap32(), 5, 5));
  // Assigning null changes nothing: the earlier item stays in the chain.
  shadow->SetTransformation(nullptr);
  EXPECT_EQ(own->List().size(), 1u);
}

}  // namespace
}  // namespace vitrel::testing
