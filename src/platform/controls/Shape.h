// TShape: a rectangle, square, rounded one, ellipse or circle drawn with its
// Pen and filled with its Brush.
#pragma once

#include <memory>

#include "platform/controls/GraphicControl.h"

namespace vitrel {

class TBrush;
class TPen;

enum TShapeType : uint8_t {
  stRectangle,
  stSquare,
  stRoundRect,
  stRoundSquare,
  stEllipse,
  stCircle,
};
extern const TEnumType ShapeTypeType;

class TShape : public TGraphicControl {
  VITREL_CLASS(TShape, TGraphicControl)

  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  static void Publish(TPublisher<TShape>& p);

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value);

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TShapeType FShape = stRectangle;
};

}  // namespace vitrel
