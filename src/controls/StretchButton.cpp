/*
 * Keeps the settings of a zooming button and the state of its current zoom. Scales pass through
 * SetScale, which checks them before SetRendered stores them; the other setters go straight to
 * SetRendered or SetStepCount. The owning control reads the settings when it sets up a zoom and
 * while it paints.
 */
#include "controls/StretchButton.h"

namespace vitrel {

const TEnumType StretchDirectionType{"TStretchDirection",
                                     {"sdCenter", "sdVertically", "sdHorizontally"}};

TStretchButton::TStretchButton(TCustomLayerControl* AOwner) : TEffectPersistent(AOwner) {}

void TStretchButton::Publish(TPublisher<TStretchButton>& p) {
  using S = TStretchButton;
  // Each Type call names the type of the entry just before it.
  p.Int("EffectCountStep", &S::EffectCountStep, &S::SetEffectCountStep)
      .Enum("StretchDirection", &S::StretchDirection, &S::SetStretchDirection, StretchDirectionType)
      .Float("StretchDown", &S::StretchDown, &S::SetStretchDown)
      .Float("StretchNormal", &S::StretchNormal, &S::SetStretchNormal)
      .Float("StretchOver", &S::StretchOver, &S::SetStretchOver)
      .Int("Image", &S::Image, &S::SetImage)
      .Type("TLayerImageIndex")
      .Int("ImageDisabled", &S::ImageDisabled, &S::SetImageDisabled)
      .Type("TLayerImageIndex")
      .Enum("InterpolationStyle", &S::InterpolationStyle, &S::SetInterpolationStyle,
            InterpolationStyleType);
}

// Fields are copied directly, without the setters and their checks. FTempCurrentStretch is left
// out, so the next zoom here still starts from the scale this button last drew.
void TStretchButton::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TStretchButton*>(Source)) {
    FEffectCountStep = source->FEffectCountStep;
    FStretchDirection = source->FStretchDirection;
    FStretchDown = source->FStretchDown;
    FStretchNormal = source->FStretchNormal;
    FStretchOver = source->FStretchOver;
    FImage = source->FImage;
    FImageDisabled = source->FImageDisabled;
    FTempStretchOld = source->FTempStretchOld;
    FTempStretch = source->FTempStretch;
    FInterpolationStyle = source->FInterpolationStyle;
  }
  TEffectPersistent::Assign(Source);
}

void TStretchButton::SetEffectCountStep(uint8_t Value) {
  // The count divides the zoom distance in DoInitEffect, so 0 must not get in.
  SetStepCount(FEffectCountStep, Value);
}

void TStretchButton::SetScale(float& Field, float Value) {
  // An unchanged value returns before the range check.
  if (Value == Field) return;
  // As a single, 0.01 is about 0.0099999998 and is refused, while 0.02 passes. The throw comes
  // before the store, so the old scale stays.
  if (static_cast<long double>(Value) <= 0.01L)
    throw Exception("The value can not be less than 0.01");
  SetRendered(Field, Value);
}

void TStretchButton::SetStretchDown(float Value) {
  SetScale(FStretchDown, Value);
}

void TStretchButton::SetStretchNormal(float Value) {
  SetScale(FStretchNormal, Value);
}

void TStretchButton::SetStretchOver(float Value) {
  SetScale(FStretchOver, Value);
}

// Direction and interpolation are read for each painted frame, while image and target scale are
// captured by ImageChanged beforehand.
void TStretchButton::SetStretchDirection(TStretchDirection Value) {
  SetRendered(FStretchDirection, Value);
}

void TStretchButton::SetImage(TLayerImageIndex Value) {
  SetRendered(FImage, Value);
}

void TStretchButton::SetImageDisabled(TLayerImageIndex Value) {
  SetRendered(FImageDisabled, Value);
}

void TStretchButton::SetInterpolationStyle(TInterpolationStyle Value) {
  SetRendered(FInterpolationStyle, Value);
}

}  // namespace vitrel
