// The form of "vitrel run" on the headless desktop, driven as a user drives
// it: the preview actions bound by handler name, components of classes the
// program does not have, and a watched file changing under the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FormClasses.h"
#include "FormFile.h"
#include "LiveForm.h"
#include "host/CustomVitrel.h"
#include "host/LayerMessages.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::testing {
namespace {

namespace fs = std::filesystem;
using tool::LiveForm;

// A file that cannot be opened gives an empty text, not an error. SkinWith notices it, because its
// anchor lines are then not found.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The suite's skin (an 80 x 40 form: a 60 x 40 panel, a 20 x 20 button at
// (20, 10) whose pictures are 20 x 20) with lines of its own put in.
std::string SkinWith(const std::string& HostLines, const std::string& ButtonLines,
                     const std::string& Extra = "") {
  const char* root = std::getenv("VITREL_SOURCE_DIR");
  std::string text = ReadText(fs::path(root ? root : ".") / "tests/tools/data/Skin.dfm");
  // Each anchor ends with its line break, so the new lines start on a line of their own and must
  // end with a break themselves. A missing anchor fails the test without stopping it and leaves
  // the text as it was.
  auto insertAfter = [&text](const std::string& at, const std::string& lines) {
    const size_t p = text.find(at);
    EXPECT_NE(p, std::string::npos) << at;
    if (p != std::string::npos) text.insert(p + at.size(), lines);
  };
  insertAfter("  object Vitrel1: TVitrel\n", HostLines);
  insertAfter("    OnMouseEnter = PlayButtonEnter\n", ButtonLines);
  // The last "end" in the text closes the form itself, so Extra goes in as further components of
  // the form, after those of the skin.
  if (!Extra.empty()) text.insert(text.rfind("end"), Extra);
  return text;
}

// Each test writes its own skin file, opens it with Open, drives the desktop and calls Settle to
// let the effects happen. What the form reports collects in out and err, which are cleared only
// where a test does so.
class LiveFormTest : public ::testing::Test {
 protected:
  fs::path dir;
  std::string path;
  std::vector<std::string> out, err;
  // Not owned: this is the shared desktop from Desktop::Current(), which is why SetUp resets it
  // before each test.
  headless::Desktop* desktop = nullptr;
  // Set by Settle and not cleared again within a test, so a check that it is false covers
  // everything the test has done so far.
  bool quit = false;

  static void SetUpTestSuite() {
    SelectWidgetset("headless");
    tool::RegisterFormClasses();
  }

  void SetUp() override {
    desktop = &headless::Desktop::Current();
    desktop->Reset();
    // Far from where the form opens, so the pointer is not on the button until a test moves it
    // there.
    desktop->PlaceCursor(1500, 900);
    // The process id keeps test processes that run at the same time out of each other's files. The
    // directory is emptied first in case an ended process with the same id left one behind.
    dir = fs::temp_directory_path() / ("vitrel-live-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "skin.dfm").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& text) {
    tool::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }

  // The file must be written before the form is opened from it. The two callbacks hold a pointer
  // to the fixture, so the returned form must be gone before the fixture is; the tests keep it in
  // a local variable.
  std::unique_ptr<LiveForm> Open(const std::string& text) {
    Write(text);
    auto live = std::make_unique<LiveForm>(
        path, [this](const std::string& l) { out.push_back(l); },
        [this](const std::string& l) { err.push_back(l); });
    live->Open();
    Settle();
    return live;
  }

  // Handles what is queued and lets the clock run Ticks hit-timer periods;
  // a quit message (the main form's close) is noted, not handled.
  void Settle(int Ticks = 10) {
    // The queue is emptied before each step of the clock, so what one step posts is handled in the
    // next round. Anything posted by the last step waits for the next call to Settle.
    for (int i = 0; i < Ticks; ++i) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          quit = true;
          // Goes on with the queue instead of returning, so messages behind the quit message are
          // still handled.
          continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      desktop->Advance(HitTimerPeriod);
    }
  }

