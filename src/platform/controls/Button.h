// TButton: a push button. Clicking it (mouse, Space, Enter while it is the
// default, Escape while it is the cancel button) sets its form's ModalResult
// to its own, which ends a ShowModal, then runs OnClick or its action.
//
// Enter clicks the button that has the focus, else the form's Default
// button (when no other button has the focus); Escape clicks the Cancel
// button. Both only with no Shift, Control or Alt held.
#pragma once

#include "platform/controls/ButtonControl.h"
#include "platform/controls/CustomForm.h"

namespace vitrel {

class TButton : public TButtonControl {
  VITREL_CLASS(TButton, TButtonControl)

  explicit TButton(TComponent* AOwner);
  static void Publish(TPublisher<TButton>& p);

  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Enter clicks this button now (it has the focus, or it is the default
  // and no other button has it).
  bool Active() const { return FActive; }

  void Click() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void NativeState(TNativeControlState& State) override;
  void PaintWindow(TCanvas* Canvas) override;

 private:
  void CMDialogKey(TMessage& Message);
  void CMFocusChanged(TMessage& Message);
  void UpdateActive(const TWinControl* Focused);

  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};

}  // namespace vitrel
