#include "controls/ImageLayerControl.h"

#include "controls/ControlRendering.h"
#include "controls/CrossFade.h"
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

void TCustomImageLayerControl::DoFreeEffect(TEffectObject*) {}

void TImageLayerControl::Publish(TPublisher<TImageLayerControl>& p) {
  p.Bool("DraggAble", &TCustomLayerControl::DraggAble, &TCustomLayerControl::SetDraggAble)
      .Object("Effect", &TCustomImageLayerControl::Effect);
  PublishEnabled(p);
  p.Bool("EnableAlpha", &TCustomLayerControl::EnableAlpha, &TCustomLayerControl::SetEnableAlpha)
      .Component("Images", &TCustomLayerControl::Images, &TCustomLayerControl::SetImages)
      .Enum("ImageState", &TCustomLayerControl::ImageState, &TCustomLayerControl::SetImageState,
            ImageStateType, isCenter);
  PublishClickEvents(p);
  p.Event("OnMouseEnter", &TCustomLayerControl::OnMouseEnter)
      .Event("OnMouseLeave", &TCustomLayerControl::OnMouseLeave);
  PublishMouseEvents(p);
  p.Component("PopupMenu", &TCustomLayerControl::PopupMenu, &TCustomLayerControl::SetPopupMenu);
  PublishVisible(p);
}

}  // namespace vitrel
