// The framework's brush: how areas are filled (solid, hatched or not at all).
#pragma once

#include <cstdint>

#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Color.h"
#include "platform/graphics/canvas/GraphicsObject.h"

namespace vitrel {

enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross,
};

extern const TEnumType BrushStyleType;

class TBrush : public TGraphicsObject {
  VITREL_CLASS(TBrush, TGraphicsObject)

  TBrush();
  static void Publish(TPublisher<TBrush>& p);

  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

  // Whether the brush paints pixel (x, y) in device space: always for solid,
  // never for clear, on its 8 x 8 pattern for the hatches.
  bool Covers(int32_t x, int32_t y) const;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

}  // namespace vitrel
