#include "platform/qt/QtControlPeer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

#include "platform/qt/QtKeys.h"
#include "platform/qt/QtWidgetset.h"

namespace vitrel::qt {

TQtControlPeer::TQtControlPeer(TQtWidgetset& widgetset, const TPeerParams& params, QWidget* parent)
    : FWidgetset(widgetset), FParams(params), FBounds(params.Bounds) {
  FControl = TQtNativeControl::Make(params.Native, parent,
                                    [this](const TNativeAction& action) { Report(action); });
  FWidgetset.AddControlPeer(this);
  if (QWidget* widget = Widget()) {
    widget->setFocusPolicy(widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::StrongFocus);
    widget->hide();
  }
  Watch();
  ApplyGeometry();
}

TQtControlPeer::~TQtControlPeer() {
  FWidgetset.RemoveControlPeer(this);
  if (QWidget* widget = Widget()) {
    // Deleted once no Qt event is being handled; it reports nothing more.
    QObject::disconnect(widget, nullptr, nullptr, nullptr);
    for (QWidget* part : widget->findChildren<QWidget*>())
      QObject::disconnect(part, nullptr, nullptr, nullptr);
    FWidgetset.Retire(widget);
  }
}

QWidget* TQtControlPeer::Widget() const {
  return FControl ? FControl->Widget() : nullptr;
}

void TQtControlPeer::ApplyGeometry() {
  QWidget* widget = Widget();
  if (!widget) return;
  widget->setGeometry(FBounds.Left, FBounds.Top, std::max(1, FBounds.Width()),
                      std::max(1, FBounds.Height()));
  widget->setVisible(FVisible && !FBounds.IsEmpty());
}

void TQtControlPeer::SetBounds(const TRect& bounds) {
  FBounds = bounds;
  ApplyGeometry();
}

void TQtControlPeer::SetVisible(bool visible) {
  FVisible = visible;
  ApplyGeometry();
}

void TQtControlPeer::SetEnabled(bool enabled) {
  FEnabled = enabled;
  if (QWidget* widget = Widget()) widget->setEnabled(enabled);
  KeepLook();
}

void TQtControlPeer::KeepLook() {
  QWidget* widget = Widget();
  if (!widget) return;
  const bool disabledByWindow = FEnabled && !widget->isEnabled();
  if (disabledByWindow == widget->testAttribute(Qt::WA_SetPalette)) return;
  if (!disabledByWindow) {
    widget->setPalette(QPalette());
    return;
  }
  QPalette palette = widget->palette();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
  }
  widget->setPalette(palette);
}

void TQtControlPeer::TakeFocus() {
  QWidget* widget = Widget();
  if (widget && !widget->hasFocus()) widget->setFocus(Qt::OtherFocusReason);
}

void TQtControlPeer::SetState(const TNativeControlState& state) {
  if (!FControl || (FShown && *FShown == state)) return;
  FControl->Show(state, FShown ? &*FShown : nullptr);
  FShown = state;
  Watch();
}

void TQtControlPeer::Watch() {
  QWidget* widget = Widget();
  if (!widget) return;
  widget->installEventFilter(this);
  // Not the parts that are windows of their own (a combo box's list).
  for (QWidget* part : widget->findChildren<QWidget*>())
    if (part->window() == widget->window()) part->installEventFilter(this);
}

namespace {

// A key that types a character when held without Control or Alt: Qt wants
// both in one event, which the window manager has as a key down and a
// character apart.
bool TypesText(const TKeyInput& key) {
  if (key.Modifiers & (imControl | imAlt)) return false;
  const uint16_t vk = key.VirtualKey;
  return vk == 0x20 || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
}

}  // namespace

void TQtControlPeer::DeliverKey(const TKeyInput& key) {
  QWidget* widget = Widget();
  if (!widget) return;
  // Tab belongs to the window manager's focus order, never to Qt's; only a
  // multi-line edit that wants it types it.
  if (key.Kind != kiChar && key.VirtualKey == 0x09 && FParams.Native != nkMultiLineEdit) return;
  std::unique_ptr<QKeyEvent> event;
  if (key.Kind == kiChar) {
    // Control characters were the key downs' business.
    if (key.Char < 0x20 || key.Char == 0x7F) return;
    event = QtKeyEventOf(key);
    if (FTyping) {
      // The key down that typed it, held back until now, comes with it.
      event = std::make_unique<QKeyEvent>(QEvent::KeyPress, FTyping->key(), event->modifiers(),
                                          event->text(), FTyping->isAutoRepeat());
      FTyping.reset();
    }
  } else {
    event = QtKeyEventOf(key);
    FTyping.reset();
    // Its character may follow, or not, when the model took it.
    if (event && key.Kind == kiDown && TypesText(key)) {
      FTyping = std::move(event);
      return;
    }
  }
  if (!event) return;
  QWidget* focus = QApplication::focusWidget();
  QWidget* target = focus && (focus == widget || widget->isAncestorOf(focus))
                        ? focus
                        : (widget->focusProxy() ? widget->focusProxy() : widget);
  // Straight to the widget: past the filter, and not on to the parent
  // window when the widget has no use for it, which would report it again.
  static_cast<QObject*>(target)->event(event.get());
}

bool TQtControlPeer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      TWidgetsetSink* sink = FWidgetset.Sink();
      for (TKeyInput input : KeyInputsOf(*static_cast<QKeyEvent*>(event))) {
        input.Time = FWidgetset.Clock();
        if (sink) sink->KeyInput(input);
      }
      return true;
    }
    case QEvent::ShortcutOverride:
      // Keys are the window manager's first: no Qt shortcut takes them.
      event->accept();
      return true;
    case QEvent::ContextMenu: {
      // The control's own menu instead of the widget's, when it has one.
      if (!FShown || !FShown->HasPopupMenu) break;
      const QPoint at =
          Widget()->mapFromGlobal(static_cast<QContextMenuEvent*>(event)->globalPos());
      TNativeAction action{naContextPopup};
      action.X = at.x();
      action.Y = at.y();
      Report(action);
      return true;
    }
    case QEvent::EnabledChange:
      if (watched == Widget()) KeepLook();
      break;
    case QEvent::FocusIn: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Only the user's: Qt's own (a window activated) follow the model.
      if (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) Report({naFocused});
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void TQtControlPeer::Report(const TNativeAction& action) {
  if (TWidgetsetSink* sink = FWidgetset.Sink()) sink->NativeAction(FParams.Key, action);
}

}  // namespace vitrel::qt
