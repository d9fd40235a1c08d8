// TImage: shows a picture (a bitmap or an icon) on its parent, at its own
// size from the top-left corner, or stretched, centred and proportionally
// scaled as Stretch, Center and Proportional say. Transparent blends the
// picture's alpha over what lies below. Canvas draws into the picture's
// bitmap.
#pragma once

#include <memory>

#include "platform/controls/GraphicControl.h"
#include "platform/graphics/canvas/Picture.h"

namespace vitrel {

class TImage : public TGraphicControl {
  VITREL_CLASS(TImage, TGraphicControl)

  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  static void Publish(TPublisher<TImage>& p);

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value) { Change(FStretch, Value); }
  bool Center() const { return FCenter; }
  void SetCenter(bool Value) { Change(FCenter, Value); }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value) { Change(FProportional, Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Where the picture is drawn, in the control's coordinates.
  TRect DestRect() const;

 protected:
  void Paint() override;
  bool CanAutoSize(int32_t& NewWidth, int32_t& NewHeight) override;

 private:
  void Change(bool& Field, bool Value);
  void PictureChanged();

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
};

}  // namespace vitrel
