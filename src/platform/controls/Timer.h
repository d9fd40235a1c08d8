// TTimer: runs OnTimer every Interval milliseconds of the desktop's clock
// while Enabled, once the form file is read and not while designing. A timer
// without an interval or a handler does not run.
#pragma once

#include "platform/framework/Component.h"
#include "platform/framework/Events.h"
#include "platform/windows/Window.h"

namespace vitrel {

class TTimer : public TComponent {
  VITREL_CLASS(TTimer, TComponent)

  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  static void Publish(TPublisher<TTimer>& p);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);
  void SetOnTimer(TNotifyEvent Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // Whether the window manager's timer is armed now.
  bool Running() const { return FRunning; }

  void Loaded() override;

 private:
  void UpdateTimer();

  HWND FWindow = nullptr;
  bool FEnabled = true;
  bool FRunning = false;
  uint32_t FInterval = 1000;
  TNotifyEvent FOnTimer;
};

}  // namespace vitrel
