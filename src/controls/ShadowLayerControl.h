// The shadow: a transformed copy of another layer control's current picture,
// re-derived through its transformation chain on every frame of that
// control. Never hit by the mouse.
#pragma once

#include <memory>

#include "controls/CustomLayerControl.h"
#include "imaging/ImagingStyles.h"
#include "imaging/Transform32.h"

namespace vitrel {

class TCustomShadowLayerControl : public TCustomLayerControl {
  VITREL_CLASS(TCustomShadowLayerControl, TCustomLayerControl)

  explicit TCustomShadowLayerControl(TComponent* AOwner);
  ~TCustomShadowLayerControl() override;

  static void Publish(TPublisher<TCustomShadowLayerControl>& p);

  TInterpolationStyle InterpolationStyle() const { return FInterpolationStyle; }
  void SetInterpolationStyle(TInterpolationStyle Value);
  // The chain is the shadow's own: Value's items are copied into it.
  TTransform32Collection* Transformation() const { return FTransformation.get(); }
  void SetTransformation(TTransform32Collection* Value);

  void Changed() override;
  // Re-derives at once, also in the designer and before Loaded.
  void ImageChanged() override;
  bool LayerHitTest(TObject* Sender, const TPoint& Value) override;

 private:
  TInterpolationStyle FInterpolationStyle = isInterpolationModeHighQualityBilinear;
  std::unique_ptr<TTransform32Collection> FTransformation;
  // The transformed picture, kept so that following a control frame by frame
  // allocates nothing while its size stays.
  std::unique_ptr<TBitmap32> FTransformed;
};

class TShadowLayerControl : public TCustomShadowLayerControl {
  VITREL_CLASS(TShadowLayerControl, TCustomShadowLayerControl)

  explicit TShadowLayerControl(TComponent* AOwner) : TCustomShadowLayerControl(AOwner) {}

  static void Publish(TPublisher<TShadowLayerControl>& p);
};

}  // namespace vitrel
