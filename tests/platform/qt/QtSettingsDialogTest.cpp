// The settings dialog of examples/settings on a real X server through the Qt
// backend, driven as its user does: a name typed on the keyboard, a list
// entry clicked with the pointer, Enter for OK; what the screen shows of
// the real Qt widgets is read back. Run under scripts/desktop-session.sh; skipped with a message
// where no X server can be reached. Nothing sleeps: each step waits for what
// the last one did, with a generous limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "XDesktopSupport.h"
#include "platform/controls/Application.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/windows/Windows.h"

namespace vitrel {
namespace {

using namespace xdesktop;

class QtSettingsDialogTest : public ::testing::Test {
 protected:
  static inline qt::TQtWidgetset* widgetset = nullptr;
  static void SetUpTestSuite() { widgetset = xdesktop::SelectQtDesktop(); }

  void SetUp() override {
    if (!widgetset) GTEST_SKIP() << xdesktop::NoDesktopReason();
    RegisterStandardControls();
    Application->ProcessMessages();
  }

  static void Xdotool(const std::string& actions) {
    ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << "xdotool " << actions;
  }
};

Rgb RgbOf(const QColor& c) {
  return {c.red(), c.green(), c.blue()};
}

TEST_F(QtSettingsDialogTest, TheUserTypesANamePicksAPlaceAndEndsItWithEnter) {
  const char* root = std::getenv("VITREL_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  TStringStream file;
  file.LoadFromFile(std::string(root) + "/examples/settings/settings.dfm");
  std::unique_ptr<TForm> form(dynamic_cast<TForm*>(ReadRootComponent(file)));
  ASSERT_TRUE(form);
  auto* name = dynamic_cast<TEdit*>(form->FindComponent("NameEdit"));
  auto* places = dynamic_cast<TListBox*>(form->FindComponent("PositionList"));
  ASSERT_TRUE(name && places);

  int step = 0;
  Screenshot picked;
  TPoint fifth;
  TPoint fourth;
  QListWidget* list = nullptr;
  const auto start = Clock::now();
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (Clock::now() - start > kPatience) {
      // A step never came: fail, do not hang. The message wakes the modal
      // loop, which waits for its own queue.
      form->SetModalResult(mrAbort);
      PostMessageW(form->Handle(), WM_NULL, 0, 0);
      return;
    }
    QWidget* window = widgetset->WidgetOf(HandleValue(form->Handle()));
    switch (step) {
      case 0:  // the dialog is up, active, with the focus in the name
        if (!window || !window->isVisible() || !window->isActiveWindow() || !name->Focused()) {
          if (window && window->isVisible()) window->activateWindow();
          return;
        }
        Xdotool("key --delay 20 End");
        Xdotool("type --delay 20 ' 2'");
        ++step;
        return;
      case 1: {  // the name is typed: the pointer picks the fifth place of the real list
        if (name->Text() != "My player 2") return;
        list = qobject_cast<QListWidget*>(widgetset->WidgetOf(HandleValue(places->Handle())));
        if (!list) return;
        const QRect line = list->visualItemRect(list->item(4));
        // Right of its text, and the same on the line above.
        const QPoint at =
            list->viewport()->mapToGlobal(QPoint(line.right() - 6, line.center().y()));
        fifth = {at.x(), at.y()};
        fourth = {at.x(), at.y() - line.height()};
        Xdotool("mousemove " + std::to_string(fifth.X) + " " + std::to_string(fifth.Y) +
                " click 1");
        ++step;
        return;
      }
      case 2:  // picked and shown selected: Enter
        if (places->ItemIndex() != 4) return;
        picked = TakeScreenshot();
        if (picked.Width == 0 ||
            !Near(picked.At(fifth.X, fifth.Y), RgbOf(list->palette().color(QPalette::Highlight))))
          return;
        Xdotool("key --delay 20 Return");
        ++step;
        return;
      default:
        return;
    }
  });
  user.start(20);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(step, 3);
  EXPECT_EQ(name->Text(), "My player 2");
  EXPECT_EQ(places->ItemIndex(), 4);
  ASSERT_GT(picked.Width, 0);
  ASSERT_TRUE(list);
  // The real list shows the line picked selected, its neighbour above not.
  EXPECT_EQ(list->currentRow(), 4);
  EXPECT_TRUE(Near(picked.At(fifth.X, fifth.Y), RgbOf(list->palette().color(QPalette::Highlight))))
      << picked.At(fifth.X, fifth.Y);
  EXPECT_TRUE(Near(picked.At(fourth.X, fourth.Y), RgbOf(list->palette().color(QPalette::Base))))
      << picked.At(fourth.X, fourth.Y);
}

}  // namespace
}  // namespace vitrel
