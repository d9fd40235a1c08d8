// The framework's pen: the colour, style and width of outlines and lines.
#pragma once

#include <cstdint>

#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Color.h"
#include "platform/graphics/canvas/GraphicsObject.h"

namespace vitrel {

enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
};

extern const TEnumType PenStyleType;

class TPen : public TGraphicsObject {
  VITREL_CLASS(TPen, TGraphicsObject)

  TPen();
  static void Publish(TPublisher<TPen>& p);

  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  // Pixels; 0 draws as 1, like a cosmetic pen.
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value);

 private:
  TColor FColor = clBlack;
  TPenStyle FStyle = psSolid;
  int32_t FWidth = 1;
};

}  // namespace vitrel
