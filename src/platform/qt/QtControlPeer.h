// A child window shown as a native Qt control inside its parent's widget.
// The peer keeps the window manager's bounds, visibility and enabled state
// on the widget and the control's state through its kind's adapter. Keys
// typed into the widget are not handled there: they go to the window
// manager like all keys, and come back through DeliverKey when the model
// leaves them to the widget. The focus the user gives the widget with the
// mouse is reported; the focus the model gives the window is taken.
#pragma once

#include <QKeyEvent>
#include <QObject>

#include <memory>
#include <optional>

#include "platform/qt/QtNativeControl.h"
#include "platform/widgetset/Widgetset.h"

namespace vitrel::qt {

class TQtWidgetset;

class TQtControlPeer final : public QObject, public TWindowPeer, public TNativeControlPeer {
 public:
  // Parent is the widget of the parent window; the kind must have an adapter.
  TQtControlPeer(TQtWidgetset& widgetset, const TPeerParams& params, QWidget* parent);
  ~TQtControlPeer() override;

  TPeerKey Key() const { return FParams.Key; }
  QWidget* Widget() const;

  // TWindowPeer. A child is never layered, topmost or minimized, and the
  // widget paints itself: there is nothing to present.
  void SetBounds(const TRect& bounds) override;
  void SetVisible(bool visible) override;
  void SetMinimized(bool) override {}
  void SetEnabled(bool enabled) override;
  // The caption is part of the control's state.
  void SetTitle(const std::string&) override {}
  void SetLayered(bool) override {}
  void SetTopmost(bool) override {}
  void PresentLayered(const TPixelView&, uint8_t) override {}
  void PresentBuffer(const TPixelView&) override {}
  void TakeFocus() override;
  TNativeControlPeer* NativeControl() override { return this; }

  // TNativeControlPeer.
  TNativeControlKind Kind() const override { return FParams.Native; }
  void SetState(const TNativeControlState& state) override;
  void DeliverKey(const TKeyInput& key) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyGeometry();
  // Watches the widget and the parts of it that take the keyboard (a combo
  // box's line edit), which may come and go with the state.
  void Watch();
  void Report(const TNativeAction& action);
  // Qt disables the widget with its window (the owner of a modal window):
  // it then takes no input but keeps its look, as the control is enabled.
  void KeepLook();

  TQtWidgetset& FWidgetset;
  const TPeerParams FParams;
  TRect FBounds;
  bool FVisible = false;
  bool FEnabled = true;
  std::unique_ptr<TQtNativeControl> FControl;
  std::optional<TNativeControlState> FShown;
  // A key down that types a character, delivered with the character.
  std::unique_ptr<QKeyEvent> FTyping;
};

}  // namespace vitrel::qt
