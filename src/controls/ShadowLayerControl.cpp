/*
 * Derives a shadow from the picture of the followed control. ImageChanged paints that picture into
 * FBitmap32, transforms it into FTransformed and paints the result back into FBitmap32. A new
 * interpolation style or a change in the chain leads to the same method, which ends in Changed to
 * have the result shown.
 */
#include "controls/ShadowLayerControl.h"

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"

namespace vitrel {

TCustomShadowLayerControl::TCustomShadowLayerControl(TComponent* AOwner)
    : TCustomLayerControl(AOwner), FTransformed(std::make_unique<TBitmap32>()) {
  SetAlphaValue(100);
  FTransformation = std::make_unique<TTransform32Collection>(this);
  FTransformation->SetOnChanged([this] { ImageChanged(); });
}

TCustomShadowLayerControl::~TCustomShadowLayerControl() {
  // Members are destroyed in reverse order, so without this FTransformed would go before the chain
  // whose callback can reach it. During the reset FTransformation is already null, and
  // ImageChanged returns at its first check.
  FTransformation.reset();
}

void TCustomShadowLayerControl::Publish(TPublisher<TCustomShadowLayerControl>& p) {
  // A new shadow is drawn at 100/255, and form files leave that value out.
  p.Int("AlphaValue", &TCustomLayerControl::AlphaValue, &TCustomLayerControl::SetAlphaValue, 100)
      .Enum("InterpolationStyle", &TCustomShadowLayerControl::InterpolationStyle,
            &TCustomShadowLayerControl::SetInterpolationStyle, InterpolationStyleType)
      .Object("Transformation", &TCustomShadowLayerControl::Transformation,
              &TCustomShadowLayerControl::SetTransformation);
}

void TCustomShadowLayerControl::SetInterpolationStyle(TInterpolationStyle Value) {
  if (Value == FInterpolationStyle) return;
  FInterpolationStyle = Value;
  ImageChanged();
}

void TCustomShadowLayerControl::SetTransformation(TTransform32Collection* Value) {
  // Null and the shadow's own chain are ignored, so neither can empty the chain or copy it onto
  // itself.
  if (!Value || Value == FTransformation.get()) return;
  FTransformation->Assign(Value);
  // Assigning announces nothing, yet the chain has changed.
  FTransformation->Changed();
}

void TCustomShadowLayerControl::Changed() {
  if (Designing()) {
    Invalidate();
    return;
  }
  TCustomLayerControl::Changed();
}

void TCustomShadowLayerControl::ImageChanged() {
  // Called while the chain is being made, before it exists.
  if (!FTransformation) return;
  FBitmap32->SetSize(Width(), Height());
  TCustomLayerControl* followed = LayerControl();
  if (!followed) {
    // With nothing to follow, the picture is filled with zeros, so no earlier shadow stays
    // visible.
    FillColorA32(FBitmap32.get(), 0, 0);
  } else {
    DoPaint(followed->Bitmap32(), FBitmap32.get());
    ColorMatrix colors;
    SetColorMatrix(colors, 255, 255, 255, 255);
    TGPMatrix matrix;
    // The items get the same matrix and colours one after another, so their order in the list
    // matters. Null items and items without a function are skipped.
    for (TTransform32Item* item : FTransformation->List())
      if (item && item->Transformfunction()) item->Transformfunction()(item, matrix, colors);
    // The style goes in as its value less one: 3 becomes 2.
    Transform32(FBitmap32.get(), FTransformed.get(), &matrix, colors,
                static_cast<int32_t>(FInterpolationStyle) - 1);
    DoPaint(FTransformed.get(), FBitmap32.get());
  }
  Changed();
}

bool TCustomShadowLayerControl::LayerHitTest(TObject*, const TPoint&) {
  return false;
}

void TShadowLayerControl::Publish(TPublisher<TShadowLayerControl>& p) {
  p.Component("LayerControl", &TCustomLayerControl::LayerControl,
              &TCustomLayerControl::SetCustomLayerControl);
  PublishVisible(p);
}

}  // namespace vitrel
