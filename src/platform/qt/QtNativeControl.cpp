/*
 * Creates the Qt widget for each kind of native control and carries state and actions between it
 * and the model. Downwards, Show blocks the widget's signals, sets the font and calls the kind's
 * Apply; upwards, a Qt signal is turned into a TNativeAction and handed to Report. The blocking
 * keeps the two directions apart: without it, applying a state would be reported as if the user
 * had done it. Apply often compares with what the widget holds now, since the user may have
 * changed it after the last state, and skips what already fits so that carets and scroll positions
 * survive.
 */
#include "platform/qt/QtNativeControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <type_traits>

namespace vitrel::qt {
namespace {

// The length is passed along, so a null character inside the text does not end it.
QString ToQt(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
  return text.toUtf8().toStdString();
}

QStringList ToQt(const std::vector<std::string>& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const std::string& item : items) list.push_back(ToQt(item));
  return list;
}

// Positions: the model counts characters (code points), Qt UTF-16 units.
int UnitsOf(const QString& text, int32_t codePoints) {
  // Steps over whole surrogate pairs: in a text of "a", one character outside the basic plane and
  // "b", 2 code points are 1 + 2 = 3 units. A position past the end stops at the text's size, and
  // a negative one gives 0.
  int units = 0;
  for (int32_t n = 0; n < codePoints && units < text.size(); ++n)
    units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
  return units;
}

// The inverse counts every unit but the second half of a pair: 3 units of that same text are 2
// code points. A position in the middle of a pair counts the pair as passed.
int32_t CodePointsOf(const QString& text, int units) {
  int32_t n = 0;
  for (int i = 0; i < units && i < text.size(); ++i)
    if (!text.at(i).isLowSurrogate()) ++n;
  return n;
}

// Starts from the widget's current font, so an empty name or a height of 0 leaves the family or
// size as it is. The font is only set when something differs, which spares the widget a needless
// font change and layout.
void ApplyFont(QWidget& widget, const TNativeFont& font) {
  QFont f = widget.font();
  if (!font.Name.empty()) f.setFamily(ToQt(font.Name));
  if (font.PixelHeight > 0) f.setPixelSize(font.PixelHeight);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  if (f != widget.font()) widget.setFont(f);
}

Qt::CheckState CheckStateOf(TNativeCheck check) {
  switch (check) {
    case ncChecked:
      return Qt::Checked;
    case ncGrayed:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

// Buttons: the model decides what a click does (toggles, checks, closes a
// dialog); the widget is set back to the model's state after each one.
template <class TButtonWidget>
class TQtButton : public TQtNativeControl {
 public:
  TQtButton(TNativeControlKind kind, QWidget* parent, TNativeReport report)
      : TQtNativeControl(kind, new TButtonWidget(parent), std::move(report)) {
    auto* button = Button();
    // Qt emits clicked for a click but not for setChecked. The lambda holds the adapter's this;
    // TQtControlPeer cuts the widget's connections before it hands the widget over for deletion,
    // so no signal reaches an adapter that is gone.
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Report({naClicked}); });
  }

 protected:
  TButtonWidget* Button() const { return static_cast<TButtonWidget*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState*) override {
    auto* button = Button();
    if (button->text() != ToQt(state.Text)) {
      // Setting "&Save" makes Qt register Alt+S by itself, so the shortcut has to be cleared after
      // the text, each time the text changes.
      button->setText(ToQt(state.Text));
      // The underlined letter is shown, but Alt with it is the model's key.
      button->setShortcut(QKeySequence());
    }
    // The direction decides on which side of the text the box or circle is drawn: right to left
    // puts the text on its left.
    const Qt::LayoutDirection direction = state.TextOnLeft ? Qt::RightToLeft : Qt::LeftToRight;
    if (button->layoutDirection() != direction) button->setLayoutDirection(direction);
    if constexpr (std::is_same_v<TButtonWidget, QPushButton>) {
      button->setDefault(state.Default);
    } else if constexpr (std::is_same_v<TButtonWidget, QCheckBox>) {
      // The model may gray a box that the user may not gray. Such a box is tristate just as long
      // as it shows that state: with AllowGrayed false, ncGrayed turns it on and the next
      // ncChecked turns it off again.
      button->setTristate(state.AllowGrayed || state.Checked == ncGrayed);
      button->setCheckState(CheckStateOf(state.Checked));
    } else {
      // The model unchecks the other buttons of the group itself.
      button->setAutoExclusive(false);
      // This relies on auto-exclusion being off: Qt refuses to uncheck the checked button of an
      // exclusive group, and setChecked(false) would do nothing.
      button->setChecked(state.Checked == ncChecked);
    }
  }
};

class TQtLineEdit : public TQtNativeControl {
 public:
  TQtLineEdit(QWidget* parent, TNativeReport report)
      : TQtNativeControl(nkLineEdit, new QLineEdit(parent), std::move(report)) {
    auto* edit = Edit();
    // textEdited comes from the user's edits only, not from setText. The caret after the edit goes
    // with the text, in the model's code points.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit](const QString& text) {
      TNativeAction action{naTextEdited};
      action.Text = FromQt(text);
      action.SelStart = CodePointsOf(text, edit->cursorPosition());
      Report(action);
    });
  }

 protected:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState* before) override {
    auto* edit = Edit();
    edit->setReadOnly(state.ReadOnly);
    // The limit has to be set before the text, or a longer text would be cut by the old limit. A
    // MaxLength of 0 or less means no limit of the model's own and gives Qt's default.
    edit->setMaxLength(state.MaxLength > 0 ? state.MaxLength : 32767);
    // Only whether PasswordChar is empty counts; the character drawn is the one of Qt's style.
    edit->setEchoMode(state.PasswordChar.empty() ? QLineEdit::Normal : QLineEdit::Password);
    const QString text = ToQt(state.Text);
    const bool replaced = edit->text() != text;
    if (replaced) edit->setText(text);
    // The caret the user put somewhere stays until the model moves it.
    if (!replaced && before && before->SelStart == state.SelStart &&
        before->SelLength == state.SelLength)
      return;
    // Also reached when only the text was replaced, because setText moves the caret to the end.
    const int caret = UnitsOf(text, state.SelStart);
    if (state.SelLength == 0) {
      edit->setCursorPosition(caret);
      return;
    }
    // Qt puts the caret at the end of the selection: start from the anchor.
    const int anchor = UnitsOf(text, state.SelStart + state.SelLength);
    // The length is negative, which makes Qt leave the caret at the front. In plain text with
    // SelStart 2 and SelLength 3, caret is 2 and anchor 5: setSelection(5, -3) selects units 2 to
    // 5 with the caret at 2.
    edit->setSelection(anchor, caret - anchor);
  }
};