  headless::WindowState Window(const LiveForm& live) {
    // If the desktop has no window for the handle, the checks compare with a default state instead
    // of reading an empty optional.
    return desktop->Window(live.Form()->Handle()).value_or(headless::WindowState{});
  }
  TCustomVitrel* Host(const LiveForm& live) {
    // Null if the form has no Vitrel1 or if it is of another class.
    return dynamic_cast<TCustomVitrel*>(live.Form()->FindComponent("Vitrel1"));
  }
  // The middle of the button: (20, 10) plus half of 20 x 20 is (30, 20) in the form. It is
  // converted on each call, so it follows a window that has moved.
  TPoint Button(const LiveForm& live) { return live.Form()->ClientToScreen(TPoint{30, 20}); }
  // A user's click on the button: onto it, a moment, press and release.
  void ClickButton(const LiveForm& live, TMouseButton Which = mbLeft) {
    const TPoint at = Button(live);
    desktop->MoveMouse(at.X, at.Y);
    Settle(3);
    desktop->Click(at.X, at.Y, Which);
    Settle();
  }
  // Looks for Part anywhere within a line. An empty Part matches any line, but still gives false
  // when there are no lines.
  bool Said(const std::vector<std::string>& Lines, const std::string& Part) {
    for (const std::string& l : Lines)
      if (l.find(Part) != std::string::npos) return true;
    return false;
  }
};

struct ActionCase {
  const char* Handler;  // bound to the button's OnMouseUp
  bool MinimizedFirst;
  TLayerState State;
  bool Visible;
  // 20 is the width of the minimised picture and 80 that of the whole form. A window in the tray
  // is hidden but keeps its 80.
  int Width;  // of the window
  bool Icon;
  bool Balloon;
  const char* Says;  // part of a line on Out, or empty
};

const ActionCase ActionCases[] = {
    {"MinimizeMouseUp", false, lsMinimize, true, 20, false, false, "double-click it to restore"},
    {"MinimizeToTrayMouseUp", false, lsTray, false, 80, true, false,
     "double-click its icon to restore"},
    {"BalloonMouseUp", false, lsTray, false, 80, true, true, "a balloon from the tray icon"},
    {"RestoreMouseUp", true, lsNormal, true, 80, false, false, ""},
    // Not a preview action: bound to nothing, nothing happens.
    {"PlayButtonMouseUp", false, lsNormal, true, 80, false, false, ""},
};

TEST_F(LiveFormTest, AButtonBoundToAPreviewActionDoesIt) {
  for (const ActionCase& c : ActionCases) {
    SCOPED_TRACE(c.Handler);
    // The fixture lives through all the cases, so lines of the case before would otherwise satisfy
    // the check on Says.
    out.clear();
    auto live = Open(SkinWith("    ImageMinimize = 1\n    OnDblClick = RestoreClick\n",
                              std::string("    OnMouseUp = ") + c.Handler + "\n"));
    TCustomVitrel* host = Host(*live);
    ASSERT_NE(host, nullptr);
    if (c.MinimizedFirst) {
      host->Minimize();
      Settle();
      // The minimised picture has no button: the action comes from code here.
      live->Form()->Perform(tool::paRestore);
    } else {
      ClickButton(*live);
    }
    Settle();
    EXPECT_EQ(host->LayerState(), c.State);
    EXPECT_EQ(Window(*live).Visible, c.Visible);
    EXPECT_EQ(Window(*live).Bounds.Width(), c.Width);
    const auto icon = desktop->TrayIconOf(host->IconHandle(), 1);
    EXPECT_EQ(icon.has_value(), c.Icon);
    // A missing icon has already failed the check above where one was expected; this only guards
    // the reads.
    if (icon) {
      EXPECT_EQ(icon->Data.BalloonVisible, c.Balloon);
      if (c.Balloon) {
        EXPECT_EQ(icon->Data.BalloonTitle, "Skin");
        EXPECT_EQ(icon->Data.BalloonKind, bkInfo);
      }
    }
    // Cases with an empty Says are skipped, because Said would then demand that some line was
    // written.
    if (*c.Says) {
      EXPECT_TRUE(Said(out, c.Says)) << ::testing::PrintToString(out);
    }
    EXPECT_FALSE(quit);
  }
}

TEST_F(LiveFormTest, TheCloseButtonEndsTheRunAndOnlyAClickCounts) {
  auto live = Open(SkinWith("", "    OnMouseUp = CloseMouseUp\n"));
  // The right button, and a left press carried off the button, are no click.
  ClickButton(*live, mbRight);
  EXPECT_FALSE(quit);
  const TPoint at = Button(*live);
  desktop->MoveMouse(at.X, at.Y);
  Settle(3);
  desktop->Press(at.X, at.Y);
  Settle(2);
  // From x = 30 to x = 60 in the form, while the button spans 20 to 40, so the release comes
  // outside it.
  desktop->MoveMouse(at.X + 30, at.Y);
  Settle(3);
  desktop->Release(at.X + 30, at.Y);
  Settle();
  EXPECT_FALSE(quit);
  ClickButton(*live);
  EXPECT_TRUE(quit);
}

TEST_F(LiveFormTest, AMinimisedWindowComesBackWithADoubleClickOnItsPicture) {
  auto live = Open(SkinWith("    ImageMinimize = 1\n    OnDblClick = RestoreClick\n",
                            "    OnMouseUp = MinimizeMouseUp\n"));
  ClickButton(*live);
  ASSERT_EQ(Host(*live)->LayerState(), lsMinimize);
  // Read after minimising, because the double-click has to hit the small picture: 10 in from its
  // corner is the middle of 20 x 20.
  const TRect r = Window(*live).Bounds;
  ASSERT_EQ(r.Width(), 20);
  desktop->MoveMouse(r.Left + 10, r.Top + 10);
  Settle(3);
  desktop->DoubleClick(r.Left + 10, r.Top + 10);
  Settle();
  EXPECT_EQ(Host(*live)->LayerState(), lsNormal);
  EXPECT_EQ(Window(*live).Bounds.Width(), 80);
}

TEST_F(LiveFormTest, MinimisingSaysWhatTheFormLacks) {
  // No minimised picture and nothing bound to bring the window back.
  auto live = Open(SkinWith("", "    OnMouseUp = MinimizeMouseUp\n"));
  ClickButton(*live);
  // The missing parts are reported but do not stop the window from being minimised.
  EXPECT_EQ(Host(*live)->LayerState(), lsMinimize);
  EXPECT_TRUE(Said(out, "Vitrel1.ImageMinimize names no picture")) << out.front();
  EXPECT_TRUE(Said(out, "nothing in the form restores it (Vitrel1.OnDblClick = RestoreClick"));
}

TEST_F(LiveFormTest, HandlersOfAnotherSignatureAreNotBound) {
  // OnMouseUp wants a mouse handler: the Click form of the name is left out.
  auto live = Open(SkinWith("", "    OnMouseUp = CloseClick\n"));
  ClickButton(*live);
  EXPECT_FALSE(quit);
  EXPECT_EQ(Window(*live).Visible, true);
}

TEST_F(LiveFormTest, ComponentsOfUnknownClassesAreLeftOutAndNamedWithTheirLine) {
  // Inner sits inside Badge1 and goes with it, while Follower is of a known class and only refers
  // to Badge1. This gives both kinds of message.
  const std::string badge =
      "  object Badge1: TBadge\n"
      "    Caption = 'Hi'\n"
      "    object Inner: TLabel\n"
      "    end\n"
      "  end\n"
      "  object Follower: TShadowLayerControl\n"
      "    Vitrel = Vitrel1\n"
      "    LayerControl = Badge1\n"
      "  end\n";
  const std::string text = SkinWith("", "", badge);
  const int badgeLine = 1 + static_cast<int>(std::count(
                                text.begin(), text.begin() + text.find("object Badge1"), '\n'));
  auto live = Open(text);
  ASSERT_NE(live->Form(), nullptr);
  EXPECT_TRUE(Window(*live).Visible);
  EXPECT_NE(live->Form()->FindComponent("Follower"), nullptr);
  EXPECT_EQ(live->Form()->FindComponent("Badge1"), nullptr);
  // Exactly two: Inner gets no line of its own but is counted in that of Badge1. The test must
  // stop here on a mismatch, as both entries are read below.
  ASSERT_EQ(err.size(), 2u) << ::testing::PrintToString(err);
  EXPECT_EQ(err[0], path + ":" + std::to_string(badgeLine) +
                        ": SkinForm.Badge1: Class TBadge not found; left out with the 1 "
                        "component it holds");
  // LayerControl is seven lines below the Badge1 line: four more lines of Badge1, then Follower,
  // Vitrel and LayerControl.
  EXPECT_EQ(err[1], path + ":" + std::to_string(badgeLine + 7) +
                        ": SkinForm.Follower.LayerControl: refers to Badge1, which is left out");
}

TEST_F(LiveFormTest, AWatchedFileIsReadAgainWhereTheWindowIs) {
  const std::string draggable = "    DraggAble = True\n";
  auto live = Open(SkinWith("", draggable));
  live->Watch();
  // The user drags the window by its button, from (100, 80) to (300, 200).
  const TPoint at = Button(*live);
  desktop->MoveMouse(at.X, at.Y);
  Settle(3);
  desktop->Press(at.X, at.Y);
  // Four steps of (50, 30) add up to (200, 120), which takes the window from (100, 80) to (300,
  // 200).
  for (int step = 1; step <= 4; ++step) {
    desktop->MoveMouse(at.X + 50 * step, at.Y + 30 * step);
    Settle(1);
  }
  desktop->Release(at.X + 200, at.Y + 120);
  Settle();
  ASSERT_EQ(Window(*live).Bounds.Left, 300);
  ASSERT_EQ(Window(*live).Bounds.Top, 200);
  // Kept to show that a reload makes a new window and does not alter the old one.
  const HWND first = live->Form()->Handle();

  std::string wider = SkinWith("", draggable);
  // 16 is the length of the text searched for, and the longer one below takes 17. If the skin no
  // longer holds the text, replace throws.
  wider.replace(wider.find("ClientWidth = 80"), 16, "ClientWidth = 120");
  Write(wider);
  Settle(4);  // a watch period and then some
  EXPECT_EQ(live->Reloads(), 1);
  EXPECT_NE(live->Form()->Handle(), first);
  EXPECT_EQ(Window(*live).Bounds.Left, 300);
  EXPECT_EQ(Window(*live).Bounds.Top, 200);
  EXPECT_EQ(Window(*live).Bounds.Width(), 120);
  EXPECT_TRUE(Window(*live).Visible);
  EXPECT_TRUE(Said(out, "read again"));

  // Saved again unchanged: nothing to do.
  Write(wider);
  Settle(4);
  EXPECT_EQ(live->Reloads(), 1);

  // Minimised, the window is elsewhere; the new form comes where the
  // window is as designed.
  live->Form()->Perform(tool::paMinimize);
  Settle();
  ASSERT_EQ(Host(*live)->LayerState(), lsMinimize);
  // Without this difference the check for 300 after the reload could not tell the designed place
  // from the minimised one.
  ASSERT_NE(Window(*live).Bounds.Left, 300);
  wider.replace(wider.find("ClientWidth = 120"), 17, "ClientWidth = 100");
  Write(wider);
  Settle(4);
  EXPECT_EQ(live->Reloads(), 2);
  EXPECT_EQ(Host(*live)->LayerState(), lsNormal);
  EXPECT_EQ(Window(*live).Bounds.Left, 300);
  EXPECT_EQ(Window(*live).Bounds.Top, 200);
  EXPECT_EQ(Window(*live).Bounds.Width(), 100);
}

TEST_F(LiveFormTest, AWatchedFileThatFailsToReadKeepsTheLastGoodForm) {
  auto live = Open(SkinWith("", ""));
  live->Watch();
  // Both the form and its window handle are compared after each failure, so a form rebuilt from
  // the old text would be caught too.
  TCustomForm* good = live->Form();
  const HWND wnd = good->Handle();

  const std::string faulty = SkinWith("", "    Shine = 3\n");
  const int line =
      1 + static_cast<int>(std::count(faulty.begin(), faulty.begin() + faulty.find("Shine"), '\n'));
  struct Case {
    const char* What;
    std::string Text;
    std::string Says;
  };
  // The cases fail in different ways: a bad property, text cut off in the middle, text that is no
  // form at all, and a form with two hosts. For the cut text only the path is checked, as the line
  // depends on where the cut falls.
  const Case cases[] = {
      {"an unknown property", faulty,
       path + ":" + std::to_string(line) +
           ": SkinForm.PlayButton.Shine: Property Shine does not exist"},
      {"half a file", faulty.substr(0, faulty.size() / 2), path + ":"},
      {"not a form", "hello", "not a form file"},
      {"a second host", SkinWith("", "", "  object Vitrel2: TVitrel\n  end\n"),
       "There is more TVitrel at Form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Makes sure the messages checked below come from this case and not from the one before.
    err.clear();
    Write(c.Text);
    Settle(4);
    EXPECT_EQ(live->Form(), good);
    EXPECT_TRUE(Window(*live).Visible);
    EXPECT_EQ(live->Form()->Handle(), wnd);
    EXPECT_TRUE(Said(err, c.Says)) << ::testing::PrintToString(err);
    EXPECT_TRUE(Said(err, "the last good form stays on screen"));
  }
  err.clear();
  // A file that disappears is treated like one that fails to read: it is reported and the form
  // stays.
  fs::remove(path);
  Settle(4);
  EXPECT_EQ(live->Form(), good);
  EXPECT_TRUE(Said(err, "cannot open")) << ::testing::PrintToString(err);

  // Put right, it is read again.
  Write(SkinWith("", ""));
  Settle(4);
  // One, so none of the failures above counted as a reload. The text is the same as that of the
  // form on screen, yet it is read again, since the file had changed in between.
  EXPECT_EQ(live->Reloads(), 1);
  EXPECT_NE(live->Form()->Handle(), wnd);
  EXPECT_TRUE(Window(*live).Visible);
}

}  // namespace
}  // namespace vitrel::testing
