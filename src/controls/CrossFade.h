// The cross-fade of the image control and the effect button: the picture on
// screen faded out while the chosen image fades in, one frame per effect
// step, with the opacities of an alpha curve.
#pragma once

#include <cstdint>

#include "controls/EffectSettings.h"

namespace vitrel {

class TCustomLayerControl;
class TEffectObject;

// E.FBitmapOld becomes the control's current picture (the last frame of an
// interrupted fade) and E.FBitmapNew the image E.FTempImage drawn at the
// control's size by its DoPaint, or transparent for no image.
void PrepareCrossFade(TCustomLayerControl& Control, TEffectPersistent& E);
// The whole control is faded, along the curve of Style.
void InitCrossFade(TCustomLayerControl& Control, TEffectObject& Effect, TEffectStyle Style,
                   bool Coherently);
// One frame into the control's bitmap; whether more follow. A framework
// exception is logged under Prefix and the result reached so far returned.
bool PaintCrossFade(TCustomLayerControl& Control, TEffectPersistent& E, TEffectObject& Effect,
                    uint8_t EffectStep, const char* Prefix);

}  // namespace vitrel
