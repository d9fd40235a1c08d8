/*
 * Stores the fade and image settings of the animated controls and passes changes on to the owner.
 * Setters for images go through SetRendered, which makes the owner render again, while those for
 * the curve, the step and the fade switches only store a value that later frames or renderings
 * read. Assign in the derived classes copies their own settings and then lets the base class copy
 * the rendering in preparation.
 */
#include "controls/EffectSettings.h"

#include "controls/CustomLayerControl.h"
#include "imaging/Bitmap32.h"

namespace vitrel {

// The names stand in the order of TEffectStyle's enumerators and have to be kept in step with
// them.
const TEnumType EffectStyleType{"TEffectStyle", {"efLine", "efSin", "efCos"}};

// The sine curve doubles as the fallback, so a value outside the enumeration still yields a usable
// function.
TCalculateAlpha SelectCalculateAlpha(TEffectStyle Style, bool Coherently) {
  switch (Style) {
    case efLine:
      return Coherently ? CalculateCoherentlyAlphaLine : CalculateAlphaLine;
    case efCos:
      return Coherently ? CalculateCoherentlyAlphaCos : CalculateAlphaCos;
    case efSin:
    default:
      return Coherently ? CalculateCoherentlyAlphaSin : CalculateAlphaSin;
  }
}

void CheckEffectStep(uint8_t Value) {
  // The parameter is unsigned, so 0 is the only value below 1.
  if (Value == 0) throw Exception("The value can not be less than 1");
}

// TEffectPersistent

namespace {
// Returns its argument so that the check can sit in the constructor's initialiser list; a null
// owner then stops construction before the object exists.
TCustomLayerControl* RequireOwner(TCustomLayerControl* AOwner) {
  if (!AOwner) throw Exception("Parent must be not nil");
  return AOwner;
}
}  // namespace

TEffectPersistent::TEffectPersistent(TCustomLayerControl* AOwner)
    : FBitmapOld(std::make_unique<TBitmap32>()),
      FBitmapNew(std::make_unique<TBitmap32>()),
      FCustomLayerControl(RequireOwner(AOwner)) {}

// Defined here because the header only forward-declares TBitmap32, and destroying the unique_ptr
// members needs the complete type.
TEffectPersistent::~TEffectPersistent() = default;

void TEffectPersistent::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TEffectPersistent*>(Source);
  if (!source) return;
  FTempEffect = source->FTempEffect;
  FEffectPause = source->FEffectPause;
  FTempImage = source->FTempImage;
}

TPersistent* TEffectPersistent::GetOwner() const {
  return FCustomLayerControl;
}

void TEffectPersistent::OwnerImageChanged() {
  // The owner can be null in spite of the constructor's check, since SetCustomLayerControl accepts
  // any pointer.
  if (FCustomLayerControl) FCustomLayerControl->ImageChanged();
}

void TEffectPersistent::SetStepCount(uint8_t& Field, uint8_t Value) {
  if (Value == Field) return;
  // Checked before the store, so a rejected value leaves the field as it was: with 5 stored,
  // passing 0 throws and 5 remains.
  CheckEffectStep(Value);
  Field = Value;
}

// TEffectImage

TEffectImage::TEffectImage(TCustomLayerControl* AOwner) : TEffectPersistent(AOwner) {}

void TEffectImage::Publish(TPublisher<TEffectImage>& p) {
  p.Bool("Effect", &TEffectImage::Effect, &TEffectImage::SetEffect)
      .Bool("EffectCoherently", &TEffectImage::EffectCoherently, &TEffectImage::SetEffectCoherently)
      .Enum("EffectStyle", &TEffectImage::EffectStyle, &TEffectImage::SetEffectStyle,
            EffectStyleType)
      .Int("EffectStep", &TEffectImage::EffectStep, &TEffectImage::SetEffectStep)
      .Int("Image", &TEffectImage::Image, &TEffectImage::SetImage)
      .Type("TLayerImageIndex");
}

