// A window of the window manager on the Qt desktop. The peer keeps the model's
// view of the window (bounds, visibility, flags) and rebuilds its widget from
// it when the window turns layered or back, since translucency is fixed when
// a native window is made. Utility windows have no native side at all.
#pragma once

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/qt/QtWindowWidget.h"
#include "platform/widgetset/Widgetset.h"

namespace vitrel::qt {

class TQtWidgetset;

class TQtWindowPeer final : public TWindowPeer, private TQtWindowListener {
 public:
  TQtWindowPeer(TQtWidgetset& widgetset, const TPeerParams& params);
  ~TQtWindowPeer() override;

  TPeerKey Key() const { return FParams.Key; }
  TPeerKind Kind() const { return FParams.Kind; }
  TQtWindowWidget* Widget() const { return FWidget.data(); }
  // Where input at a screen point lands in this window (visible, inside,
  // and on a pixel that takes the mouse).
  bool AcceptsAt(TPoint screen) const;

  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool visible) override;
  void SetMinimized(bool minimized) override;
  void SetEnabled(bool enabled) override;
  void SetTitle(const std::string& title) override;
  void SetLayered(bool layered) override;
  void SetTopmost(bool topmost) override;
  void PresentLayered(const TPixelView& picture, uint8_t constantAlpha) override;
  void PresentBuffer(const TPixelView& buffer) override;
  // Takes the keyboard away from a native control of the same window.
  void TakeFocus() override;

 private:
  void Build();
  void ApplyGeometry();
  // A move of the program's own while the user holds the left button on the
  // window, where the compositor places windows: its interactive move takes
  // over (the window follows the pointer), true when it did.
  bool MovedByCompositor(const QRect& target);
  // The release after the compositor's move: once the window's place has
  // settled, the program's drag is given it and then the release.
  void EndCompositorMove(uint32_t modifiers);
  void Settled();
  void ApplyVisibility();
  Qt::WindowFlags Flags() const;

  // TQtWindowListener.
  void NativeMouse(TMouseInputKind kind, TMouseButton button, TPoint screen, uint32_t modifiers,
                   int32_t wheelDelta) override;
  void NativeLeave() override;
  void NativeKey(const TKeyInput& input) override;
  void NativeGeometry(const TRect& bounds) override;
  void NativeClose() override;

  TQtWidgetset& FWidgetset;
  const TPeerParams FParams;
  TRect FBounds;
  bool FVisible = false;
  bool FMinimized = false;
  bool FEnabled = true;
  std::string FTitle;
  bool FLayered = false;
  bool FTopmost = false;
  QPointer<TQtWindowWidget> FWidget;
  // Geometries asked of the desktop and not yet confirmed by it: their echoes
  // are not moves of the user.
  std::deque<QRect> FRequested;
  bool FLeftDown = false;        // the left button went down on this window and is held
  bool FCompositorMove = false;  // the compositor moves the window for the user
  QPoint FPressWindow;           // where the window was when the left button went down
  TPoint FPressPointer;          // and the pointer
  bool FAwaitingDrag = false;    // the program's drag has yet to catch up with the move
  uint32_t FReleaseModifiers = 0;
  std::unique_ptr<QTimer> FSettle;  // runs from the release until the place stops changing
  // When the last picture was presented, for pacing pushes at one a frame.
  std::chrono::steady_clock::time_point FPresented;
};

}  // namespace vitrel::qt
