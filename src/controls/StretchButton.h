// TStretchButton: the settings of the stretch button, published as its
// Effect property. Each button state has a scale; a change of state zooms
// from the scale last drawn to the new one in EffectCountStep steps.
#pragma once

#include <cstdint>

#include "controls/EffectSettings.h"
#include "imaging/ImagingStyles.h"

namespace vitrel {

enum TStretchDirection : uint8_t { sdCenter, sdVertically, sdHorizontally };

extern const TEnumType StretchDirectionType;

class TStretchButton : public TEffectPersistent {
  VITREL_CLASS(TStretchButton, TEffectPersistent)

  explicit TStretchButton(TCustomLayerControl* AOwner);

  static void Publish(TPublisher<TStretchButton>& p);

  // The scales, but not the scale last drawn, are copied.
  void Assign(TPersistent* Source) override;

  uint8_t EffectCountStep() const { return FEffectCountStep; }
  // Raises "The value can not be less than 1" for 0; applies to the next zoom.
  void SetEffectCountStep(uint8_t Value);
  TStretchDirection StretchDirection() const { return FStretchDirection; }
  void SetStretchDirection(TStretchDirection Value);
  // Scales raise "The value can not be less than 0.01" for values not above
  // 0.01 (compared at extended precision, so the single nearest to 0.01 is
  // refused too).
  float StretchDown() const { return FStretchDown; }
  void SetStretchDown(float Value);
  float StretchNormal() const { return FStretchNormal; }
  void SetStretchNormal(float Value);
  float StretchOver() const { return FStretchOver; }
  void SetStretchOver(float Value);
  TLayerImageIndex Image() const { return FImage; }
  void SetImage(TLayerImageIndex Value);
  TLayerImageIndex ImageDisabled() const { return FImageDisabled; }
  void SetImageDisabled(TLayerImageIndex Value);
  TInterpolationStyle InterpolationStyle() const { return FInterpolationStyle; }
  void SetInterpolationStyle(TInterpolationStyle Value);

  // The zoom in progress, written by the owning control: its start, the
  // scale last drawn and its target.
  float FTempStretchOld = 0;
  float FTempCurrentStretch = 0;
  float FTempStretch = 0;

 private:
  void SetScale(float& Field, float Value);

  uint8_t FEffectCountStep = 1;
  TStretchDirection FStretchDirection = sdCenter;
  float FStretchDown = 1.0f;
  float FStretchNormal = 1.0f;
  float FStretchOver = 1.0f;
  TLayerImageIndex FImage = -1;
  TLayerImageIndex FImageDisabled = -1;
  TInterpolationStyle FInterpolationStyle = isInterpolationModeHighQualityBicubic;
};

}  // namespace vitrel
