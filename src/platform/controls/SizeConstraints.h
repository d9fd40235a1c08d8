// TSizeConstraints: the smallest and largest size a control may take (0: no
// limit). A control applies them in SetBounds; a change applies them at once.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/framework/Events.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

class TControl;

class TSizeConstraints : public TPersistent {
  VITREL_CLASS(TSizeConstraints, TPersistent)

  explicit TSizeConstraints(TControl* Control = nullptr) : FControl(Control) {}
  static void Publish(TPublisher<TSizeConstraints>& p);

  int32_t MaxHeight() const { return FMaxHeight; }
  int32_t MaxWidth() const { return FMaxWidth; }
  int32_t MinHeight() const { return FMinHeight; }
  int32_t MinWidth() const { return FMinWidth; }
  // A negative value is 0. A maximum below the minimum raises the minimum's
  // partner to it: the last value set wins.
  void SetMaxHeight(int32_t Value);
  void SetMaxWidth(int32_t Value);
  void SetMinHeight(int32_t Value);
  void SetMinWidth(int32_t Value);

  // Width and height brought within the limits.
  void Apply(int32_t& Width, int32_t& Height) const;

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  TNotifyEvent OnChange;

 private:
  void Changed();

  TControl* FControl;
  int32_t FMaxHeight = 0;
  int32_t FMaxWidth = 0;
  int32_t FMinHeight = 0;
  int32_t FMinWidth = 0;
};

}  // namespace vitrel
