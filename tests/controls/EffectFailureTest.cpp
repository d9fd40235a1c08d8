// A framework exception inside an effect step is logged under the kind's
// prefix and the step returns what it had reached; nothing leaves the step.
#include <string>

#include "LayerTestSupport.h"
#include "effects/EffectObject.h"
#include "imaging/Log.h"

namespace vitrel::testing {
namespace {

// Has the signature of an alpha curve so that it can replace the one an effect object uses, and
// throws at its first call.
bool Failing(int32_t&, const int32_t, const uint8_t, uint8_t&, uint8_t&) {
  throw Exception("the curve broke");
}

// A stretch button whose drawing fails once the frame's scale is known.
class TBrokenStretch : public TStretchButtonLayerControl {
  VITREL_CLASS(TBrokenStretch, TStretchButtonLayerControl)

  explicit TBrokenStretch(TComponent* AOwner) : TStretchButtonLayerControl(AOwner) {}
  void DoPaint(TBitmap32*, TBitmap32*) override { throw Exception("the zoom broke"); }
};

class EffectFailureTest : public LayerTest {
 protected:
  // The skin is loaded for every test, because Add needs its form, its picture list and its host.
  void SetUp() override {
    LayerTest::SetUp();
    Load(Skin(ImageList("Images1", {{8, 8, Solid(0xFF112233)}})));
  }
  template <class T>
  T* Add() {
    T* c = new T(form);
    c->SetParent(form);
    c->SetBounds(0, 0, 8, 8);
    c->SetImages(Find<TBitmaps32List>("Images1"));
    c->SetCustomVitrel(Host());
    return c;
  }
  // The log is compared as a whole, so it must hold just the latest entry.
  static std::string Logged() { return FLogClass->SystemLog(); }
};

TEST_F(EffectFailureTest, ACrossFadeStepLogsUnderItsKindAndEnds) {
  struct Case {
    TCustomLayerControl* Control;
    TEffectPersistent* Settings;
    const char* Prefix;
  };
  auto* image = Add<TImageLayerControl>();
  auto* button = Add<TEffectButtonLayerControl>();
  const Case cases[] = {
      {image, image->Effect(), "TCustomImageLayerControl.DoPaintEffect "},
      {button, button->Effect(), "TCustomEffectButtonLayerControl.DoPaintEffect "},
  };
  for (const Case& c : cases) {
    // Marks a fade as prepared, so that the step gets as far as calling the curve.
    c.Settings->FTempEffect = true;
    TEffectObject effect(c.Control);
    // Replaced after construction, so that the failing curve is the one in force when the step
    // runs.
    effect.FCalculateAlpha = Failing;
    int followed = 0;
    FrameRecorder followers(c.Control, [&] { ++followed; });
    // A marker different from the expected text keeps an entry left by the previous case from
    // passing for this one.
    FLogClass->SetSystemLog("before " + std::string(c.Prefix));
    // The exception must be caught inside the step, and false tells the caller that no further
    // frame follows.
    EXPECT_FALSE(c.Control->DoPaintEffect(&effect)) << c.Prefix;
    EXPECT_EQ(Logged(), std::string(c.Prefix) + "the curve broke");
    EXPECT_EQ(followed, 1) << "followers still hear of the step";
  }
}

TEST_F(EffectFailureTest, AZoomStepReturnsTheResultReachedBeforeTheFailure) {
  auto* stretch = Add<TBrokenStretch>();
  TStretchButton& e = *stretch->Effect();
  e.SetImage(0);
  e.SetEffectCountStep(4);
  // The zoom is prepared by hand, from scale 1.0 to 2.0 in 4 steps. The first step adds (2.0 -
  // 1.0) / 4, which gives the 1.25 expected at the end.
  e.FTempImage = 0;
  e.FTempEffect = true;
  e.FTempStretchOld = 1.0f;
  e.FTempStretch = 2.0f;
  TEffectObject effect(stretch);
  FLogClass->SetSystemLog("before the zoom");
  // True means that the zoom still has frames to go. That result and the new scale are settled
  // before DoPaint throws, so both survive the failure.
  EXPECT_TRUE(stretch->DoPaintEffect(&effect));
  EXPECT_EQ(Logged(), "TCustomStretchButtonLayerControl.DoPaintEffect the zoom broke");
  EXPECT_EQ(e.FTempCurrentStretch, 1.25f);
}

}  // namespace
}  // namespace vitrel::testing
