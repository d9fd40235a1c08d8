// The settings objects of the animated kinds, published as their Effect
// property. TEffectPersistent holds what a rendering in preparation needs
// (the picture before and after the change); TEffectImage and TEffectButton
// add how the image control and the effect button choose and fade images.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/AlphaCurves.h"
#include "imaging/ImageList.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

class TBitmap32;
class TCustomLayerControl;

enum TEffectStyle : uint8_t { efLine, efSin, efCos };

extern const TEnumType EffectStyleType;

// The curve of a cross-fade: the style's shape, run coherently (the new
// picture over the old one at full opacity first) or not.
TCalculateAlpha SelectCalculateAlpha(TEffectStyle Style, bool Coherently);

class TEffectPersistent : public TPersistent {
  VITREL_CLASS(TEffectPersistent, TPersistent)

  // Raises "Parent must be not nil" without a control.
  explicit TEffectPersistent(TCustomLayerControl* AOwner);
  ~TEffectPersistent() override;
  TEffectPersistent(const TEffectPersistent&) = delete;
  TEffectPersistent& operator=(const TEffectPersistent&) = delete;

  // Another settings object: the rendering in preparation is copied, not
  // the pictures nor the owner. Anything else is ignored.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  TCustomLayerControl* CustomLayerControl() const { return FCustomLayerControl; }
  void SetCustomLayerControl(TCustomLayerControl* Value) { FCustomLayerControl = Value; }

  // The rendering in preparation, written by the owning control.
  bool FTempEffect = false;
  uint8_t FEffectPause = 0;
  TLayerImageIndex FTempImage = -1;
  std::unique_ptr<TBitmap32> FBitmapOld;
  std::unique_ptr<TBitmap32> FBitmapNew;

 protected:
  // The owner re-renders.
  void OwnerImageChanged();
  // A setting the rendering depends on: the owner re-renders when it changes.
  template <class T>
  void SetRendered(T& Field, T Value) {
    if (Value == Field) return;
    Field = Value;
    OwnerImageChanged();
  }
  // A step count, checked by CheckEffectStep when it changes.
  static void SetStepCount(uint8_t& Field, uint8_t Value);

 private:
  TCustomLayerControl* FCustomLayerControl = nullptr;
};

// Raises "The value can not be less than 1" for 0.
void CheckEffectStep(uint8_t Value);

class TEffectImage : public TEffectPersistent {
  VITREL_CLASS(TEffectImage, TEffectPersistent)

  explicit TEffectImage(TCustomLayerControl* AOwner);

  static void Publish(TPublisher<TEffectImage>& p);

  void Assign(TPersistent* Source) override;

  bool Effect() const { return FEffect; }
  void SetEffect(bool Value) { FEffect = Value; }
  bool EffectCoherently() const { return FEffectCoherently; }
  void SetEffectCoherently(bool Value) { FEffectCoherently = Value; }
  uint8_t EffectStep() const { return FEffectStep; }
  // For the next effect; nothing is re-rendered.
  void SetEffectStep(uint8_t Value);
  TEffectStyle EffectStyle() const { return FEffectStyle; }
  void SetEffectStyle(TEffectStyle Value) { FEffectStyle = Value; }
  TLayerImageIndex Image() const { return FImage; }
  void SetImage(TLayerImageIndex Value);

 private:
  bool FEffect = false;
  bool FEffectCoherently = false;
  uint8_t FEffectStep = 1;
  TEffectStyle FEffectStyle = efSin;
  TLayerImageIndex FImage = -1;
};

class TEffectButton : public TEffectPersistent {
  VITREL_CLASS(TEffectButton, TEffectPersistent)

  explicit TEffectButton(TCustomLayerControl* AOwner);

  static void Publish(TPublisher<TEffectButton>& p);

  void Assign(TPersistent* Source) override;

  bool EffectCoherently() const { return FEffectCoherently; }
  void SetEffectCoherently(bool Value) { FEffectCoherently = Value; }
  uint8_t EffectStep() const { return FEffectStep; }
  void SetEffectStep(uint8_t Value);
  TEffectStyle EffectStyle() const { return FEffectStyle; }
  void SetEffectStyle(TEffectStyle Value) { FEffectStyle = Value; }
  // Which transitions fade; the others switch at once.
  bool EffectNormalToOver() const { return FEffectNormalToOver; }
  void SetEffectNormalToOver(bool Value) { FEffectNormalToOver = Value; }
  bool EffectOverToDown() const { return FEffectOverToDown; }
  void SetEffectOverToDown(bool Value) { FEffectOverToDown = Value; }
  bool EffectOverToNormal() const { return FEffectOverToNormal; }
  void SetEffectOverToNormal(bool Value) { FEffectOverToNormal = Value; }
  bool EffectDownToOver() const { return FEffectDownToOver; }
  void SetEffectDownToOver(bool Value) { FEffectDownToOver = Value; }
  bool EffectDownToNormal() const { return FEffectDownToNormal; }
  void SetEffectDownToNormal(bool Value) { FEffectDownToNormal = Value; }
  TLayerImageIndex ImageDown() const { return FImageDown; }
  void SetImageDown(TLayerImageIndex Value);
  TLayerImageIndex ImageNormal() const { return FImageNormal; }
  void SetImageNormal(TLayerImageIndex Value);
  TLayerImageIndex ImageDisabled() const { return FImageDisabled; }
  void SetImageDisabled(TLayerImageIndex Value);
  TLayerImageIndex ImageOver() const { return FImageOver; }
  void SetImageOver(TLayerImageIndex Value);

 private:
  bool FEffectCoherently = false;
  uint8_t FEffectStep = 1;
  TEffectStyle FEffectStyle = efSin;
  bool FEffectNormalToOver = false;
  bool FEffectOverToDown = false;
  bool FEffectOverToNormal = false;
  bool FEffectDownToOver = false;
  bool FEffectDownToNormal = false;
  TLayerImageIndex FImageDown = -1;
  TLayerImageIndex FImageNormal = -1;
  TLayerImageIndex FImageDisabled = -1;
  TLayerImageIndex FImageOver = -1;
};

}  // namespace vitrel
