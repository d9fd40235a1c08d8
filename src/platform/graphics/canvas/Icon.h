// The framework's icon: one straight-alpha BGRA picture (the largest image of
// an icon file, or a PNG), reachable through an icon handle that the window
// manager and the notification area read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/IconHandle.h"
#include "platform/graphics/canvas/Graphic.h"

namespace vitrel {

class TIcon : public TGraphic {
  VITREL_CLASS(TIcon, TGraphic)

  TIcon();
  ~TIcon() override;

  // A copy of another icon's picture; nil empties this one.
  void Assign(TPersistent* Source) override;

  bool GetEmpty() const override { return !FHandle; }
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  // An icon's size is its picture's: raises EInvalidGraphicOperation
  // "Cannot change the size of an icon".
  void SetWidth(int32_t Value) override;
  void SetHeight(int32_t Value) override;

  // Owned by the icon; null when empty.
  HICON Handle() const { return FHandle; }
  // Takes ownership of Value (the current picture is freed).
  void SetHandle(HICON Value);
  // Gives up ownership; the icon is empty afterwards.
  HICON ReleaseHandle();

  // ICO (the largest image, BMP or PNG inside) or PNG; anything else raises
  // EInvalidGraphic "Icon image is not valid".
  void LoadFromMemory(const uint8_t* Data, size_t Size) override;
  // The icon file it was loaded from, or one made of a PNG image.
  void SaveToStream(TStream* Stream) const override;

 protected:
  // Blended over the canvas (source-over), scaled into Rect.
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

 private:
  // Owned; destroyed with the icon or when another handle takes its place.
  HICON FHandle = nullptr;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  // The icon file the picture came from, kept so saving loses none of its
  // other sizes; empty when the picture came from elsewhere.
  std::vector<uint8_t> FFile;
};

}  // namespace vitrel
