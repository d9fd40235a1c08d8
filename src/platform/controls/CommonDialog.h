// TCommonDialog: the base of the standard dialogs. Execute runs the dialog
// modally (OnShow before, OnClose after) and returns whether the user
// confirmed; a cancelled dialog changes nothing.
#pragma once

#include <cstdint>

#include "platform/framework/Component.h"
#include "platform/framework/Events.h"

namespace vitrel {

class TCommonDialog : public TComponent {
  VITREL_CLASS(TCommonDialog, TComponent)

  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

  virtual bool Execute() = 0;

  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value) { FCtl3D = Value; }
  int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(int32_t Value) { FHelpContext = Value; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  virtual void DoShow() { OnShow(this); }
  virtual void DoClose() { OnClose(this); }

 private:
  bool FCtl3D = true;
  int32_t FHelpContext = 0;
};

}  // namespace vitrel
