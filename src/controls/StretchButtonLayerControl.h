// The stretch button: a button showing one image that zooms between the
// scales of its states, anchored by ImageState and moved by the pressed
// offset; disabled, it shows its disabled image without zooming.
#pragma once

#include <memory>

#include "controls/ButtonLayerControl.h"
#include "controls/StretchButton.h"

namespace vitrel {

class TCustomStretchButtonLayerControl : public TCustomButtonLayerControl {
  VITREL_CLASS(TCustomStretchButtonLayerControl, TCustomButtonLayerControl)

  explicit TCustomStretchButtonLayerControl(TComponent* AOwner);
  ~TCustomStretchButtonLayerControl() override;

  TStretchButton* Effect() const { return FEffect.get(); }

  void ImageChanged() override;
  void DoInitEffect(TEffectObject* Effect) override;
  bool DoPaintEffect(TEffectObject* Effect) override;

 private:
  // The scale of this step's frame and whether the zoom goes on.
  bool NextScale(TEffectObject& Effect, float& Scale) const;

  std::unique_ptr<TStretchButton> FEffect;
};

class TStretchButtonLayerControl : public TCustomStretchButtonLayerControl {
  VITREL_CLASS(TStretchButtonLayerControl, TCustomStretchButtonLayerControl)

  explicit TStretchButtonLayerControl(TComponent* AOwner)
      : TCustomStretchButtonLayerControl(AOwner) {}

  static void Publish(TPublisher<TStretchButtonLayerControl>& p);
};

// The size of a w x h image at Scale: the scaled sides formed at extended
// precision and rounded half to even.
TSize StretchedSize(int32_t W, int32_t H, float Scale, TStretchDirection Direction);

}  // namespace vitrel
