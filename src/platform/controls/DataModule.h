// TDataModule: a root for non-visual components (action lists, image lists,
// dialogs, timers) without a window. Its size is only where the designer
// shows it. OnCreate runs once it is read, OnDestroy when it goes.
#pragma once

#include "platform/framework/Component.h"
#include "platform/framework/Events.h"

namespace vitrel {

class TDataModule : public TComponent {
  VITREL_CLASS(TDataModule, TComponent)

  explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
  ~TDataModule() override;
  static void Publish(TPublisher<TDataModule>& p);

  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  // The other dialect's designer place and resolution; kept as read.
  int32_t HorizontalOffset() const { return FHorizontalOffset; }
  void SetHorizontalOffset(int32_t Value) { FHorizontalOffset = Value; }
  int32_t VerticalOffset() const { return FVerticalOffset; }
  void SetVerticalOffset(int32_t Value) { FVerticalOffset = Value; }
  int32_t PPI() const { return FPPI; }
  void SetPPI(int32_t Value) { FPPI = Value; }
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  void Loaded() override;

 private:
  bool FOldCreateOrder = false;
  int32_t FHeight = 150;
  int32_t FWidth = 215;
  int32_t FHorizontalOffset = 0;
  int32_t FVerticalOffset = 0;
  int32_t FPPI = 0;
  int32_t FPixelsPerInch = 0;
};

}  // namespace vitrel
