/*
 * Turns the button's state into an image and a choice between fading and switching at once.
 * ImageChanged writes both into the settings object, has the cross-fade prepare its pictures and
 * lets the base class queue the effect. When the effect runs, DoInitEffect and DoPaintEffect read
 * the same settings object, so it must outlive the effect.
 */
#include "controls/EffectButtonLayerControl.h"

#include "controls/ControlRendering.h"
#include "controls/CrossFade.h"
#include "controls/LayerKindPublish.h"
#include "effects/EffectObject.h"

namespace vitrel {

TCustomEffectButtonLayerControl::TCustomEffectButtonLayerControl(TComponent* AOwner)
    : TCustomButtonLayerControl(AOwner), FEffect(std::make_unique<TEffectButton>(this)) {}

TCustomEffectButtonLayerControl::~TCustomEffectButtonLayerControl() {
  // The effect goes first, because painting it would use FEffect.
  FreeRunningEffect(*this);
  FEffect.reset();
}

TLayerImageIndex TCustomEffectButtonLayerControl::StateImage() const {
  switch (ButtonLayerState()) {
    case blsDown:
      return FEffect->ImageDown();
    case blsOver:
      return FEffect->ImageOver();
    case blsNormal:
    default:
      return FEffect->ImageNormal();
  }
}

// Pairs without a setting switch at once: normal to pressed, and a state paired with itself, as at
// the start when both are blsNormal.
bool TCustomEffectButtonLayerControl::StateFades() const {
  const TButtonLayerState from = ButtonLayerOldState();
  switch (ButtonLayerState()) {
    case blsNormal:
      if (from == blsDown) return FEffect->EffectDownToNormal();
      if (from == blsOver) return FEffect->EffectOverToNormal();
      return false;
    case blsDown:
      return from == blsOver && FEffect->EffectOverToDown();
    case blsOver:
      if (from == blsNormal) return FEffect->EffectNormalToOver();
      if (from == blsDown) return FEffect->EffectDownToOver();
      return false;
  }
  return false;
}

void TCustomEffectButtonLayerControl::ImageChanged() {
  if (!CanPrepareRendering(*this)) return;
  // A running effect paints from the same two bitmaps that PrepareCrossFade is about to replace,
  // so it is ended first.
  FreeRunningEffect(*this);
  if (Enabled()) {
    FEffect->FTempImage = StateImage();
    FEffect->FTempEffect = StateFades();
  } else {
    // A disabled button ignores its mouse state and never fades.
    FEffect->FTempImage = FEffect->ImageDisabled();
    FEffect->FTempEffect = false;
  }
  PrepareCrossFade(*this, *FEffect);
  // Queued last, when the image, the fade flag and both pictures are ready for the effect.
  TCustomButtonLayerControl::ImageChanged();
}

void TCustomEffectButtonLayerControl::DoInitEffect(TEffectObject* Effect) {
  InitCrossFade(*this, *Effect, FEffect->EffectStyle(), FEffect->EffectCoherently());
}

bool TCustomEffectButtonLayerControl::DoPaintEffect(TEffectObject* Effect) {
  return PaintCrossFade(*this, *FEffect, *Effect, FEffect->EffectStep(),
                        "TCustomEffectButtonLayerControl.DoPaintEffect ");
}

void TEffectButtonLayerControl::Publish(TPublisher<TEffectButtonLayerControl>& p) {
  PublishLayerKind(p);
  PublishLayerKindTail(p);
  p.Object("Effect", &TCustomEffectButtonLayerControl::Effect);
}

}  // namespace vitrel
