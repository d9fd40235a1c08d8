// TRadioButton: one choice of a group. Checking it unchecks the other radio
// buttons with the same parent; a click or Space checks it (never unchecks).
#pragma once

#include "platform/controls/ButtonControl.h"

namespace vitrel {

class TRadioButton : public TButtonControl {
  VITREL_CLASS(TRadioButton, TButtonControl)

  explicit TRadioButton(TComponent* AOwner);
  static void Publish(TPublisher<TRadioButton>& p);

  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  void PaintWindow(TCanvas* Canvas) override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

}  // namespace vitrel
