/*
 * Answers questions about the desktop by asking the system at the time of the call, so sizes are
 * not cached. The monitor queries first rebuild the monitor list through RefreshMonitors, which
 * swaps it in only when something differs, so TMonitor pointers survive repeated calls. Forms sit
 * in a separate list kept by AddForm and RemoveForm; it holds plain pointers and does not own
 * them.
 */
#include "platform/controls/Screen.h"

#include <algorithm>

#include "platform/controls/CustomForm.h"
#include "platform/windows/Monitor.h"
#include "platform/windows/Window.h"

namespace vitrel {

TScreen* Screen = new TScreen(nullptr);

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

int32_t TScreen::Width() const {
  return GetSystemMetrics(SM_CXSCREEN);
}

int32_t TScreen::Height() const {
  return GetSystemMetrics(SM_CYSCREEN);
}

TRect TScreen::DesktopRect() const {
  return Bounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TRect TScreen::WorkAreaRect() const {
  RECT r;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return Rect(0, 0, Width(), Height());
  return r;
}

// The callback captures nothing, as a system callback must, so the new list travels through the
// LPARAM argument.
void TScreen::RefreshMonitors() {
  std::vector<std::unique_ptr<TMonitor>> monitors;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR handle, HDC, RECT*, LPARAM data) -> BOOL {
        auto& list = *reinterpret_cast<std::vector<std::unique_ptr<TMonitor>>*>(data);
        MONITORINFO info;
        // A monitor whose data cannot be read is left out; returning TRUE goes on to the next one.
        if (!GetMonitorInfoW(handle, &info)) return TRUE;
        auto m = std::make_unique<TMonitor>();
        m->FHandle = handle;
        m->FMonitorNum = static_cast<int>(list.size());
        m->FBoundsRect = info.rcMonitor;
        m->FWorkareaRect = info.rcWork;
        m->FPrimary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
        list.push_back(std::move(m));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  // Keep the objects handed out while nothing changed.
  const bool same =
      monitors.size() == FMonitors.size() &&
      std::equal(monitors.begin(), monitors.end(), FMonitors.begin(),
                 [](const auto& a, const auto& b) {
                   // FMonitorNum needs no comparison: it is the index in the list, so entries at
                   // the same place share it.
                   return a->FHandle == b->FHandle && a->FBoundsRect == b->FBoundsRect &&
                          a->FWorkareaRect == b->FWorkareaRect && a->FPrimary == b->FPrimary;
                 });
  // One changed field replaces all the objects, and pointers handed out earlier then dangle.
  if (!same) FMonitors = std::move(monitors);
}

int TScreen::MonitorCount() {
  RefreshMonitors();
  return static_cast<int>(FMonitors.size());
}

TMonitor* TScreen::Monitors(int Index) {
  RefreshMonitors();
  if (Index < 0 || Index >= static_cast<int>(FMonitors.size()))
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FMonitors[static_cast<size_t>(Index)].get();
}

TMonitor* TScreen::PrimaryMonitor() {
  RefreshMonitors();
  for (auto& m : FMonitors)
    if (m->FPrimary) return m.get();
  return FMonitors.empty() ? nullptr : FMonitors.front().get();
}

TMonitor* TScreen::FindMonitor(HMONITOR Handle) {
  RefreshMonitors();
  for (auto& m : FMonitors)
    if (m->FHandle == Handle) return m.get();
  // An unlisted handle falls back to the primary monitor, and that to null when the list is empty.
  return PrimaryMonitor();
}

TMonitor* TScreen::MonitorFromWindow(HWND Wnd) {
  // The qualified name is needed because the member function hides the system function of the same
  // name.
  return FindMonitor(vitrel::MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST));
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& Point) {
  return FindMonitor(vitrel::MonitorFromPoint(Point, MONITOR_DEFAULTTONEAREST));
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FForms[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TCustomForm* Form) {
  FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  std::erase(FForms, Form);
}

TCustomForm* TScreen::ActiveForm() const {
  // Null when no window of the calling thread is active, for instance while another application is
  // in front.
  const HWND active = GetActiveWindow();
  if (!active) return nullptr;
  for (TCustomForm* form : FForms)
    if (form->HandleAllocated() && form->Handle() == active) return form;
  return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
  TCustomForm* form = ActiveForm();
  if (!form) return nullptr;
  TWinControl* control = form->ActiveControl();
  return control && control->Focused() ? control : nullptr;
}

}  // namespace vitrel