class TQtMultiLineEdit : public TQtNativeControl {
 public:
  TQtMultiLineEdit(QWidget* parent, TNativeReport report)
      : TQtNativeControl(nkMultiLineEdit, new QPlainTextEdit(parent), std::move(report)) {
    auto* edit = Edit();
    // This widget has no signal for the user's edits alone. textChanged also follows setPlainText,
    // and only the blocker in Show keeps the model's own text from coming back as an edit.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
      TNativeAction action{naTextEdited};
      const QString text = edit->toPlainText();
      action.Text = FromQt(text);
      action.SelStart = CodePointsOf(text, edit->textCursor().position());
      Report(action);
    });
  }

 protected:
  QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState* before) override {
    auto* edit = Edit();
    edit->setReadOnly(state.ReadOnly);
    edit->setLineWrapMode(state.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // When the model does not want tabs, Qt treats Tab in this edit as a focus key instead of
    // typing it.
    edit->setTabChangesFocus(!state.WantTabs);
    // The bars are either on or off, not shown as needed, so that the model alone decides on the
    // room they take.
    edit->setHorizontalScrollBarPolicy(state.HorizontalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(state.VerticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    const QString text = ToQt(state.Text);
    const bool replaced = edit->toPlainText() != text;
    if (replaced) edit->setPlainText(text);
    // The caret the user put somewhere stays until the model moves it.
    if (!replaced && before && before->SelStart == state.SelStart) return;
    // textCursor() returns a copy, so moving it has no effect until setTextCursor hands it back.
    // UnitsOf keeps the position within the text, as setPosition requires.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(UnitsOf(text, state.SelStart));
    edit->setTextCursor(cursor);
  }
};

class TQtComboBox : public TQtNativeControl {
 public:
  TQtComboBox(QWidget* parent, TNativeReport report)
      : TQtNativeControl(nkComboBox, new QComboBox(parent), std::move(report)) {
    auto* box = Box();
    // By default Enter in an editable box would add the typed text to the list, but the items are
    // the model's.
    box->setInsertPolicy(QComboBox::NoInsert);
    // activated is sent for the user's choices only, even when the same item is chosen again.
    QObject::connect(box, &QComboBox::activated, box, [this](int index) {
      TNativeAction action{naItemChosen};
      action.Index = index;
      Report(action);
    });
  }

 protected:
  QComboBox* Box() const { return static_cast<QComboBox*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState*) override {
    auto* box = Box();
    // setEditable(true) creates a line edit and setEditable(false) deletes it along with its
    // connections. Changing it only on a difference therefore connects each line edit once and
    // does not throw away the one being typed into. TQtControlPeer::SetState watches the new one
    // after Show.
    if (box->isEditable() != state.Editable) {
      box->setEditable(state.Editable);
      if (QLineEdit* edit = box->lineEdit()) {
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
          TNativeAction action{naTextEdited};
          action.Text = FromQt(text);
          Report(action);
        });
      }
    }
    const QStringList items = ToQt(state.Items);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown.push_back(box->itemText(i));
    if (shown != items) {
      box->clear();
      box->addItems(items);
    }
    // Has to follow the items: filling an empty box can make Qt choose the first one by itself,
    // and an ItemIndex of -1 takes that choice back.
    if (box->currentIndex() != state.ItemIndex) box->setCurrentIndex(state.ItemIndex);
    // The text comes last, since both a new index and clearing the items change the line edit. It
    // may differ from the chosen item, when the user typed something else.
    if (QLineEdit* edit = box->lineEdit(); edit && edit->text() != ToQt(state.Text)) {
      // The caller blocks the box's signals, not its line edit's.
      const QSignalBlocker quiet(edit);
      edit->setText(ToQt(state.Text));
    }
  }
};

