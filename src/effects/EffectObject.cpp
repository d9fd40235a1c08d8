/*
 * Ties one transition to its control: construction has the control prepare it, Active paints a
 * frame through the control, destruction has the control release the working state, and switching
 * Actived announces the begin or end through the control's host.
 */
#include "effects/EffectObject.h"

#include "controls/CustomLayerControl.h"
#include "host/CustomVitrel.h"

namespace vitrel {

namespace {
uint64_t NextSerial = 0;
}

TEffectObject::TEffectObject(TCustomLayerControl* AOwner) {
  if (!AOwner) throw Exception("AOwner must be not nil");
  FSerial = ++NextSerial;
  FCustomLayerControl = AOwner;
  // Comes last, so the control receives an object whose serial and owner are already set.
  AOwner->DoInitEffect(this);
}

TEffectObject::~TEffectObject() {
  if (FCustomLayerControl) FCustomLayerControl->DoFreeEffect(this);
}

void TEffectObject::SetActived(bool Value) {
  if (Value == FActived) return;
  FActived = Value;
  if (!FCustomLayerControl) return;
  TCustomVitrel* host = FCustomLayerControl->Vitrel();
  if (!host) return;
  if (Value)
    host->EffectBegin(FCustomLayerControl);
  else
    host->EffectEnd(FCustomLayerControl);
}

bool TEffectObject::Active() {
  if (!FActived || !FCustomLayerControl) return false;
  return FCustomLayerControl->DoPaintEffect(this);
}

}  // namespace vitrel
