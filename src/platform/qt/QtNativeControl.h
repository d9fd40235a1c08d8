// The Qt widgets of native controls, one adapter per kind: it makes the
// widget, shows a control's state on it and reports what the user does to
// it. Only the user's own changes are reported: the widget's signals are
// blocked while a state is shown.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/widgetset/NativeControl.h"

namespace vitrel::qt {

using TNativeReport = std::function<void(const TNativeAction&)>;

class TQtNativeControl {
 public:
  virtual ~TQtNativeControl() = default;
  // The adapter of a kind, its widget made inside parent; null for nkNone.
  static std::unique_ptr<TQtNativeControl> Make(TNativeControlKind kind, QWidget* parent,
                                                TNativeReport report);

  TNativeControlKind Kind() const { return FKind; }
  QWidget* Widget() const { return FWidget.data(); }
  // Shows the state. Before is the state shown last (null the first time):
  // what the user changes in the widget itself (the caret of an edit) is
  // taken back only when the model changed it since.
  void Show(const TNativeControlState& state, const TNativeControlState* before);

 protected:
  TQtNativeControl(TNativeControlKind kind, QWidget* widget, TNativeReport report)
      : FKind(kind), FWidget(widget), FReport(std::move(report)) {}
  virtual void Apply(const TNativeControlState& state, const TNativeControlState* before) = 0;
  void Report(const TNativeAction& action) const {
    if (FReport) FReport(action);
  }

 private:
  const TNativeControlKind FKind;
  QPointer<QWidget> FWidget;
  TNativeReport FReport;
};

}  // namespace vitrel::qt
