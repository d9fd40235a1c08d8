// What the image-rendering kinds share when they prepare and paint a
// rendering: whether one may be prepared yet, ending the one running, whether
// a step shows the final frame at once, and the image an index names.
#pragma once

#include "imaging/ImageList.h"

namespace vitrel {

class TBitmap32;
class TCustomLayerControl;

// Before the form is read only the designer renders.
bool CanPrepareRendering(const TCustomLayerControl& Control);
// The interrupted effect goes without WM_EFFECTEND; its last frame stays in
// the control's bitmap.
void FreeRunningEffect(TCustomLayerControl& Control);
// No animation without a running host, nor in the designer.
bool RendersFinalFrame(const TCustomLayerControl& Control);
bool Designing(const TCustomLayerControl& Control);
// The bitmap of the control's image list at Index, or null for no list or
// an index outside it.
TBitmap32* ImageOf(const TCustomLayerControl& Control, TLayerImageIndex Index);

}  // namespace vitrel
