/*
 * Checks the settings objects behind the image, button and stretch controls: their start values,
 * the limits their setters enforce, what Assign copies and which changes cause a new rendering.
 * Most tests create controls without an owner or a host and work on the settings alone. Refused
 * values are seen through Raised, which turns an exception into its message, followed by a read
 * that shows the old value is still there. The last test needs a loaded skin, because it counts
 * the frames rendered for real controls.
 */
#include <cmath>
#include <functional>
#include <string>

#include "LayerTestSupport.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/EffectSettings.h"
#include "controls/ImageLayerControl.h"
#include "controls/StretchButton.h"
#include "controls/StretchButtonLayerControl.h"

namespace vitrel::testing {
namespace {

// Runs the call and returns the message of the exception it throws, or an empty string when it
// returns normally. Exceptions of other types are not caught and fail the test.
template <class F>
std::string Raised(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// Settings report their changes to the control that owns them, so each kind's constructor refuses
// a null one.
TEST(EffectSettings, NeedAnOwningControl) {
  EXPECT_EQ(Raised([] { TEffectImage image(nullptr); }), "Parent must be not nil");
  EXPECT_EQ(Raised([] { TEffectButton button(nullptr); }), "Parent must be not nil");
  EXPECT_EQ(Raised([] { TStretchButton stretch(nullptr); }), "Parent must be not nil");
}

TEST(EffectSettings, StartValues) {
  TImageLayerControl image(nullptr);
  const TEffectImage& e = *image.Effect();
  // The settings object keeps a link back to its control, which is how a changed setting can reach
  // the control that must be drawn again.
  EXPECT_EQ(e.CustomLayerControl(), &image);
  EXPECT_FALSE(e.Effect());
  EXPECT_FALSE(e.EffectCoherently());
  EXPECT_EQ(e.EffectStep(), 1);
  EXPECT_EQ(e.EffectStyle(), efSin);
  // An index of -1 selects no picture from the list.
  EXPECT_EQ(e.Image(), -1);
  EXPECT_FALSE(e.FTempEffect);
  EXPECT_EQ(e.FTempImage, -1);
  EXPECT_TRUE(e.FBitmapOld->Empty());

  TStretchButtonLayerControl stretch(nullptr);
  const TStretchButton& s = *stretch.Effect();
  EXPECT_EQ(s.EffectCountStep(), 1);
  EXPECT_EQ(s.StretchDirection(), sdCenter);
  EXPECT_EQ(s.StretchNormal(), 1.0f);
  EXPECT_EQ(s.StretchOver(), 1.0f);
  EXPECT_EQ(s.StretchDown(), 1.0f);
  EXPECT_EQ(s.InterpolationStyle(), isInterpolationModeHighQualityBicubic);
  // This is the scale last drawn, not a setting. It is 0 here because nothing has been drawn,
  // although the three configured scales start at 1.
  EXPECT_EQ(s.FTempCurrentStretch, 0.0f);
}

// Step sizes of 0 are refused and leave the value as it was.
TEST(EffectSettings, StepsBelowOneAreRefused) {
  TImageLayerControl image(nullptr);
  TEffectButtonLayerControl button(nullptr);
  TStretchButtonLayerControl stretch(nullptr);
  // The three settings types name their step setters differently, so each case wraps its own
  // setter and getter and one loop can test them all.
  struct Case {
    const char* Name;
    std::function<void(uint8_t)> Set;
    std::function<uint8_t()> Get;
  } cases[] = {
      {"image", [&](uint8_t v) { image.Effect()->SetEffectStep(v); },
       [&] { return image.Effect()->EffectStep(); }},
      {"button", [&](uint8_t v) { button.Effect()->SetEffectStep(v); },
       [&] { return button.Effect()->EffectStep(); }},
      {"stretch", [&](uint8_t v) { stretch.Effect()->SetEffectCountStep(v); },
       [&] { return stretch.Effect()->EffectCountStep(); }},
  };
  for (const Case& c : cases) {
    // The value 7 differs from the default of 1, so a refused 0 that reset the step would be
    // noticed.
    c.Set(7);
    EXPECT_EQ(Raised([&] { c.Set(0); }), "The value can not be less than 1") << c.Name;
    EXPECT_EQ(c.Get(), 7) << c.Name;
    // The largest value a uint8_t can hold is accepted, so 1 is the only limit.
    c.Set(255);
    EXPECT_EQ(c.Get(), 255) << c.Name;
  }
}

// The limit is compared at a higher precision than float. 0.01f is really about 0.0099999998 and
// is refused, while the next float up, about 0.0100000007, is accepted. Comparing against a float
// limit would move this border.
TEST(EffectSettings, ScalesMustLieAboveOneHundredthAtExtendedPrecision) {
  TStretchButtonLayerControl stretch(nullptr);
  TStretchButton& s = *stretch.Effect();
  struct Case {
    float Value;
    bool Accepted;
  } cases[] = {
      {0.01f, false},  // the single nearest 0.01 lies just below it
      {0.0f, false},   {-1.0f, false}, {std::nextafter(0.01f, 1.0f), true},
      {0.0101f, true}, {3.5f, true},
  };
  // Runs each value through all three scale setters, as pointers to members. Writing 2.0 first
  // gives a known value that a refused write must leave in place.
  for (const Case& c : cases)
    for (auto [set, get] :
         {std::pair{&TStretchButton::SetStretchNormal, &TStretchButton::StretchNormal},
          std::pair{&TStretchButton::SetStretchOver, &TStretchButton::StretchOver},
          std::pair{&TStretchButton::SetStretchDown, &TStretchButton::StretchDown}}) {
      (s.*set)(2.0f);
      const std::string error = Raised([&] { (s.*set)(c.Value); });
      EXPECT_EQ(error, c.Accepted ? "" : "The value can not be less than 0.01") << c.Value;
      // Exact comparison is right here, since an accepted value is stored without any arithmetic.
      EXPECT_EQ((s.*get)(), c.Accepted ? c.Value : 2.0f) << c.Value;
    }
}

// Compares function pointers, so it proves which curve is selected and not what the curve
// computes. The six cases cover each style with and without coherence.
TEST(EffectSettings, TheCurveFollowsStyleAndCoherence) {
  struct Case {
    TEffectStyle Style;
    bool Coherently;
    TCalculateAlpha Expected;
  } cases[] = {
      {efLine, false, CalculateAlphaLine},        {efSin, false, CalculateAlphaSin},
      {efCos, false, CalculateAlphaCos},          {efLine, true, CalculateCoherentlyAlphaLine},
      {efSin, true, CalculateCoherentlyAlphaSin}, {efCos, true, CalculateCoherentlyAlphaCos},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SelectCalculateAlpha(c.Style, c.Coherently), c.Expected)
        << int(c.Style) << " " << c.Coherently;
}

TEST(EffectSettings, AssignCopiesEverySettingButNeitherPicturesNorOwner) {
  TEffectButtonLayerControl a(nullptr);
  TEffectButtonLayerControl b(nullptr);
  TEffectButton& from = *a.Effect();
  // The values differ from the defaults, and the four image indexes differ from each other, so a
  // field that is forgotten or copied into the wrong place shows up.
  from.SetEffectCoherently(true);
  from.SetEffectStep(9);
  from.SetEffectStyle(efCos);
  from.SetEffectNormalToOver(true);
  from.SetEffectOverToDown(true);
  from.SetEffectOverToNormal(true);
  from.SetEffectDownToOver(true);
  from.SetEffectDownToNormal(true);
  from.SetImageDown(4);
  from.SetImageNormal(5);
  from.SetImageDisabled(6);
  from.SetImageOver(7);
  // The rendering in preparation is copied along with the settings, so these working fields are
  // given values as well.
  from.FTempEffect = true;
  from.FTempImage = 3;
  from.FEffectPause = 2;
  // Gives the source a picture that is not empty, so that the empty one found in the target proves
  // pictures are not copied.
  from.FBitmapNew->SetSize(3, 3);
  TEffectButton& to = *b.Effect();
  to.Assign(&from);
  EXPECT_TRUE(to.EffectCoherently());
  EXPECT_EQ(to.EffectStep(), 9);
  EXPECT_EQ(to.EffectStyle(), efCos);
  EXPECT_TRUE(to.EffectNormalToOver() && to.EffectOverToDown() && to.EffectOverToNormal() &&
              to.EffectDownToOver() && to.EffectDownToNormal());
  EXPECT_EQ(to.ImageDown(), 4);
  EXPECT_EQ(to.ImageNormal(), 5);
  EXPECT_EQ(to.ImageDisabled(), 6);
  EXPECT_EQ(to.ImageOver(), 7);
  EXPECT_TRUE(to.FTempEffect);
  EXPECT_EQ(to.FTempImage, 3);
  EXPECT_EQ(to.FEffectPause, 2);
  EXPECT_TRUE(to.FBitmapNew->Empty());
  // The back link must stay with the target's own control; a copied one would make later changes
  // render the wrong button.
  EXPECT_EQ(to.CustomLayerControl(), &b);

  // Other kinds of settings give only the rendering in preparation.
  TImageLayerControl image(nullptr);
  // Between different kinds, only the working fields that both share are taken over. The prepared
  // image becomes 3, while the Image setting keeps its -1.
  image.Effect()->Assign(&from);
  EXPECT_EQ(image.Effect()->FTempImage, 3);
  EXPECT_EQ(image.Effect()->Image(), -1);
  // Assigning null is accepted and must not throw.
  EXPECT_NO_THROW(image.Effect()->Assign(nullptr));
}

// The old and target scales describe the zoom to run and are copied. The scale last drawn
// describes what the target itself has on screen, so it must keep its own value.
TEST(EffectSettings, AStretchAssignKeepsTheScaleLastDrawn) {
  TStretchButtonLayerControl a(nullptr);
  TStretchButtonLayerControl b(nullptr);
  TStretchButton& from = *a.Effect();
  from.SetEffectCountStep(5);
  from.SetStretchDirection(sdVertically);
  from.SetStretchDown(0.5f);
  from.SetStretchNormal(1.5f);
  from.SetStretchOver(2.5f);
  from.SetImage(2);
  from.SetImageDisabled(3);
  from.SetInterpolationStyle(isInterpolationModeLowQuality);
  from.FTempStretchOld = 1.25f;
  from.FTempStretch = 1.75f;
  from.FTempCurrentStretch = 1.5f;
  TStretchButton& to = *b.Effect();
  // Differs from the source's 1.5 and from the start value 0, so neither a copy nor a reset can go
  // unnoticed.
  to.FTempCurrentStretch = 0.75f;
  to.Assign(&from);
  EXPECT_EQ(to.EffectCountStep(), 5);
  EXPECT_EQ(to.StretchDirection(), sdVertically);
  EXPECT_EQ(to.StretchDown(), 0.5f);
  EXPECT_EQ(to.StretchNormal(), 1.5f);
  EXPECT_EQ(to.StretchOver(), 2.5f);
  EXPECT_EQ(to.Image(), 2);
  EXPECT_EQ(to.ImageDisabled(), 3);
  EXPECT_EQ(to.InterpolationStyle(), isInterpolationModeLowQuality);
  EXPECT_EQ(to.FTempStretchOld, 1.25f);
  EXPECT_EQ(to.FTempStretch, 1.75f);
  EXPECT_EQ(to.FTempCurrentStretch, 0.75f);
}

class SettingsRenderTest : public LayerTest {};

// A setting the picture depends on renders its control again when it
// changes; writing the value it has renders nothing.
TEST_F(SettingsRenderTest, OnlyAChangedSettingRendersItsControlAgain) {
  // The skin sets no image index, scale, direction or interpolation, so the controls start with
  // the defaults that the Keep actions write back.
  Load(Skin(ImageList("Images1", {{20, 20, Solid(0xFFFF0000)}, {20, 20, Solid(0xFF00FF00)}}) +
            "  object Image1: TImageLayerControl\n    Width = 20\n    Height = 20\n"
            "    Images = Images1\n    Vitrel = Vitrel1\n  end\n"
            "  object Button1: TEffectButtonLayerControl\n    Left = 30\n    Width = 20\n"
            "    Height = 20\n    Images = Images1\n    Vitrel = Vitrel1\n  end\n"
            "  object Stretch1: TStretchButtonLayerControl\n    Left = 60\n    Width = 20\n"
            "    Height = 20\n    Images = Images1\n    Vitrel = Vitrel1\n  end\n"));
  TEffectImage& image = *Find<TImageLayerControl>("Image1")->Effect();
  TEffectButton& button = *Find<TEffectButtonLayerControl>("Button1")->Effect();
  TStretchButton& stretch = *Find<TStretchButtonLayerControl>("Stretch1")->Effect();
  const struct {
    const char* Name;
    // Held as the common base type, which is enough to find the control whose frames are counted.
    TEffectPersistent& Settings;
    std::function<void()> Keep;  // writes the value it has
    std::function<void()> Change;
  } cases[] = {
      {"Image", image, [&] { image.SetImage(-1); }, [&] { image.SetImage(1); }},
      {"ImageNormal", button, [&] { button.SetImageNormal(-1); },
       [&] { button.SetImageNormal(1); }},
      {"ImageOver", button, [&] { button.SetImageOver(-1); }, [&] { button.SetImageOver(1); }},
      {"ImageDown", button, [&] { button.SetImageDown(-1); }, [&] { button.SetImageDown(1); }},
      {"ImageDisabled", button, [&] { button.SetImageDisabled(-1); },
       [&] { button.SetImageDisabled(1); }},
      {"stretch Image", stretch, [&] { stretch.SetImage(-1); }, [&] { stretch.SetImage(1); }},
      {"stretch ImageDisabled", stretch, [&] { stretch.SetImageDisabled(-1); },
       [&] { stretch.SetImageDisabled(1); }},
      {"StretchDirection", stretch, [&] { stretch.SetStretchDirection(sdCenter); },
       [&] { stretch.SetStretchDirection(sdVertically); }},
      {"InterpolationStyle", stretch,
       [&] { stretch.SetInterpolationStyle(isInterpolationModeHighQualityBicubic); },
       [&] { stretch.SetInterpolationStyle(isInterpolationModeLowQuality); }},
      {"StretchNormal", stretch, [&] { stretch.SetStretchNormal(1.0f); },
       [&] { stretch.SetStretchNormal(1.5f); }},
      {"StretchOver", stretch, [&] { stretch.SetStretchOver(1.0f); },
       [&] { stretch.SetStretchOver(1.5f); }},
      {"StretchDown", stretch, [&] { stretch.SetStretchDown(1.0f); },
       [&] { stretch.SetStretchDown(1.5f); }},
  };
  // The cases share three controls and their changes add up, so the order matters. By the time the
  // direction, interpolation and scale cases run, the stretch control already shows image 1. Each
  // Keep still writes a default because no earlier case touches its setting.
  for (const auto& c : cases) {
    int frames = 0;
    // A fresh recorder for each case starts again from zero and stops listening when the iteration
    // ends.
    FrameRecorder recorder(c.Settings.CustomLayerControl(), [&] { ++frames; });
    c.Keep();
    // Pumping between the two actions makes a frame wrongly requested by Keep appear here, where
    // it would otherwise be counted for Change.
    Pump();
    EXPECT_EQ(frames, 0) << c.Name;
    c.Change();
    Pump();
    // Asks for at least one frame and not for exactly one, because a change may take several
    // frames to finish.
    EXPECT_GT(frames, 0) << c.Name;
  }
}

}  // namespace
}  // namespace vitrel::testing
