/*
 * Drives a notification event from a window timer owned by a hidden message window. Each setter,
 * and the end of loading, goes through UpdateTimer, the one place that arms the timer.
 */
#include "platform/controls/Timer.h"

#include "platform/framework/PropInfo.h"
#include "platform/windows/MessageQueue.h"

namespace vitrel {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FWindow = AllocateHWnd([this](TMessage& m) {
    if (m.Msg == WM_TIMER) {
      FOnTimer(this);
      return;
    }
    // Everything but the tick gets the default window handling.
    m.Result = DefWindowProcW(FWindow, m.Msg, m.WParam, m.LParam);
  });
}

TTimer::~TTimer() {
  if (FRunning) KillTimer(FWindow, 1);
  DeallocateHWnd(FWindow);
}

void TTimer::Publish(TPublisher<TTimer>& p) {
  p.Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
      .Int("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
      .Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // A running timer is stopped first, so changing the interval or the handler starts a full new
  // period.
  if (FRunning) KillTimer(FWindow, 1);
  FRunning = false;
  const TComponentState state = ComponentState();
  if (!FEnabled || FInterval == 0 || !FOnTimer.Assigned() || state.Contains(csLoading) ||
      state.Contains(csDesigning))
    return;
  // FRunning stays false if SetTimer fails, so the destructor kills only a timer that was armed.
  FRunning = SetTimer(FWindow, 1, FInterval, nullptr) != 0;
}

}  // namespace vitrel
