/*
 * Builds a QMenu tree from the item list, runs it modally and returns the command stored in the
 * chosen action.
 */
#include "platform/qt/QtPopupMenu.h"

#include <QAction>
#include <QMenu>

namespace vitrel::qt {
namespace {

void Fill(QMenu& menu, const std::vector<TPopupMenuItem>& items) {
  for (const TPopupMenuItem& item : items) {
    if (item.Separator) {
      menu.addSeparator();
      continue;
    }
    const QString text = QString::fromStdString(item.Text);
    if (!item.Items.empty()) {
      QMenu* sub = menu.addMenu(text);
      sub->setEnabled(item.Enabled);
      Fill(*sub, item.Items);
      continue;
    }
    QAction* action = menu.addAction(text);
    action->setEnabled(item.Enabled);
    // Must come before setChecked, which has no effect on an action that is not checkable.
    action->setCheckable(item.Checked);
    action->setChecked(item.Checked);
    action->setData(item.Command);
  }
}

}  // namespace

uint32_t RunPopupMenu(const std::vector<TPopupMenuItem>& items, TPoint screen) {
  QMenu menu;
  Fill(menu, items);
  const QAction* chosen = menu.exec(QPoint(screen.X, screen.Y));
  // An item whose Command is 0 cannot be told apart from a dismissed menu.
  return chosen ? chosen->data().toUInt() : 0;
}

}  // namespace vitrel::qt