class TQtListBox : public TQtNativeControl {
 public:
  TQtListBox(QWidget* parent, TNativeReport report)
      : TQtNativeControl(nkListBox, new QListWidget(parent), std::move(report)) {
    auto* list = List();
    // Each report carries the whole selection, one flag per row, and the current row, -1 for none.
    // It serves two signals because either can change without the other, as when Ctrl and an arrow
    // key move only the current row; a plain click may thus report twice.
    auto selection = [this, list] {
      TNativeAction action{naSelectionChanged};
      action.Index = list->currentRow();
      action.Selected.resize(static_cast<size_t>(list->count()));
      for (int i = 0; i < list->count(); ++i)
        action.Selected[static_cast<size_t>(i)] = list->item(i)->isSelected();
      Report(action);
    };
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, selection);
    QObject::connect(list, &QListWidget::currentRowChanged, list, selection);
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [this, list](QListWidgetItem* item) {
                       TNativeAction action{naDoubleClicked};
                       action.Index = list->row(item);
                       Report(action);
                     });
  }

 protected:
  QListWidget* List() const { return static_cast<QListWidget*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState*) override {
    auto* list = List();
    list->setSelectionMode(state.MultiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    const QStringList items = ToQt(state.Items);
    // Unchanged items are left in place, as refilling would lose the scroll position and the
    // selection.
    bool same = list->count() == items.size();
    for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == items[i];
    if (!same) {
      list->clear();
      list->addItems(items);
    }
    // NoUpdate moves the current row without selecting it; the loop below sets the selection on
    // its own.
    if (list->currentRow() != state.ItemIndex)
      list->setCurrentRow(state.ItemIndex, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < list->count(); ++i) {
      const size_t at = static_cast<size_t>(i);
      // With MultiSelect the flags decide and a missing flag means not selected: of 5 rows with
      // flags {false, true}, only row 1 is. Otherwise the flags are ignored and ItemIndex alone
      // decides.
      const bool selected = state.MultiSelect ? at < state.Selected.size() && state.Selected[at]
                                              : i == state.ItemIndex;
      if (list->item(i)->isSelected() != selected) list->item(i)->setSelected(selected);
    }
    if (state.ItemIndex >= 0) list->scrollToItem(list->item(state.ItemIndex));
  }
};

QIcon IconOf(const TNativeImage& image) {
  // The factors are widened before they are multiplied, so a large size cannot overflow int. A 32
  // x 32 picture needs 4096 bytes; with fewer, the icon stays empty, so that later images keep
  // their indexes.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() < size_t(image.Width) * size_t(image.Height) * 4)
    return {};
  // Straight B, G, R, A in memory is Qt's ARGB32 on a little-endian machine.
  const QImage view(image.Pixels.data(), image.Width, image.Height, image.Width * 4,
                    QImage::Format_ARGB32);
  // The view only borrows the bytes of the state; the copy has its own.
  return QIcon(QPixmap::fromImage(view.copy()));
}

