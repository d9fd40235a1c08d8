/*
 * Asks the X server about the desktop and changes window shapes, states and event masks through
 * Xlib. Two connections are kept apart: a probe, opened and closed here under a mutex, and Qt's
 * own display, which FromQt borrows and nothing here closes. Without a display the TX11Desktop
 * methods answer false or 0 or do nothing, so a caller need not test Valid first. Methods that end
 * in a request without a reply flush it, since it could otherwise sit in Xlib's output buffer.
 */
#include "platform/qt/X11Desktop.h"

#include <QGuiApplication>

// Xlib last: its macros (None, Bool, Status, ...) must not meet Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

namespace vitrel::qt {
namespace {

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

// XRectangle holds 16-bit positions. A plain cast would wrap 40000 to -25536 and move the band to
// the other side; clamping gives 32767.
int16_t Coordinate(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

// Negative sizes become 0 and 70000 becomes 65535, where a plain cast would leave 4464.
uint16_t Extent(int32_t v) {
  return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, std::numeric_limits<uint16_t>::max()));
}

std::mutex ProbeLock;
Display* Probe = nullptr;  // guarded by ProbeLock

}  // namespace

bool X11DisplayReachable(const std::string& name) {
  const std::lock_guard<std::mutex> lock(ProbeLock);
  // The new connection first: closing the kept one first could reset the
  // server under it.
  Display* fresh = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (Probe) XCloseDisplay(Probe);
  // A failed attempt stores null, so the earlier connection is gone as well and ReleaseX11Probe
  // then has nothing to close.
  Probe = fresh;
  return Probe != nullptr;
}

void ReleaseX11Probe() {
  const std::lock_guard<std::mutex> lock(ProbeLock);
  if (Probe) XCloseDisplay(std::exchange(Probe, nullptr));
}

TX11Desktop TX11Desktop::FromQt() {
  TX11Desktop desktop;
  auto* app = qGuiApp;
  if (!app) return desktop;
  // The interface is null when Qt runs on another platform, Wayland for instance; the desktop then
  // stays without a display.
  if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
    desktop.FDisplay = x11->display();
  return desktop;
}

bool TX11Desktop::CompositingManagerRunning() const {
  Display* display = AsDisplay(FDisplay);
  if (!display) return false;
  // The selection is named per screen: screen 0 gives _NET_WM_CM_S0.
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  return XGetSelectionOwner(display, selection) != 0;
}

bool TX11Desktop::SetShape(uintptr_t window, const std::vector<TRect>& bands,
                           bool alsoVisible) const {
  Display* display = AsDisplay(FDisplay);
  if (!display || !window) return false;
  int event = 0, error = 0;
  if (!XShapeQueryExtension(display, &event, &error)) return false;
  std::vector<XRectangle> rects;
  rects.reserve(bands.size());
  for (const TRect& r : bands)
    rects.push_back({Coordinate(r.Left), Coordinate(r.Top), Extent(r.Width()), Extent(r.Height())});
  const Window target = static_cast<Window>(window);
  // YXBanded promises the server that the bands are sorted by top, then left, so callers must keep
  // that order. An empty list sets an empty region, and the window then takes no mouse input at
  // all.
  XShapeCombineRectangles(display, target, ShapeInput, 0, 0, rects.data(),
                          static_cast<int>(rects.size()), ShapeSet, YXBanded);
  if (alsoVisible) {
    XShapeCombineRectangles(display, target, ShapeBounding, 0, 0, rects.data(),
                            static_cast<int>(rects.size()), ShapeSet, YXBanded);
  } else {
    // A mask of 0 (None) removes the bounding shape, which undoes an earlier call with
    // alsoVisible.
    XShapeCombineMask(display, target, ShapeBounding, 0, 0, 0, ShapeSet);
  }
  XFlush(display);
  return true;
}

