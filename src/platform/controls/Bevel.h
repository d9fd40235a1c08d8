// TBevel: a sunken or raised box, frame or line on its parent, used as a
// separator. It takes no mouse input of its own.
#pragma once

#include "platform/controls/GraphicControl.h"

namespace vitrel {

enum TBevelShape : uint8_t {
  bsBox,
  bsFrame,
  bsTopLine,
  bsBottomLine,
  bsLeftLine,
  bsRightLine,
  bsSpacer,
};
enum TBevelStyle : uint8_t { bsLowered, bsRaised };
extern const TEnumType BevelShapeType;
extern const TEnumType BevelStyleType;

class TBevel : public TGraphicControl {
  VITREL_CLASS(TBevel, TGraphicControl)

  explicit TBevel(TComponent* AOwner);
  static void Publish(TPublisher<TBevel>& p);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle Value);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

}  // namespace vitrel
