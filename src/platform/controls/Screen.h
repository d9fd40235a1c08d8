// TScreen (the global Screen): the desktop's size, its monitors with their
// bounds and work areas, and the application's forms.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/Component.h"
#include "platform/framework/Types.h"
#include "platform/windows/Handles.h"

namespace vitrel {

class TCustomForm;
class TWinControl;

class TMonitor : public TObject {
  VITREL_CLASS(TMonitor, TObject)

  HMONITOR Handle() const { return FHandle; }
  int MonitorNum() const { return FMonitorNum; }
  bool Primary() const { return FPrimary; }
  const TRect& BoundsRect() const { return FBoundsRect; }
  const TRect& WorkareaRect() const { return FWorkareaRect; }
  int32_t Left() const { return FBoundsRect.Left; }
  int32_t Top() const { return FBoundsRect.Top; }
  int32_t Width() const { return FBoundsRect.Width(); }
  int32_t Height() const { return FBoundsRect.Height(); }

 private:
  friend class TScreen;
  HMONITOR FHandle = nullptr;
  int FMonitorNum = 0;
  bool FPrimary = false;
  TRect FBoundsRect;
  TRect FWorkareaRect;
};

class TScreen : public TComponent {
  VITREL_CLASS(TScreen, TComponent)

  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  // The primary monitor's size.
  int32_t Width() const;
  int32_t Height() const;
  // The rectangle around all monitors.
  TRect DesktopRect() const;
  int32_t DesktopLeft() const { return DesktopRect().Left; }
  int32_t DesktopTop() const { return DesktopRect().Top; }
  int32_t DesktopWidth() const { return DesktopRect().Width(); }
  int32_t DesktopHeight() const { return DesktopRect().Height(); }
  // The primary monitor's work area.
  TRect WorkAreaRect() const;
  int32_t WorkAreaLeft() const { return WorkAreaRect().Left; }
  int32_t WorkAreaTop() const { return WorkAreaRect().Top; }
  int32_t WorkAreaWidth() const { return WorkAreaRect().Width(); }
  int32_t WorkAreaHeight() const { return WorkAreaRect().Height(); }

  // The monitors as the desktop has them now. A TMonitor stays valid until
  // the monitors change.
  int MonitorCount();
  TMonitor* Monitors(int Index);
  TMonitor* PrimaryMonitor();
  // The monitor that holds most of the window or the point; the nearest one
  // when none does.
  TMonitor* MonitorFromWindow(HWND Wnd);
  TMonitor* MonitorFromPoint(const TPoint& Point);

  // Every form that exists, in creation order.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;
  int CustomFormCount() const { return FormCount(); }
  TCustomForm* CustomForms(int Index) const { return Forms(Index); }
  // The form whose window is active, or null; and the control that has the
  // focus on it (its ActiveControl while it is active), or null.
  TCustomForm* ActiveForm() const;
  TCustomForm* ActiveCustomForm() const { return ActiveForm(); }
  TWinControl* ActiveControl() const;

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void RefreshMonitors();
  TMonitor* FindMonitor(HMONITOR Handle);

  std::vector<std::unique_ptr<TMonitor>> FMonitors;
  std::vector<TCustomForm*> FForms;
};

extern TScreen* Screen;

}  // namespace vitrel
