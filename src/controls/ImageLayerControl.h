// The image control: one image of its image list, chosen by Effect.Image,
// cross-faded in from what it showed before when Effect.Effect is set.
#pragma once

#include <memory>

#include "controls/CustomLayerControl.h"
#include "controls/EffectSettings.h"

namespace vitrel {

class TCustomImageLayerControl : public TCustomLayerControl {
  VITREL_CLASS(TCustomImageLayerControl, TCustomLayerControl)

  explicit TCustomImageLayerControl(TComponent* AOwner);
  ~TCustomImageLayerControl() override;

  // The object is fixed; form files fill in its properties.
  TEffectImage* Effect() const { return FEffect.get(); }

  void Changed() override;
  void ImageChanged() override;
  void DoInitEffect(TEffectObject* Effect) override;
  bool DoPaintEffect(TEffectObject* Effect) override;

 private:
  std::unique_ptr<TEffectImage> FEffect;
};

class TImageLayerControl : public TCustomImageLayerControl {
  VITREL_CLASS(TImageLayerControl, TCustomImageLayerControl)

  explicit TImageLayerControl(TComponent* AOwner) : TCustomImageLayerControl(AOwner) {}

  static void Publish(TPublisher<TImageLayerControl>& p);
};

}  // namespace vitrel
