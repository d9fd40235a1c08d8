/*
 * Answers, from a control's load state, host and image list, when a rendering may be prepared,
 * whether it animates and which bitmap it draws from.
 */
#include "controls/ControlRendering.h"

#include "controls/CustomLayerControl.h"
#include "effects/EffectList.h"
#include "host/CustomVitrel.h"

namespace vitrel {

bool Designing(const TCustomLayerControl& Control) {
  return Control.ComponentState().Contains(csDesigning);
}

bool CanPrepareRendering(const TCustomLayerControl& Control) {
  return Control.IsLoaded() || Designing(Control);
}

void FreeRunningEffect(TCustomLayerControl& Control) {
  if (TCustomVitrel* host = Control.Vitrel())
    if (TEffectList* effects = host->EffectList()) effects->FreeEffect(&Control);
}

bool RendersFinalFrame(const TCustomLayerControl& Control) {
  const TCustomVitrel* host = Control.Vitrel();
  return !host || !host->IsLoaded() || Designing(Control);
}

TBitmap32* ImageOf(const TCustomLayerControl& Control, TLayerImageIndex Index) {
  TBitmaps32List* images = Control.Images();
  // The range test comes before the lookup, so -1, the default of the image settings, gives null,
  // and so does an index equal to the count.
  if (!images || Index < 0 || Index >= images->Images()->Count()) return nullptr;
  return images->GetBitmap32(Index);
}

}  // namespace vitrel
