// The effect button: a button that shows one image per state (normal,
// pressed, hovered, disabled) and cross-fades on the transitions its
// settings select.
#pragma once

#include <memory>

#include "controls/ButtonLayerControl.h"
#include "controls/EffectSettings.h"

namespace vitrel {

class TCustomEffectButtonLayerControl : public TCustomButtonLayerControl {
  VITREL_CLASS(TCustomEffectButtonLayerControl, TCustomButtonLayerControl)

  explicit TCustomEffectButtonLayerControl(TComponent* AOwner);
  ~TCustomEffectButtonLayerControl() override;

  TEffectButton* Effect() const { return FEffect.get(); }

  void ImageChanged() override;
  void DoInitEffect(TEffectObject* Effect) override;
  bool DoPaintEffect(TEffectObject* Effect) override;

 private:
  // The image of the current state, and whether the transition into it
  // from the previous state fades.
  TLayerImageIndex StateImage() const;
  bool StateFades() const;

  std::unique_ptr<TEffectButton> FEffect;
};

class TEffectButtonLayerControl : public TCustomEffectButtonLayerControl {
  VITREL_CLASS(TEffectButtonLayerControl, TCustomEffectButtonLayerControl)

  explicit TEffectButtonLayerControl(TComponent* AOwner)
      : TCustomEffectButtonLayerControl(AOwner) {}

  static void Publish(TPublisher<TEffectButtonLayerControl>& p);
};

}  // namespace vitrel
