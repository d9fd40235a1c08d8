// TEffectObject: one running transition of a layer control. The control
// prepares it (DoInitEffect), paints one frame per step (DoPaintEffect) and
// releases what it made when the object goes (DoFreeEffect).
#pragma once

#include <cstdint>

#include "imaging/AlphaCurves.h"
#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

namespace vitrel {

class TBitmap32;
class TCustomLayerControl;

class TEffectObject : public TObject {
  VITREL_CLASS(TEffectObject, TObject)

  // Raises "AOwner must be not nil" without a control.
  explicit TEffectObject(TCustomLayerControl* AOwner);
  ~TEffectObject() override;
  TEffectObject(const TEffectObject&) = delete;
  TEffectObject& operator=(const TEffectObject&) = delete;

  bool Actived() const { return FActived; }
  // A change is announced to the control through its host (WM_EFFECTBEGIN,
  // WM_EFFECTEND).
  void SetActived(bool Value);
  int32_t CurrentStep() const { return FCurrentStep; }
  void SetCurrentStep(int32_t Value) { FCurrentStep = Value; }
  TCustomLayerControl* CustomLayerControl() const { return FCustomLayerControl; }
  void SetCustomLayerControl(TCustomLayerControl* Value) { FCustomLayerControl = Value; }

  // Paints the next frame; whether the effect goes on. False when inactive.
  bool Active();

  // Identifies this object for its whole life, also after another object
  // takes its address once it is gone.
  uint64_t Serial() const { return FSerial; }

  // Working state of the transition, set and read by the control.
  TBitmap32* FBitmapTemp = nullptr;
  float FCurrentSingleStep = 0;
  TRect FRect;
  float FStep = 0;
  TCalculateAlpha FCalculateAlpha = nullptr;

 private:
  bool FActived = false;
  int32_t FCurrentStep = 0;
  TCustomLayerControl* FCustomLayerControl = nullptr;
  uint64_t FSerial = 0;
};

}  // namespace vitrel
