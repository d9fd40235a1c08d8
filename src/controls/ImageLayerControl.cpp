/*
 * Shows one image and fades to it from the picture before. ImageChanged copies the wanted image
 * and effect into the FTemp fields and prepares the fade, then lets the base class go on.
 * DoInitEffect and DoPaintEffect pass the effect object, together with the settings in FEffect, to
 * the cross-fade helpers.
 */
#include "controls/ImageLayerControl.h"

#include "controls/ControlRendering.h"
#include "controls/CrossFade.h"
#include "controls/LayerKindPublish.h"
#include "effects/EffectObject.h"

namespace vitrel {

TCustomImageLayerControl::TCustomImageLayerControl(TComponent* AOwner)
    : TCustomLayerControl(AOwner), FEffect(std::make_unique<TEffectImage>(this)) {}

TCustomImageLayerControl::~TCustomImageLayerControl() {
  // A running effect must not reach the settings once they are gone.
  FreeRunningEffect(*this);
  FEffect.reset();
}

void TCustomImageLayerControl::Changed() {
  if (Designing()) {
    Invalidate();
    return;
  }
  TCustomLayerControl::Changed();
}

void TCustomImageLayerControl::ImageChanged() {
  if (!CanPrepareRendering(*this)) return;
  // A fade still running is dropped before the FTemp fields it was started with are overwritten.
  FreeRunningEffect(*this);
  FEffect->FTempImage = FEffect->Image();
  FEffect->FTempEffect = FEffect->Effect();
  PrepareCrossFade(*this, *FEffect);
  TCustomLayerControl::ImageChanged();
}

void TCustomImageLayerControl::DoInitEffect(TEffectObject* Effect) {
  InitCrossFade(*this, *Effect, FEffect->EffectStyle(), FEffect->EffectCoherently());
}

bool TCustomImageLayerControl::DoPaintEffect(TEffectObject* Effect) {
  return PaintCrossFade(*this, *FEffect, *Effect, FEffect->EffectStep(),
                        "TCustomImageLayerControl.DoPaintEffect ");
}

void TImageLayerControl::Publish(TPublisher<TImageLayerControl>& p) {
  PublishLayerKind(p);
  PublishClickEvents(p);
  PublishLayerKindTail(p);
  p.Object("Effect", &TCustomImageLayerControl::Effect);
}

}  // namespace vitrel