// A source of another settings class, such as TEffectButton, skips the block, yet the base call
// still copies the three fields both classes share. The fields are written directly and not
// through the setters, so the owner does not render again by itself.
void TEffectImage::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TEffectImage*>(Source)) {
    FEffect = source->FEffect;
    FEffectCoherently = source->FEffectCoherently;
    FEffectStep = source->FEffectStep;
    FEffectStyle = source->FEffectStyle;
    FImage = source->FImage;
  }
  TEffectPersistent::Assign(Source);
}

void TEffectImage::SetEffectStep(uint8_t Value) {
  SetStepCount(FEffectStep, Value);
}

void TEffectImage::SetImage(TLayerImageIndex Value) {
  SetRendered(FImage, Value);
}

// TEffectButton

TEffectButton::TEffectButton(TCustomLayerControl* AOwner) : TEffectPersistent(AOwner) {}

void TEffectButton::Publish(TPublisher<TEffectButton>& p) {
  using E = TEffectButton;
  p.Bool("EffectCoherently", &E::EffectCoherently, &E::SetEffectCoherently)
      .Enum("EffectStyle", &E::EffectStyle, &E::SetEffectStyle, EffectStyleType)
      .Int("EffectStep", &E::EffectStep, &E::SetEffectStep)
      .Bool("EffectNormalToOver", &E::EffectNormalToOver, &E::SetEffectNormalToOver)
      .Bool("EffectOverToDown", &E::EffectOverToDown, &E::SetEffectOverToDown)
      .Bool("EffectOverToNormal", &E::EffectOverToNormal, &E::SetEffectOverToNormal)
      .Bool("EffectDownToOver", &E::EffectDownToOver, &E::SetEffectDownToOver)
      .Bool("EffectDownToNormal", &E::EffectDownToNormal, &E::SetEffectDownToNormal)
      .Int("ImageDown", &E::ImageDown, &E::SetImageDown)
      .Type("TLayerImageIndex")
      .Int("ImageNormal", &E::ImageNormal, &E::SetImageNormal)
      .Type("TLayerImageIndex")
      .Int("ImageDisabled", &E::ImageDisabled, &E::SetImageDisabled)
      .Type("TLayerImageIndex")
      .Int("ImageOver", &E::ImageOver, &E::SetImageOver)
      .Type("TLayerImageIndex");
}

void TEffectButton::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TEffectButton*>(Source)) {
    FEffectCoherently = source->FEffectCoherently;
    // Needs no check: the count starts at 1 and otherwise changes only through SetStepCount or
    // from another object held to the same rule.
    FEffectStep = source->FEffectStep;
    FEffectStyle = source->FEffectStyle;
    FEffectNormalToOver = source->FEffectNormalToOver;
    FEffectOverToDown = source->FEffectOverToDown;
    FEffectOverToNormal = source->FEffectOverToNormal;
    FEffectDownToOver = source->FEffectDownToOver;
    FEffectDownToNormal = source->FEffectDownToNormal;
    FImageDown = source->FImageDown;
    FImageNormal = source->FImageNormal;
    FImageDisabled = source->FImageDisabled;
    FImageOver = source->FImageOver;
  }
  TEffectPersistent::Assign(Source);
}

void TEffectButton::SetEffectStep(uint8_t Value) {
  // The button passes this value along with each frame it paints, so a new step also alters the
  // pace of a fade already running.
  SetStepCount(FEffectStep, Value);
}

// The owner renders again even when the button is not pressed. ImageChanged then looks at the same
// pair of states, so a hovered button that came from normal with EffectNormalToOver set starts
// that fade again from the picture now on screen. The other image setters behave alike.
void TEffectButton::SetImageDown(TLayerImageIndex Value) {
  SetRendered(FImageDown, Value);
}

void TEffectButton::SetImageNormal(TLayerImageIndex Value) {
  SetRendered(FImageNormal, Value);
}

void TEffectButton::SetImageDisabled(TLayerImageIndex Value) {
  SetRendered(FImageDisabled, Value);
}

void TEffectButton::SetImageOver(TLayerImageIndex Value) {
  SetRendered(FImageOver, Value);
}

}  // namespace vitrel
