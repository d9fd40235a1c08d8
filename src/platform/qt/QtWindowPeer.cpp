#include "platform/qt/QtWindowPeer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

#include "platform/qt/QtWidgetset.h"

namespace vitrel::qt {
namespace {

// Echoes older than this many requests are not waited for any more.
constexpr size_t kRequestMemory = 32;
// How long a window's place must stay the same after a compositor's move
// before it counts as where the move ended.
constexpr int kSettleMs = 100;

}  // namespace

TQtWindowPeer::TQtWindowPeer(TQtWidgetset& widgetset, const TPeerParams& params)
    : FWidgetset(widgetset),
      FParams(params),
      FBounds(params.Bounds),
      FTitle(params.Title),
      FLayered(params.Layered),
      FTopmost(params.Topmost) {
  FWidgetset.AddPeer(this);
  Build();
}

TQtWindowPeer::~TQtWindowPeer() {
  FWidgetset.RemovePeer(this);
  if (FWidget) FWidgetset.Retire(FWidget.data());
}

Qt::WindowFlags TQtWindowPeer::Flags() const {
  if (FParams.Kind == pkChild) return Qt::Widget;
  Qt::WindowFlags flags = FParams.ToolWindow ? Qt::Tool : Qt::Window;
  // A layered window draws all of itself, frame included.
  if (FLayered) flags |= Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
  if (FTopmost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void TQtWindowPeer::Build() {
  if (FParams.Kind == pkUtility) return;  // only receives messages
  QWidget* parent = nullptr;
  if (FParams.Kind == pkChild) {
    parent = FWidgetset.WidgetOf(FParams.Parent);
    if (!parent) return;  // inside a window without a native side
  }
  TQtWindowWidget* previous = FWidget.data();
  FWidget = new TQtWindowWidget(this, FLayered, parent, Flags());
  FWidget->setWindowTitle(QString::fromStdString(FTitle));
  FWidget->setEnabled(FEnabled);
  FRequested.clear();
  if (previous) {
    // Windows inside the old widget move over to the new one.
    for (QObject* child : previous->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (!widget || widget->isWindow()) continue;
      const bool shown = widget->isVisibleTo(previous);
      widget->setParent(FWidget.data());
      widget->setVisible(shown);
    }
    FWidgetset.Retire(previous);
  }
  ApplyGeometry();
  ApplyVisibility();
}

void TQtWindowPeer::ApplyGeometry() {
  if (!FWidget) return;
  // Qt keeps native windows at least one pixel wide; an empty window is hidden instead.
  const QRect target(FBounds.Left, FBounds.Top, std::max(1, FBounds.Width()),
                     std::max(1, FBounds.Height()));
  if (FWidget->geometry() == target) return;
  if (MovedByCompositor(target)) return;
  if (FWidget->isWindow()) {
    FRequested.push_back(target);
    if (FRequested.size() > kRequestMemory) FRequested.pop_front();
  }
  FWidget->setGeometry(target);
}

void TQtWindowPeer::ApplyVisibility() {
  if (!FWidget) return;
  // A top-level window is mapped once it has something to show: an ordinary
  // one mapped before its first paint flashes white, and is often made
  // layered (a new native window) before then, so that a close request the
  // desktop sends to the first one would be lost.
  const bool painted = FWidget->HasPicture() || (!FLayered && !FWidget->isWindow());
  const bool shown = FVisible && !FBounds.IsEmpty() && painted;
  if (!shown) {
    FWidget->setVisible(false);
    return;
  }
  if (FMinimized && FWidget->isWindow()) {
    FWidget->showMinimized();
    return;
  }
  if (FWidget->isWindow() && FWidget->isMinimized()) FWidget->showNormal();
  const bool mapping = !FWidget->isVisible();
  if (mapping && FLayered && FWidget->isWindow()) FWidgetset.KeepOutOfTaskBar(*FWidget);
  FWidget->setVisible(true);
}

bool TQtWindowPeer::MovedByCompositor(const QRect& target) {
  if (!FWidget->isWindow() || !FWidgetset.CompositorPlacesWindows()) return false;
  const QRect now = FWidget->geometry();
  // A change of size is the program's own to make.
  if (target.size() != now.size() || target.topLeft() == now.topLeft()) return false;
  if (FCompositorMove) return true;
  if (!FLeftDown || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
  QWindow* window = FWidget->windowHandle();
  if (!window || !window->startSystemMove()) return false;
  FCompositorMove = true;
  // A native Wayland window never learns where it is: its own idea of its
  // place follows the program's, which keeps input coordinates consistent.
  return !FWidgetset.NativeWayland();
}

void TQtWindowPeer::EndCompositorMove(uint32_t modifiers) {
  FReleaseModifiers = modifiers;
  // XWayland hears of the window's last moves apart from the release: they
  // may still be on their way.
  if (!FSettle) {
    FSettle = std::make_unique<QTimer>();
    FSettle->setSingleShot(true);
    QObject::connect(FSettle.get(), &QTimer::timeout, [this] { Settled(); });
  }
  FSettle->start(kSettleMs);
}

void TQtWindowPeer::Settled() {
  FCompositorMove = false;
  FLeftDown = false;
  TWidgetsetSink* sink = FWidgetset.Sink();
  if (!FWidget || !sink) return;
  // The compositor kept the pointer where it was over the window when the
  // button went down; the X server reports the pointer where the move began
  // until it moves again.
  TPoint window{FPressWindow.x(), FPressWindow.y()};
  FWidgetset.NativePosition(static_cast<uintptr_t>(FWidget->winId()), window);
  const TPoint pointer{FPressPointer.X + window.X - FPressWindow.x(),
                       FPressPointer.Y + window.Y - FPressWindow.y()};
  FWidgetset.OverrideCursor(pointer);
  FAwaitingDrag = true;
  // A last movement lets the program's drag arrive where the window is.
  TMouseInput input;
  input.Screen = pointer;
  input.Target = FParams.Key;
  input.Modifiers = FReleaseModifiers;
  input.Time = FWidgetset.Clock();
  sink->MouseInput(input);
  input.Kind = miRelease;
  input.Button = mbLeft;
  sink->MouseInput(input);
}

bool TQtWindowPeer::AcceptsAt(TPoint screen) const {
  if (!FWidget || FMinimized) return false;
  if (FWidgetset.NativeWayland()) {
    // The program's place for the window against Qt's made-up one.
    const QPoint origin = FWidget->mapToGlobal(QPoint(0, 0));
    screen = {screen.X - FBounds.Left + origin.x(), screen.Y - FBounds.Top + origin.y()};
  }
  return FWidget->AcceptsAt(screen);
}

void TQtWindowPeer::SetBounds(const TRect& bounds) {
  FAwaitingDrag = false;
  const bool wasEmpty = FBounds.IsEmpty();
  FBounds = bounds;
  ApplyGeometry();
  if (wasEmpty != FBounds.IsEmpty()) ApplyVisibility();
}

void TQtWindowPeer::SetVisible(bool visible) {
  if (FVisible == visible) return;
  FVisible = visible;
  ApplyVisibility();
}

void TQtWindowPeer::SetMinimized(bool minimized) {
  if (FMinimized == minimized) return;
  FMinimized = minimized;
  ApplyVisibility();
}

void TQtWindowPeer::SetEnabled(bool enabled) {
  FEnabled = enabled;
  if (FWidget) FWidget->setEnabled(enabled);
}

void TQtWindowPeer::SetTitle(const std::string& title) {
  FTitle = title;
  if (FWidget) FWidget->setWindowTitle(QString::fromStdString(title));
}

void TQtWindowPeer::SetLayered(bool layered) {
  if (FLayered == layered) return;
  FLayered = layered;
  Build();
}

void TQtWindowPeer::SetTopmost(bool topmost) {
  if (FTopmost == topmost) return;
  FTopmost = topmost;
  if (!FWidget || !FWidget->isWindow()) return;
  // Changing window flags hides a native window.
  FWidget->setWindowFlags(Flags());
  FRequested.clear();
  ApplyGeometry();
  if (FWidget->Layered() && FWidget->HasPicture()) FWidgetset.ApplyShape(*FWidget);
  ApplyVisibility();
}

void TQtWindowPeer::PresentLayered(const TPixelView& picture, uint8_t constantAlpha) {
  if (!FWidget || !FWidget->Layered()) return;
  if (FWidget->isVisible()) FWidgetset.WaitForFrame(*FWidget, FPresented);
  // Native events handled while waiting may have replaced the widget.
  if (!FWidget || !FWidget->Layered()) return;
  FWidget->SetComposed(FWidgetset.Composited());
  FWidget->Start(picture, constantAlpha);
  FBounds.Right = FBounds.Left + std::max(0, picture.Width);
  FBounds.Bottom = FBounds.Top + std::max(0, picture.Height);
  ApplyGeometry();
  // The picture is kept and its input shape measured before it is shown:
  // uncomposed, the shape also cuts what is shown; composed, the pixels are
  // still in the caches from the caller's writing them, and once the X server
  // has them this process waits instead of competing with it for the cores.
  if (FWidget->Keep(picture)) FWidgetset.ApplyShape(*FWidget);
  ApplyVisibility();
  if (!FWidget->isVisible()) return;
  // Shown before the call returns, as a push is on the desktop it stands for.
  // Only what changed: the rest of the window keeps what it shows.
  const QRect changed = FWidget->ChangedArea();
  if (!changed.isEmpty()) FWidget->repaint(changed);
  FPresented = std::chrono::steady_clock::now();
}

void TQtWindowPeer::PresentBuffer(const TPixelView& buffer) {
  if (!FWidget || FWidget->Layered()) return;
  FWidget->TakeBuffer(buffer);
  if (FWidget->isVisible())
    FWidget->repaint();
  else
    ApplyVisibility();
}

void TQtWindowPeer::TakeFocus() {
  if (!FWidget) return;
  QWidget* window = FWidget->window();
  QWidget* focus = window->focusWidget();
  if (focus && focus != window) window->setFocus(Qt::OtherFocusReason);
}

void TQtWindowPeer::NativeMouse(TMouseInputKind kind, TMouseButton button, TPoint screen,
                                uint32_t modifiers, int32_t wheelDelta) {
  if (FWidgetset.NativeWayland() && FWidget && FWidget->windowHandle()) {
    // Wayland names no global positions: Qt's are relative to a place it
    // made up. The window's own place is the one the program gave it.
    const QPoint local = FWidget->windowHandle()->mapFromGlobal(QPoint(screen.X, screen.Y));
    screen = {FBounds.Left + local.x(), FBounds.Top + local.y()};
  }
  // The compositor's move ends with the button's release, which comes from
  // where the move began; it ends where the window went.
  if (FCompositorMove && button == mbLeft && kind == miRelease) {
    EndCompositorMove(modifiers);
    return;
  }
  // Input while the place settles is from before the release; later input
  // finds the program's drag over, whether it moved the window or not.
  if (FSettle && FSettle->isActive()) return;
  FAwaitingDrag = false;
  if (button == mbLeft) FLeftDown = kind == miPress;
  if (button == mbLeft && kind == miPress && FWidget) {
    FPressWindow = FWidget->geometry().topLeft();
    FPressPointer = screen;
  }
  FWidgetset.NotePointer(screen, false);
  TMouseInput input;
  input.Kind = kind;
  input.Button = button;
  input.Screen = screen;
  input.Target = FWidgetset.TargetAt(screen, FWidget ? FWidget->window() : nullptr);
  input.Modifiers = modifiers;
  input.WheelDelta = wheelDelta;
  input.Time = FWidgetset.Clock();
  if (TWidgetsetSink* sink = FWidgetset.Sink()) sink->MouseInput(input);
}

void TQtWindowPeer::NativeLeave() {
  // Where the pointer went may be no window of ours: say where it is now so
  // that the window it left learns about it. A Wayland client is not told:
  // for it the pointer is then outside every window.
  const QPoint at = FWidgetset.NativeWayland() ? QPoint(-32768, -32768) : QCursor::pos();
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  NativeMouse(
      miMove, mbNone, {at.x(), at.y()},
      (keys & Qt::ShiftModifier ? imShift : 0) | (keys & Qt::ControlModifier ? imControl : 0), 0);
  if (FWidgetset.NativeWayland()) FWidgetset.NotePointer({at.x(), at.y()}, true);
}

void TQtWindowPeer::NativeKey(const TKeyInput& input) {
  TKeyInput stamped = input;
  stamped.Time = FWidgetset.Clock();
  if (TWidgetsetSink* sink = FWidgetset.Sink()) sink->KeyInput(stamped);
}

void TQtWindowPeer::NativeGeometry(const TRect& bounds) {
  const QRect native(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  // The program's drag learns the place from the movement at the end.
  if (FSettle && FSettle->isActive()) FSettle->start(kSettleMs);
  if (FCompositorMove || FAwaitingDrag) return;
  auto echo = std::find(FRequested.begin(), FRequested.end(), native);
  if (echo != FRequested.end()) {
    FRequested.erase(FRequested.begin(), echo + 1);
    return;
  }
  // A layered or empty window keeps the size of its picture; only its place moves.
  TRect moved = bounds;
  if (FLayered || FBounds.IsEmpty())
    moved = Bounds(bounds.Left, bounds.Top, FBounds.Width(), FBounds.Height());
  if (moved == FBounds) return;
  if (TWidgetsetSink* sink = FWidgetset.Sink()) sink->PeerMoved(FParams.Key, moved);
}

void TQtWindowPeer::NativeClose() {
  if (TWidgetsetSink* sink = FWidgetset.Sink()) sink->PeerCloseRequested(FParams.Key);
}

}  // namespace vitrel::qt
