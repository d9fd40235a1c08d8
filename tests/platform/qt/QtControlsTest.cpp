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
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "XDesktopSupport.h"
#include "platform/controls/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/PictureDialog.h"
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

TEST_F(QtControlsTest, TheButtonsNeutralLookIsOnTheScreen) {
  Dialog dialog;
  dialog.Form->Show();
  const TPoint ok = dialog.Ok->ClientToScreen({0, 0});
  const TColor faceColor = ColorToRGB(clBtnFace);
  const Rgb face{static_cast<int>(faceColor & 0xFF), static_cast<int>((faceColor >> 8) & 0xFF),
                 static_cast<int>((faceColor >> 16) & 0xFF)};
  const Screenshot shot = ShotWhen(
      *widgetset, [] { Application->ProcessMessages(); },
      [&](const Screenshot& s) { return Near(s.At(ok.X + 8, ok.Y + 5), face); });
  ASSERT_GT(shot.Width, 0);
  EXPECT_TRUE(Near(shot.At(ok.X + 8, ok.Y + 5), face)) << shot.At(ok.X + 8, ok.Y + 5);
  // The default button's frame and some caption ink.
  const TColor frameColor = ColorToRGB(clWindowFrame);
  const Rgb frame{static_cast<int>(frameColor & 0xFF), static_cast<int>((frameColor >> 8) & 0xFF),
                  static_cast<int>((frameColor >> 16) & 0xFF)};
  EXPECT_TRUE(Near(shot.At(ok.X, ok.Y + 12), frame)) << shot.At(ok.X, ok.Y + 12);
  int ink = 0;
  for (int y = ok.Y + 6; y < ok.Y + 19; ++y)
    for (int x = ok.X + 20; x < ok.X + 55; ++x) ink += shot.At(x, y).B < 0x60;
  EXPECT_GT(ink, 10);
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
    // which it does a moment after the preview on a busy machine.
    const QStringList chosen = dialog->selectedFiles();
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
