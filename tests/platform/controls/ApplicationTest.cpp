/*
 * Drives the application's message loop against a simulated desktop: exceptions thrown by
 * handlers, idling and waiting, and Run until Terminate. Messages are posted to the queue, and the
 * loop is turned by Pump, by single HandleMessage calls or by Run itself. Application is shared
 * between the tests, so handlers set on it must be removed after each one.
 */
#include <string>

#include "platform/controls/ControlsTestSupport.h"

namespace vitrel::testing {
namespace {

class ApplicationTest : public ControlsTest {
 protected:
  // The handlers capture locals of the test by reference and would dangle if they stayed installed
  // after it.
  void TearDown() override {
    Application->OnException = nullptr;
    Application->OnIdle = nullptr;
    desktop.SetIdleHandler(nullptr);
    ControlsTest::TearDown();
  }
};

TEST_F(ApplicationTest, AFrameworkExceptionFromAHandlerGoesToOnExceptionAndTheLoopGoesOn) {
  std::unique_ptr<TForm> form(MakeForm());
  std::vector<WPARAM> handled;
  const TWndMethod original = form->WindowProc();
  form->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_USER + 1) {
      handled.push_back(m.WParam);
      if (m.WParam == 1) throw Exception("handler failed");
    }
    original(m);
  });
  std::vector<std::string> reported;
  Application->OnException = [&](TObject* sender, const Exception& e) {
    EXPECT_EQ(sender, Application);
    reported.push_back(e.Message());
  };
  PostMessageW(form->Handle(), WM_USER + 1, 1, 0);
  PostMessageW(form->Handle(), WM_USER + 1, 2, 0);
  Pump();
  EXPECT_EQ(handled, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});
  // The hook refers to locals declared after the form, which are destroyed before it. Restoring
  // the procedure keeps messages sent during the form's destruction away from them.
  form->SetWindowProc(original);
}

TEST_F(ApplicationTest, HandleMessageIdlesOnlyWhenTheQueueIsEmptyAndWaitsOnlyWhenIdleIsDone) {
  int idles = 0, waits = 0;
  bool done = false;
  // Leaving d false asks for more idle time, so HandleMessage returns without waiting.
  Application->OnIdle = [&](TObject*, bool& d) {
    ++idles;
    d = done;
  };
  // The desktop's idle handler runs when the loop waits in the widgetset.
  desktop.SetIdleHandler([&] {
    ++waits;
    PostMessageW(nullptr, WM_USER, 0, 0);
  });
  PostMessageW(nullptr, WM_USER, 0, 0);
  Application->HandleMessage();  // takes the message
  EXPECT_EQ(idles, 0);
  for (int i = 0; i < 3; ++i) Application->HandleMessage();  // more idle work: no wait
  EXPECT_EQ(idles, 3);
  EXPECT_EQ(waits, 0);

  done = true;
  // Stops at the first wait; the limit of three turns bounds the loop if no wait ever comes.
  for (int i = 0; i < 3 && waits == 0; ++i) Application->HandleMessage();
  EXPECT_EQ(waits, 1);
}

// Terminate cannot be taken back, so this runs last.
TEST_F(ApplicationTest, ZzRunShowsTheMainFormAndTerminateEndsIt) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(10, 10, 100, 100);
  ASSERT_EQ(Application->MainForm(), main);
  bool shownWhileRunning = false;
  // Runs from inside Run once the loop waits, and its Terminate call is what lets Run return.
  desktop.SetIdleHandler([&] {
    shownWhileRunning = main->Visible() && desktop.Window(main->Handle())->Visible;
    Application->Terminate();
  });
  Application->Run();
  EXPECT_TRUE(shownWhileRunning);
  EXPECT_TRUE(Application->Terminated());
  main->Free();
}

}  // namespace
}  // namespace vitrel::testing
