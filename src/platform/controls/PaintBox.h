// TPaintBox: an area its OnPaint handler draws on Canvas.
#pragma once

#include "platform/controls/GraphicControl.h"

namespace vitrel {

class TPaintBox : public TGraphicControl {
  VITREL_CLASS(TPaintBox, TGraphicControl)

  explicit TPaintBox(TComponent* AOwner);
  static void Publish(TPublisher<TPaintBox>& p);

  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

}  // namespace vitrel
