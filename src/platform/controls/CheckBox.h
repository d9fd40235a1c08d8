// TCheckBox: a box with a check mark and a caption. A click, or Space while
// it has the focus, moves it to the next state: unchecked, checked and, with
// AllowGrayed, grayed. Alignment says on which side of the box the caption
// is (taRightJustify: right of it).
#pragma once

#include "platform/controls/ButtonControl.h"

namespace vitrel {

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
extern const TEnumType CheckBoxStateType;
extern const TEnumType LeftRightType;

class TCheckBox : public TButtonControl {
  VITREL_CLASS(TCheckBox, TButtonControl)

  explicit TCheckBox(TComponent* AOwner);
  static void Publish(TPublisher<TCheckBox>& p);

  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  // Runs OnClick, as a click does.
  void SetState(TCheckBoxState Value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  void PaintWindow(TCanvas* Canvas) override;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
  bool FToggling = false;
};

}  // namespace vitrel
