/*
 * Draws a button's image at the scale of its state and zooms when that scale changes. ImageChanged
 * picks the image, start and target, and DoInitEffect turns the distance into a step. For each
 * frame DoPaintEffect gets a scale from NextScale, stretches the image and places it in FBitmap32;
 * its result tells whether the zoom goes on. FTempCurrentStretch carries the last drawn scale into
 * the next change of state.
 */
#include "controls/StretchButtonLayerControl.h"

#include <algorithm>
#include <cmath>

#include "controls/ControlRendering.h"
#include "controls/LayerKindPublish.h"
#include "effects/EffectObject.h"
#include "imaging/Bitmap32.h"
#include "imaging/CopyStretch.h"
#include "imaging/Log.h"

namespace vitrel {

namespace {
int32_t Scaled(int32_t Side, float Scale) {
  return static_cast<int32_t>(
      std::nearbyint(static_cast<long double>(Side) * static_cast<long double>(Scale)));
}
}  // namespace

// A 100 x 40 image at 1.5 becomes 100 x 60 vertically, 150 x 40 horizontally and 150 x 60 centred.
TSize StretchedSize(int32_t W, int32_t H, float Scale, TStretchDirection Direction) {
  switch (Direction) {
    case sdVertically:
      return {W, Scaled(H, Scale)};
    case sdHorizontally:
      return {Scaled(W, Scale), H};
    case sdCenter:
    default:
      return {Scaled(W, Scale), Scaled(H, Scale)};
  }
}

TCustomStretchButtonLayerControl::TCustomStretchButtonLayerControl(TComponent* AOwner)
    : TCustomButtonLayerControl(AOwner), FEffect(std::make_unique<TStretchButton>(this)) {}

TCustomStretchButtonLayerControl::~TCustomStretchButtonLayerControl() {
  FreeRunningEffect(*this);
  FEffect.reset();
}

void TCustomStretchButtonLayerControl::ImageChanged() {
  if (!CanPrepareRendering(*this)) return;
  FreeRunningEffect(*this);
  TStretchButton& E = *FEffect;
  // Starts from the scale last drawn, not the old target, so a zoom interrupted halfway turns
  // round without a jump.
  E.FTempStretchOld = E.FTempCurrentStretch;
  E.FTempImage = E.Image();
  if (Enabled()) {
    switch (ButtonLayerState()) {
      case blsDown:
        E.FTempStretch = E.StretchDown();
        break;
      case blsOver:
        E.FTempStretch = E.StretchOver();
        break;
      case blsNormal:
      default:
        E.FTempStretch = E.StretchNormal();
        break;
    }
    // Equal scales need no zoom. Before a first frame the start is 0, so that change counts as a
    // zoom too.
    E.FTempEffect = E.FTempStretchOld != E.FTempStretch;
  } else {
    E.FTempImage = E.ImageDisabled();
    E.FTempEffect = false;
  }
  TCustomButtonLayerControl::ImageChanged();
}

void TCustomStretchButtonLayerControl::DoInitEffect(TEffectObject* Effect) {
  const TStretchButton& E = *FEffect;
  // From 1.0 to 1.5 in 5 steps gives 0.1 a step; the way back gives -0.1.
  Effect->FStep = static_cast<float>(
      (static_cast<long double>(E.FTempStretch) - static_cast<long double>(E.FTempStretchOld)) /
      E.EffectCountStep());
}

bool TCustomStretchButtonLayerControl::NextScale(TEffectObject& Effect, float& Scale) const {
  const TStretchButton& E = *FEffect;
  if (RendersFinalFrame(*this) || !E.FTempEffect) {
    Scale = E.FTempStretch;
    return false;
  }
  Effect.FCurrentSingleStep = static_cast<float>(
      static_cast<long double>(Effect.FCurrentSingleStep) + static_cast<long double>(Effect.FStep));
  Scale = static_cast<float>(static_cast<long double>(E.FTempStretchOld) +
                             static_cast<long double>(Effect.FCurrentSingleStep));
  // Taken before the clamp, so the step that reaches the target ends it.
  bool goesOn = false;
  // The sign of the distance decides which side of the target ends the zoom. Growing to 1.5, a
  // scale of 1.4 goes on, while 1.55 is drawn as 1.5 and ends it.
  if (static_cast<long double>(E.FTempStretch) - static_cast<long double>(E.FTempStretchOld) > 0) {
    goesOn = Scale < E.FTempStretch;
    Scale = std::min(E.FTempStretch, Scale);
  } else {
    goesOn = Scale > E.FTempStretch;
    Scale = std::max(E.FTempStretch, Scale);
  }
  return goesOn;
}

bool TCustomStretchButtonLayerControl::DoPaintEffect(TEffectObject* Effect) {
  bool result = false;
  try {
    TStretchButton& E = *FEffect;
    if (TBitmap32* image = ImageOf(*this, E.FTempImage)) {
      float scale = 0;
      result = NextScale(*Effect, scale);
      E.FTempCurrentStretch = scale;
      const TSize size =
          StretchedSize(image->Width(), image->Height(), scale, E.StretchDirection());
      TBitmap32 scaled;
      // A small scale can round a side to 0, as 20 at 0.02 does; the stretch is then skipped and
      // scaled stays as constructed.
      if (size.cx > 0 && size.cy > 0)
        StretchBitmap32(image, &scaled, size.cx, size.cy, E.InterpolationStyle());
      FBitmap32->SetSize(Width(), Height());
      DoPaint(&scaled, FBitmap32.get());
      if (Designing()) Invalidate();
    } else {
      // Without an image the picture is emptied and the result stays false, which ends the effect.
      FBitmap32->SetSize(0, 0);
    }
  } catch (const Exception& Error) {
    // The exception stops here, so the inherited call still runs and the result keeps what
    // NextScale gave, if it got that far.
    LogException("TCustomStretchButtonLayerControl.DoPaintEffect ", Error);
  }
  TCustomButtonLayerControl::DoPaintEffect(Effect);
  return result;
}

void TStretchButtonLayerControl::Publish(TPublisher<TStretchButtonLayerControl>& p) {
  PublishLayerKind(p);
  // These two events stand between the shared blocks to keep the stored order.
  p.Event("OnEffectBegin", &TCustomLayerControl::OnEffectBegin)
      .Event("OnEffectEnd", &TCustomLayerControl::OnEffectEnd);
  PublishLayerKindTail(p);
  p.Object("Effect", &TCustomStretchButtonLayerControl::Effect);
}

}  // namespace vitrel