bool TX11Desktop::WorkArea(TRect& area) const {
  Display* display = AsDisplay(FDisplay);
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  // Reads a root window property as a list of numbers; a missing property or one of another type
  // or format gives an empty list.
  const auto cardinals = [&](const char* name) {
    std::vector<long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, XInternAtom(display, name, False), 0, 1024, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32) {
      // Xlib delivers format 32 items as C longs, 8 bytes each on 64-bit Linux, so they must not
      // be read as int32_t.
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
  };
  const std::vector<long> areas = cardinals("_NET_WORKAREA");
  const std::vector<long> current = cardinals("_NET_CURRENT_DESKTOP");
  // One rectangle per virtual desktop; the current one counts.
  size_t at = current.empty() ? 0 : static_cast<size_t>(current[0]) * 4;
  // Desktop 2 starts at index 8 and needs 12 values. A window manager that publishes a single
  // rectangle has only 4, so the first one is used.
  if (at + 4 > areas.size()) at = 0;
  if (areas.size() < 4 || areas[at + 2] <= 0 || areas[at + 3] <= 0) return false;
  area = Bounds(static_cast<int32_t>(areas[at]), static_cast<int32_t>(areas[at + 1]),
                static_cast<int32_t>(areas[at + 2]), static_cast<int32_t>(areas[at + 3]));
  return true;
}

void TX11Desktop::SkipTaskbar(uintptr_t window) const {
  Display* display = AsDisplay(FDisplay);
  if (!display || !window) return;
  const Window target = static_cast<Window>(window);
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom skips[] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                        XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, target, &attributes)) return;
  // While the window is unmapped its property is edited directly; afterwards the window manager
  // owns the state and has to be asked by a message.
  if (attributes.map_state == IsUnmapped) {
    // Qt keeps the states it does not manage when it maps the window.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> states;
    if (XGetWindowProperty(display, target, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      states.assign(atoms, atoms + count);
    }
    if (data) XFree(data);
    // The property is replaced as a whole, so the states already there are carried over, and a
    // second call adds no duplicates.
    for (Atom skip : skips)
      if (std::find(states.begin(), states.end(), skip) == states.end()) states.push_back(skip);
    XChangeProperty(display, target, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
  } else {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = static_cast<long>(skips[0]);
    event.xclient.data.l[2] = static_cast<long>(skips[1]);
    event.xclient.data.l[3] = 1;  // from an application
    // The message goes to the root window, where the window manager listens with these masks; its
    // window field says which window is meant.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
  XFlush(display);
}

bool TX11Desktop::WindowPosition(uintptr_t window, TPoint& at) const {
  Display* display = AsDisplay(FDisplay);
  if (!display || !window) return false;
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, static_cast<Window>(window), DefaultRootWindow(display), 0, 0,
                             &x, &y, &child))
    return false;
  at = {x, y};
  return true;
}

bool TX11Desktop::IsXWayland() const {
  Display* display = AsDisplay(FDisplay);
  if (!display) return false;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, "XWAYLAND", &opcode, &event, &error);
}

uint32_t TX11Desktop::InternAtom(const char* name) const {
  Display* display = AsDisplay(FDisplay);
  return display ? static_cast<uint32_t>(XInternAtom(display, name, False)) : 0;
}

// This is only the selection's atom: a non-zero result does not mean that a tray host owns it.
uint32_t TX11Desktop::TraySelection() const {
  Display* display = AsDisplay(FDisplay);
  if (!display) return 0;
  return InternAtom(("_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display))).c_str());
}

uint32_t TX11Desktop::Root() const {
  Display* display = AsDisplay(FDisplay);
  return display ? static_cast<uint32_t>(DefaultRootWindow(display)) : 0;
}

void TX11Desktop::WatchRoot() const {
  Display* display = AsDisplay(FDisplay);
  if (!display) return;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  // XSelectInput replaces this connection's whole mask, so the present one has to be read first;
  // if that fails, nothing is changed.
  if (!XGetWindowAttributes(display, root, &attributes)) return;
  // Event masks are per connection: Qt's own selection must stay.
  XSelectInput(display, root,
               attributes.your_event_mask | StructureNotifyMask | PropertyChangeMask);
  XFlush(display);
}

}  // namespace vitrel::qt