// A flat list made of a tree: every row is a top-level item without children, and an item's
// position is the row's index in the state. Columns, images and rows are rebuilt only when they
// differ from the last state, then the current row and the selection are set again in any case.
class TQtListView : public TQtNativeControl {
 public:
  TQtListView(QWidget* parent, TNativeReport report)
      : TQtNativeControl(nkListView, new QTreeWidget(parent), std::move(report)) {
    auto* view = View();
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->header()->setSectionsMovable(false);
    view->header()->setSectionsClickable(true);
    auto selection = [this, view] {
      TNativeAction action{naSelectionChanged};
      // Without a current item the index is -1.
      action.Index = view->indexOfTopLevelItem(view->currentItem());
      action.Selected.resize(static_cast<size_t>(view->topLevelItemCount()));
      for (int i = 0; i < view->topLevelItemCount(); ++i)
        action.Selected[static_cast<size_t>(i)] = view->topLevelItem(i)->isSelected();
      Report(action);
    };
    QObject::connect(view, &QTreeWidget::itemSelectionChanged, view, selection);
    QObject::connect(view, &QTreeWidget::currentItemChanged, view, selection);
    // A click on a row, after the selection it made.
    QObject::connect(view, &QTreeWidget::itemClicked, view, [this] { Report({naClicked}); });
    QObject::connect(view, &QTreeWidget::itemDoubleClicked, view,
                     [this, view](QTreeWidgetItem* item) {
                       TNativeAction action{naDoubleClicked};
                       action.Index = view->indexOfTopLevelItem(item);
                       Report(action);
                     });
    // The header is a separate object that the blocker in Show does not cover, but sectionClicked
    // comes only from a click.
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [this](int column) {
      TNativeAction action{naColumnClicked};
      action.Index = column;
      Report(action);
    });
  }

 protected:
  QTreeWidget* View() const { return static_cast<QTreeWidget*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState* before) override {
    auto* view = View();
    view->setSelectionMode(state.MultiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    view->setHeaderHidden(!state.ShowHeaders);
    view->setAllColumnsShowFocus(state.RowSelect);
    // At least one column is kept even when the state names none, as the rows' icons and first
    // texts are in column 0.
    const int columns = std::max<int>(1, static_cast<int>(state.Columns.size()));
    // Compared with the last state and not with the widget, so that a column the user has dragged
    // wider keeps its width until the model changes the columns.
    if (!before || before->Columns != state.Columns) {
      view->setColumnCount(columns);
      QStringList captions;
      for (const TNativeColumn& c : state.Columns) captions.push_back(ToQt(c.Caption));
      view->setHeaderLabels(captions);
      for (size_t i = 0; i < state.Columns.size(); ++i) {
        const TNativeColumn& c = state.Columns[i];
        view->header()->setSectionResizeMode(
            static_cast<int>(i), c.AutoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
        // A stretched section takes its width from the room left over, so only the others are
        // given one.
        if (!c.AutoSize) view->setColumnWidth(static_cast<int>(i), c.Width);
      }
      // Otherwise Qt would widen the last column over the free room, whatever its own width says.
      view->header()->setStretchLastSection(false);
    }
    // The icons must be ready before the rows, which refer to them by index. The first image's
    // size serves for all of them.
    if (!before || before->Images != state.Images) {
      FIcons.clear();
      for (const TNativeImage& image : state.Images) FIcons.push_back(IconOf(image));
      if (!state.Images.empty())
        view->setIconSize(QSize(state.Images.front().Width, state.Images.front().Height));
    }
    // New images rebuild the rows as well, because each item holds its own copy of the icon.
    if (!before || before->Rows != state.Rows || before->Images != state.Images) {
      view->clear();
      for (const TNativeRow& row : state.Rows) {
        // Creating the item with the view as parent appends it, which keeps the order of the
        // state's rows.
        auto* item = new QTreeWidgetItem(view);
        // Texts beyond the last column are dropped: with 2 columns, the third text of a row is not
        // shown.
        for (size_t i = 0; i < row.Texts.size() && int(i) < columns; ++i)
          item->setText(static_cast<int>(i), ToQt(row.Texts[i]));
        if (row.ImageIndex >= 0 && size_t(row.ImageIndex) < FIcons.size())
          item->setIcon(0, FIcons[size_t(row.ImageIndex)]);
      }
    }
    QTreeWidgetItem* current = state.ItemIndex >= 0 ? view->topLevelItem(state.ItemIndex) : nullptr;
    if (view->currentItem() != current)
      view->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      // Unlike the list box, the flags decide here without MultiSelect too; ItemIndex only names
      // the current row.
      const bool selected = size_t(i) < state.Selected.size() && state.Selected[size_t(i)];
      if (view->topLevelItem(i)->isSelected() != selected)
        view->topLevelItem(i)->setSelected(selected);
    }
  }

 private:
  std::vector<QIcon> FIcons;
};

