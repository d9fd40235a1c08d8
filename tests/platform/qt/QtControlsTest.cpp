// Standard controls on a real X server through the Qt backend: keys typed
// with a real keyboard reach the focused control, Tab and Enter drive a modal
// dialog of buttons, and a file dialog is a real Qt dialog the user types a
// name into. Run under scripts/desktop-session.sh; skipped with a message
// where no X server can be reached. Nothing sleeps: checks repeat until what
// they wait for is there, with a generous limit.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "XDesktopSupport.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/PictureDialog.h"
#include "platform/controls/ShortCut.h"
#include "platform/controls/Timer.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/windows/Windows.h"

namespace vitrel {
namespace {

using namespace xdesktop;

class QtControlsTest : public ::testing::Test {
 protected:
  static inline qt::TQtWidgetset* widgetset = nullptr;
  static void SetUpTestSuite() { widgetset = xdesktop::SelectQtDesktop(); }

  void SetUp() override {
    if (!widgetset) GTEST_SKIP() << xdesktop::NoDesktopReason();
    Application->ProcessMessages();
  }

  static void Xdotool(const std::string& actions) {
    ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << "xdotool " << actions;
  }
};

// A dialog at (200, 150) of 260 x 120 with OK (default) and Cancel buttons.
struct Dialog {
  std::unique_ptr<TForm> Form{new TForm(nullptr)};
  TButton* Ok = new TButton(Form.get());
  TButton* Cancel = new TButton(Form.get());
  std::vector<std::string> Clicks;
  Dialog() {
    Form->SetBorderStyle(bsDialog);
    Form->SetCaption("vitrel-controls");
    Form->SetBounds(200, 150, 260, 120);
    for (auto [button, name, left] :
         {std::tuple{Ok, "OK", 40}, std::tuple{Cancel, "Cancel", 140}}) {
      button->SetName(name);
      button->SetParent(Form.get());
      button->SetBounds(left, 60, 75, 25);
      button->OnClick = [this, name = std::string(name)](TObject*) { Clicks.push_back(name); };
    }
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
  }
};

TEST_F(QtControlsTest, TabAndEnterTypedOnTheKeyboardEndAModalDialogWithTheFocusedButton) {
  struct Case {
    const char* Keys;
    TModalResult Expected;
    std::vector<std::string> Clicks;
  };
  const Case cases[] = {
      {"Tab space", mrCancel, {"Cancel"}},
      {"space", mrOk, {"OK"}},
      {"Return", mrOk, {"OK"}},
      {"Tab Return", mrCancel, {"Cancel"}},
      {"Escape", mrCancel, {"Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    Dialog dialog;
    // The keys go in once the dialog is on the screen and has the focus.
    QTimer typist;
    bool typed = false;
    const auto start = Clock::now();
    QObject::connect(&typist, &QTimer::timeout, [&] {
      if (typed) return;
      if (Clock::now() - start > kPatience) {
        dialog.Form->SetModalResult(mrAbort);  // never typed: fail, do not hang
        return;
      }
      QWidget* window = widgetset->WidgetOf(HandleValue(dialog.Form->Handle()));
      // The user types once the window is active and shows the focus.
      if (!window || !window->isVisible() || !window->isActiveWindow() || !dialog.Ok->Focused()) {
        if (window && window->isVisible()) window->activateWindow();
        return;
      }
      typed = true;
      Xdotool(std::string("key --delay 20 ") + c.Keys);
    });
    typist.start(20);
    EXPECT_EQ(dialog.Form->ShowModal(), c.Expected);
    EXPECT_TRUE(typed);
    EXPECT_EQ(dialog.Clicks, c.Clicks);
  }
}

// A modal result set while the loop has no message of its own to handle (a
// TTimer, the application's idle handler, a native Qt event) ends the loop at
// once, with no key or mouse move to wake it. A watchdog thread closes the
// dialog after a long while, so a loop left waiting fails instead of hanging.
TEST_F(QtControlsTest, AModalResultSetWithoutInputEndsTheModalLoopAtOnce) {
  enum Source { kTimer, kIdle, kNative };
  for (Source source : {kTimer, kIdle, kNative}) {
    SCOPED_TRACE(int(source));
    Dialog dialog;
    auto* timer = new TTimer(dialog.Form.get());
    QTimer native;
    native.setSingleShot(true);
    Clock::time_point set{};
    auto finish = [&] {
      if (set == Clock::time_point{}) set = Clock::now();
      dialog.Form->SetModalResult(mrRetry);
    };
    switch (source) {
      case kTimer:
        timer->SetInterval(200);
        timer->SetOnTimer([&](TObject*) { finish(); });
        break;
      case kIdle:
        // The loop idles once the dialog is shown and painted, then waits.
        Application->OnIdle = [&](TObject*, bool& done) {
          finish();
          done = true;
        };
        break;
      case kNative:
        QObject::connect(&native, &QTimer::timeout, [&] { finish(); });
        native.start(200);
        break;
    }
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&, wnd = dialog.Form->Handle()] {
      std::unique_lock guard(lock);
      if (!ended.wait_for(guard, kPatience, [&] { return done; }))
        PostMessageW(wnd, WM_CLOSE, 0, 0);
    });
    const TModalResult result = dialog.Form->ShowModal();
    const auto returned = Clock::now();
    {
      std::lock_guard guard(lock);
      done = true;
    }
    ended.notify_all();
    watchdog.join();
    Application->OnIdle = nullptr;
    EXPECT_EQ(result, mrRetry);
    ASSERT_NE(set, Clock::time_point{});
    EXPECT_LT(returned - set, std::chrono::milliseconds(500));
  }
}

// A shortcut typed on the real keyboard runs the form's action: Ctrl+F ends
// the dialog through the action's handler, F6 of a disabled action does not.
TEST_F(QtControlsTest, AShortcutTypedOnTheKeyboardRunsTheFormsAction) {
  Dialog dialog;
  // Typed while an edit has the focus: the form's shortcut comes first.
  auto* edit = new TEdit(dialog.Form.get());
  edit->SetParent(dialog.Form.get());
  edit->SetBounds(40, 20, 175, 21);
  edit->SetTabOrder(0);
  dialog.Form->SetActiveControl(edit);
  auto* list = new TActionList(dialog.Form.get());
  auto* find = new TAction(dialog.Form.get());
  auto* off = new TAction(dialog.Form.get());
  find->SetActionList(list);
  off->SetActionList(list);
  find->SetShortCut(scCtrl | 'F');
  off->SetShortCut(VK_F1 + 5);
  off->SetEnabled(false);
  std::vector<std::string> ran;
  find->OnExecute = [&](TObject*) {
    ran.push_back("find");
    dialog.Form->SetModalResult(mrYes);
  };
  off->OnExecute = [&](TObject*) { ran.push_back("off"); };
  QTimer typist;
  bool typed = false;
  const auto start = Clock::now();
  QObject::connect(&typist, &QTimer::timeout, [&] {
    if (typed) return;
    if (Clock::now() - start > kPatience) {
      dialog.Form->SetModalResult(mrAbort);
      return;
    }
    QWidget* window = widgetset->WidgetOf(HandleValue(dialog.Form->Handle()));
    if (!window || !window->isVisible() || !window->isActiveWindow() || !edit->Focused()) {
      if (window && window->isVisible()) window->activateWindow();
      return;
    }
    typed = true;
    Xdotool("key --delay 20 F6 ctrl+f");
  });
  typist.start(20);
  EXPECT_EQ(dialog.Form->ShowModal(), mrYes);
  EXPECT_TRUE(typed);
  EXPECT_EQ(ran, std::vector<std::string>{"find"});
  EXPECT_TRUE(dialog.Clicks.empty());
  EXPECT_EQ(edit->Text(), "") << "the shortcut's key is not typed into the edit";
}

// How many pixels of a widget's own rendering the screen shows where it is.
double ShareOnScreen(const Screenshot& shot, QWidget& widget) {
  const QImage own = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
  int same = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) {
      const QRgb p = own.pixel(x, y);
      same += Near(shot.At(origin.x() + x, origin.y() + y), {qRed(p), qGreen(p), qBlue(p)}, 8);
    }
  return own.isNull() ? 0.0 : double(same) / (own.width() * own.height());
}

TEST_F(QtControlsTest, TheButtonsAreRealQtPushButtonsOnTheScreen) {
  Dialog dialog;
  dialog.Form->Show();
  auto* ok = qobject_cast<QPushButton*>(widgetset->WidgetOf(HandleValue(dialog.Ok->Handle())));
  auto* cancel =
      qobject_cast<QPushButton*>(widgetset->WidgetOf(HandleValue(dialog.Cancel->Handle())));
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_EQ(cancel->text(), "Cancel");
  // The model's default button is the one Qt shows as default.
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(cancel->isDefault());
  EXPECT_EQ(ok->geometry(), QRect(40, 60, 75, 25));
  const Screenshot shot = ShotWhen(
      *widgetset, [] { Application->ProcessMessages(); },
      [&](const Screenshot& s) { return ShareOnScreen(s, *ok) > 0.95; });
  ASSERT_GT(shot.Width, 0);
  EXPECT_GT(ShareOnScreen(shot, *ok), 0.95);
  EXPECT_GT(ShareOnScreen(shot, *cancel), 0.95);
  // Disabled in the model, disabled on the screen.
  dialog.Cancel->SetEnabled(false);
  EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(QtControlsTest, AnOpenDialogIsARealFileDialogTheUserTypesANameInto) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vitrel-qt-dialog-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "chosen.png") << "x";
  Dialog owner;
  owner.Form->Show();
  TOpenDialog open(nullptr);
  open.SetInitialDir(dir.string());
  open.SetFilter("Pictures (*.png)|*.png|All (*)|*");
  open.SetOptions(open.Options() + TOpenOptions{ofFileMustExist});
  QTimer typist;
  bool typed = false;
  const auto start = Clock::now();
  QObject::connect(&typist, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (Clock::now() - start > kPatience) {
      // Whatever is up (the dialog, a message of it) goes, so the test ends.
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    if (typed || !dialog || !dialog->isVisible() || !dialog->isActiveWindow()) {
      if (dialog && !typed) dialog->activateWindow();
      return;
    }
    typed = true;
    Xdotool("type --delay 20 chosen.png");
    Xdotool("key --delay 20 Return");
  });
  typist.start(20);
  const bool chosen = open.Execute();
  EXPECT_TRUE(typed);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(fs::path(open.FileName()).filename(), "chosen.png") << open.FileName();
  fs::remove_all(dir);
}

