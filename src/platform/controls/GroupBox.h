// TGroupBox: a frame with a caption on its top edge round a group of
// controls, which are laid out inside the frame.
#pragma once

#include "platform/controls/WinControl.h"

namespace vitrel {

class TGroupBox : public TWinControl {
  VITREL_CLASS(TGroupBox, TWinControl)

  explicit TGroupBox(TComponent* AOwner);
  static void Publish(TPublisher<TGroupBox>& p);

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void AdjustClientRect(TRect& Rect) override;
};

}  // namespace vitrel