class TQtProgressBar : public TQtNativeControl {
 public:
  TQtProgressBar(QWidget* parent, TNativeReport report)
      : TQtNativeControl(nkProgressBar, new QProgressBar(parent), std::move(report)) {
    Bar()->setTextVisible(false);
  }

 protected:
  QProgressBar* Bar() const { return static_cast<QProgressBar*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState*) override {
    auto* bar = Bar();
    bar->setOrientation(state.Vertical ? Qt::Vertical : Qt::Horizontal);
    // A Max below Min leaves Min as the only value: 10 and 5 give the range 10 to 10. The range
    // goes first because the bar ignores a value outside it: going from 0..100 to 0..500, a
    // position of 300 set earlier would be lost.
    bar->setRange(state.Min, std::max(state.Min, state.Max));
    bar->setValue(state.Position);
  }
};

class TQtTrackBar : public TQtNativeControl {
 public:
  TQtTrackBar(QWidget* parent, TNativeReport report)
      : TQtNativeControl(nkTrackBar, new QSlider(parent), std::move(report)) {
    auto* slider = Slider();
    slider->setTickPosition(QSlider::TicksBelow);
    // valueChanged also follows setValue, and setRange when it moves the value; the blocker in
    // Show keeps those from being reported as the user's.
    QObject::connect(slider, &QSlider::valueChanged, slider, [this](int value) {
      TNativeAction action{naPositionChanged};
      action.Position = value;
      Report(action);
    });
  }

 protected:
  QSlider* Slider() const { return static_cast<QSlider*>(Widget()); }
  void Apply(const TNativeControlState& state, const TNativeControlState*) override {
    auto* slider = Slider();
    slider->setOrientation(state.Vertical ? Qt::Vertical : Qt::Horizontal);
    // Before the value here too: a slider limits a value to its range, so 300 set under an old
    // maximum of 100 would stay at 100.
    slider->setRange(state.Min, std::max(state.Min, state.Max));
    slider->setValue(state.Position);
  }
};

}  // namespace

// The widget becomes a child of parent. A kind without an adapter gives null, which TQtControlPeer
// takes as having no widget.
std::unique_ptr<TQtNativeControl> TQtNativeControl::Make(TNativeControlKind kind, QWidget* parent,
                                                         TNativeReport report) {
  switch (kind) {
    case nkPushButton:
      return std::make_unique<TQtButton<QPushButton>>(kind, parent, std::move(report));
    case nkCheckBox:
      return std::make_unique<TQtButton<QCheckBox>>(kind, parent, std::move(report));
    case nkRadioButton:
      return std::make_unique<TQtButton<QRadioButton>>(kind, parent, std::move(report));
    case nkLineEdit:
      return std::make_unique<TQtLineEdit>(parent, std::move(report));
    case nkMultiLineEdit:
      return std::make_unique<TQtMultiLineEdit>(parent, std::move(report));
    case nkComboBox:
      return std::make_unique<TQtComboBox>(parent, std::move(report));
    case nkListBox:
      return std::make_unique<TQtListBox>(parent, std::move(report));
    case nkListView:
      return std::make_unique<TQtListView>(parent, std::move(report));
    case nkProgressBar:
      return std::make_unique<TQtProgressBar>(parent, std::move(report));
    case nkTrackBar:
      return std::make_unique<TQtTrackBar>(parent, std::move(report));
    default:
      return nullptr;
  }
}

// before is the state shown last, null for the first one; an Apply that compares with it must then
// set everything.
void TQtNativeControl::Show(const TNativeControlState& state, const TNativeControlState* before) {
  QWidget* widget = Widget();
  if (!widget) return;
  // Blocks the signals of the widget itself until the return, not those of its parts: an Apply
  // that changes a part with connections of its own has to block that part too.
  const QSignalBlocker quiet(widget);
  ApplyFont(*widget, state.Font);
  Apply(state, before);
}

}  // namespace vitrel::qt
