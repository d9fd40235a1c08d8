// TGraphicControl: a control without a window of its own. It paints on its
// parent's window when the parent paints (WM_PAINT with the device context in
// WParam) and receives mouse input from its parent in its own coordinates.
#pragma once

#include <memory>

#include "platform/controls/Control.h"

namespace vitrel {

class TBitmap;
class TCanvas;

class TGraphicControl : public TControl {
  VITREL_CLASS(TGraphicControl, TControl)

  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  // What Paint draws on, in the control's own coordinates; it starts each
  // paint holding what lies below the control on the parent.
  TCanvas* Canvas() const;

  void Dispatch(TMessage& Message) override;

  // Paints the control into its parent's canvas at its bounds.
  void PaintOn(TCanvas* ParentCanvas);

 protected:
  virtual void Paint();

 private:
  std::unique_ptr<TBitmap> FBuffer;
};

}  // namespace vitrel