TEST_F(QtControlsTest, APictureDialogPreviewsThePictureUnderTheCursor) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("vitrel-qt-preview-" + std::to_string(getpid()));
  fs::create_directories(dir);
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(40, 30);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 40, 30));
  picture.SaveToFile((dir / "pic.bmp").string());
  TOpenPictureDialog open(nullptr);
  open.SetInitialDir(dir.string());
  QTimer user;
  bool selected = false, previewed = false;
  const auto start = Clock::now();
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (Clock::now() - start > kPatience) {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    if (!dialog || !dialog->isVisible()) return;
    // The list fills in the background: the user points at the file once
    // it is there, as a click does.
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
      if (!view->isVisible() || !view->model()) continue;
      const QModelIndexList found =
          view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                               "pic.bmp", 1, Qt::MatchExactly);
      if (found.isEmpty()) continue;
      view->setCurrentIndex(found.front());
      selected = true;
    }
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->width() == 168 && !label->pixmap().isNull()) previewed = true;
    // The user confirms once the dialog has taken the file as its choice,
    // which it does a moment after the preview on a busy machine; where the
    // list's selection has not reached the name field, the name is typed.
    QStringList chosen = dialog->selectedFiles();
    if (previewed && !(chosen.size() == 1 && chosen.front().endsWith("pic.bmp"))) {
      dialog->selectFile(QString::fromStdString((dir / "pic.bmp").string()));
      chosen = dialog->selectedFiles();
    }
    if (previewed && chosen.size() == 1 && chosen.front().endsWith("pic.bmp"))
      static_cast<QDialog*>(dialog)->accept();
  });
  user.start(20);
  EXPECT_TRUE(open.Execute());
  EXPECT_TRUE(selected) << "the file never appeared in the list";
  EXPECT_TRUE(previewed) << "no preview of the selected picture";
  EXPECT_EQ(fs::path(open.FileName()).filename(), "pic.bmp");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vitrel
