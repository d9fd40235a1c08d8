/*
 * Runs a fade in three phases that share the settings object and the effect. PrepareCrossFade
 * captures the two pictures, InitCrossFade gives the effect its rectangle and curve, and
 * PaintCrossFade mixes the pictures frame by frame. Preparation has to come first, because
 * painting reads both pictures from the settings.
 */
#include "controls/CrossFade.h"

#include "controls/ControlRendering.h"
#include "controls/CustomLayerControl.h"
#include "effects/EffectObject.h"
#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/Log.h"

namespace vitrel {

void PrepareCrossFade(TCustomLayerControl& Control, TEffectPersistent& E) {
  E.FBitmapOld->Assign(Control.Bitmap32());
  E.FBitmapNew->SetSize(Control.Width(), Control.Height());
  if (TBitmap32* image = ImageOf(Control, E.FTempImage))
    Control.DoPaint(image, E.FBitmapNew.get());
  else
    FillColorA32(E.FBitmapNew.get(), 0, 0);
}

void InitCrossFade(TCustomLayerControl& Control, TEffectObject& Effect, TEffectStyle Style,
                   bool Coherently) {
  Effect.FRect = Rect(0, 0, Control.Width(), Control.Height());
  Effect.FCalculateAlpha = SelectCalculateAlpha(Style, Coherently);
}

bool PaintCrossFade(TCustomLayerControl& Control, TEffectPersistent& E, TEffectObject& Effect,
                    uint8_t EffectStep, const char* Prefix) {
  bool result = false;
  try {
    TBitmap32* bitmap = Control.Bitmap32();
    // On this branch the result stays false, so a change that does not fade is finished after a
    // single frame.
    if (RendersFinalFrame(Control) || !E.FTempEffect || !Effect.FCalculateAlpha) {
      bitmap->Assign(E.FBitmapNew.get());
      if (Designing(Control)) Control.Invalidate();
    } else {
      int32_t step = Effect.CurrentStep();
      uint8_t alphaOld = 0;
      uint8_t alphaNew = 0;
      result = Effect.FCalculateAlpha(step, EffectStep, Control.AlphaValue(), alphaOld, alphaNew);
      // The curve works on a local copy of the step; without writing it back the next frame would
      // start from the same position.
      Effect.SetCurrentStep(step);
      // A bitmap still empty from before the first rendering, or of a size
      // the control no longer has, would hide the fade altogether.
      bitmap->SetSize(Effect.FRect.Width(), Effect.FRect.Height());
      FillColorA32(bitmap, 0, 0);
      DrawAlphaBlend32(E.FBitmapOld.get(), bitmap, Effect.FRect, Effect.FRect, alphaOld);
      DrawAlphaBlend32(E.FBitmapNew.get(), bitmap, Effect.FRect, Effect.FRect, alphaNew);
    }
  } catch (const Exception& Error) {
    LogException(Prefix, Error);
  }
  // The qualified call reaches the base version, which notifies the followers; a virtual call
  // would re-enter the override that called this function. It also runs after a logged exception.
  Control.TCustomLayerControl::DoPaintEffect(&Effect);
  return result;
}

}  // namespace vitrel
