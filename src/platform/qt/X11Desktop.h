// What Qt does not offer about an X11 desktop: whether a display can be reached
// at all (Qt aborts instead of failing), whether a compositing manager runs,
// the input shape of a window, the work area the window manager publishes,
// whether the server is XWayland, and the atoms and root events that tell
// when the tray host or the work area changes. Xlib stays inside X11Desktop.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/Types.h"

namespace vitrel::qt {

// Opens a connection to the display named (empty: $DISPLAY) and keeps it
// until ReleaseX11Probe: an X server resets when its last client leaves, and
// a connection that arrives while it resets, Qt's own one for instance, is
// refused. A later call closes the connection the earlier one kept.
bool X11DisplayReachable(const std::string& name);
// Closes the connection X11DisplayReachable keeps, if any.
void ReleaseX11Probe();

// Qt's own X connection, or none when Qt does not run on X11 through Xlib.
class TX11Desktop {
 public:
  static TX11Desktop FromQt();
  bool Valid() const { return FDisplay != nullptr; }

  // Some client owns the compositing manager selection of the default screen.
  bool CompositingManagerRunning() const;
  // The region of the window that takes the mouse (sorted, banded rectangles);
  // with alsoVisible the window also shows only that region.
  bool SetShape(uintptr_t window, const std::vector<TRect>& bands, bool alsoVisible) const;
  // The work area of the current desktop as the window manager publishes it
  // (_NET_WORKAREA); false without one.
  bool WorkArea(TRect& area) const;
  // The server is XWayland: a Wayland compositor places the windows and
  // decides where the mouse goes.
  bool IsXWayland() const;
  // Keeps a window out of task bars and pagers (_NET_WM_STATE_SKIP_TASKBAR
  // and _SKIP_PAGER): set on the window before it is mapped, asked of the
  // window manager once it is.
  void SkipTaskbar(uintptr_t window) const;
  // Where the X server has a window's top-left corner now, in root coordinates.
  bool WindowPosition(uintptr_t window, TPoint& at) const;
  uint32_t InternAtom(const char* name) const;
  // The notification area's selection of the default screen (_NET_SYSTEM_TRAY_Sn).
  uint32_t TraySelection() const;
  uint32_t Root() const;
  // Adds structure and property events of the root window to those Qt asks
  // for, so that a new tray host's announcement and work-area changes arrive.
  void WatchRoot() const;

 private:
  void* FDisplay = nullptr;
};

}  // namespace vitrel::qt
