/*
 * Checks how a form and its window keep in step: mouse routing and painting of graphic controls,
 * replaced window procedures, closing, window states, modal loops and placement. A test builds a
 * form, acts on it directly or through the simulated desktop, calls Pump where queued messages
 * must be handled, and compares properties, window state or screenshot pixels. ShowModal does not
 * return until its loop ends, so the modal tests act from handlers that this loop calls. Many
 * handlers refer to a test's local variables, so those set on longer-lived objects are taken off
 * again.
 */
#include <functional>
#include <optional>
#include <string>

#include "platform/controls/ActionList.h"
#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/Screen.h"
#include "platform/controls/Timer.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/windows/LayeredWindow.h"

namespace vitrel::testing {
namespace {

class FormTest : public ControlsTest {};

// Two overlapping swatches on a form at (100, 100): A at (10, 10) and B,
// registered later and so on top, at (40, 40), both 50 x 50.
class RoutingTest : public FormTest {
 protected:
  // Declared before the swatches because their initializers make them children of this form, which
  // also owns them.
  std::unique_ptr<TForm> form{MakeForm(100, 100, 200, 150)};
  TSwatch* a = Swatch("A", 10, 10, clRed);
  TSwatch* b = Swatch("B", 40, 40, clBlue);
  std::vector<std::string> downs;

  TSwatch* Swatch(const char* name, int32_t x, int32_t y, TColor color) {
    auto* s = new TSwatch(form.get());
    s->SetName(name);
    s->SetParent(form.get());
    s->SetBounds(x, y, 50, 50);
    s->Fill = color;
    return s;
  }

  // One handler serves the form and both swatches: the sender supplies the name, and x and y are
  // relative to that sender. It captures the fixture alone, so the copies stay valid after SetUp
  // returns.
  void SetUp() override {
    FormTest::SetUp();
    auto record = [this](TObject* sender, TMouseButton, TShiftState, int32_t x, int32_t y) {
      downs.push_back(static_cast<TComponent*>(sender)->Name() + "@" + std::to_string(x) + "," +
                      std::to_string(y));
    };
    form->SetName("Form");
    for (TControl* c :
         {static_cast<TControl*>(form.get()), static_cast<TControl*>(a), static_cast<TControl*>(b)})
      c->OnMouseDown = record;
    form->Show();
    Pump();
  }
};

TEST_F(RoutingTest, MousePressesGoToTheTopmostGraphicControlInItsOwnCoordinates) {
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    TPoint Screen;
    std::string Expected;
  };
  // On the screen A covers 110 to 159 and B 140 to 189 in both directions. The point (145, 145)
  // lies in both: less the form's 100 and B's 40 it is (5, 5) in B, less A's 10 it is (35, 35) in
  // A.
  const Case cases[] = {
      {"on A only", [] {}, {115, 115}, "A@5,5"},
      {"where both are: B on top", [] {}, {145, 145}, "B@5,5"},
      {"on B only", [] {}, {185, 185}, "B@45,45"},
      {"on no control: the form", [] {}, {250, 220}, "Form@150,120"},
      {"B hidden", [this] { b->Hide(); }, {145, 145}, "A@35,35"},
      {"B disabled", [this] { b->SetEnabled(false); }, {145, 145}, "A@35,35"},
      {"B brought to the back", [this] { b->SendToBack(); }, {145, 145}, "A@35,35"},
      {"A brought to the front", [this] { a->BringToFront(); }, {145, 145}, "A@35,35"},
  };
  for (const Case& k : cases) {
    // Takes back what the earlier cases did to visibility, enabling and stacking, so each case
    // starts with B on top.
    a->Show();
    b->Show();
    b->SetEnabled(true);
    b->BringToFront();
    k.Setup();
    downs.clear();
    desktop.Click(k.Screen.X, k.Screen.Y);
    Pump();
    // Comparing the whole list also proves that a press reaches one control and is not passed on
    // to the form beneath.
    EXPECT_EQ(downs, std::vector<std::string>{k.Expected}) << k.Name;
  }
}

TEST_F(RoutingTest, EnterAndLeaveMessagesFollowTheMouseFromControlToControl) {
  std::vector<std::string> events;
  const TWndMethod original = form->WindowProc();
  // These two messages carry the control concerned in LParam. The same filter sits in the form's
  // and the swatches' procedures, so a message delivered twice would show up as a second entry.
  auto note = [&events](const TMessage& m) {
    if (m.Msg != CM_MOUSEENTER && m.Msg != CM_MOUSELEAVE) return;
    events.push_back(std::string(m.Msg == CM_MOUSEENTER ? "enter " : "leave ") +
                     reinterpret_cast<TComponent*>(m.LParam)->Name());
  };
  form->SetWindowProc([&](TMessage& m) {
    note(m);
    original(m);
  });
  for (TSwatch* s : {a, b}) {
    const TWndMethod own = s->WindowProc();
    // Copies both captures, because own ends with this pass of the loop while the swatch goes on
    // using the procedure.
    s->SetWindowProc([note, own](TMessage& m) {
      note(m);
      own(m);
    });
  }
  struct Step {
    TPoint At;
    std::vector<std::string> Expected;
  };
  // The steps build on each other, as each one starts where the mouse was left. At (145, 145) the
  // mouse is still within A's rectangle, yet A is left because B covers it there.
  const Step steps[] = {
      {{50, 50}, {}},                           // off the form
      {{250, 220}, {"enter Form"}},             // the form's own area
      {{115, 115}, {"leave Form", "enter A"}},  // onto A
      {{120, 120}, {}},                         // still A
      {{145, 145}, {"leave A", "enter B"}},     // B lies over A
      {{600, 600}, {"leave B"}},                // off the window
  };
  for (const Step& step : steps) {
    events.clear();
    desktop.MoveMouse(step.At.X, step.At.Y);
    Pump();
    EXPECT_EQ(events, step.Expected) << step.At.X << "," << step.At.Y;
  }
  // The form belongs to the fixture and outlives this function, whose local variables the hook
  // uses.
  form->SetWindowProc(original);
}

TEST_F(RoutingTest, WmPaintPaintsTheGraphicControlsBottomToTopOverTheFormColour) {
  const headless::Picture shot = desktop.Screenshot(0xFF000000);
  struct Case {
    TPoint At;
    uint32_t Pixel;
  };
  // The edges are exclusive: B ends at 100 + 40 + 50 = 190, so 189 is its last pixel, and the 200
  // x 150 form ends at (299, 249).
  const Case cases[] = {
      {{105, 105}, 0xFFFFFFFF},                            // the form's colour
      {{115, 115}, 0xFFFF0000},                            // A
      {{145, 145}, 0xFF0000FF},                            // B over A
      {{189, 189}, 0xFF0000FF},                            // B's last pixel
      {{190, 190}, 0xFFFFFFFF}, {{299, 249}, 0xFFFFFFFF},  // the form's last pixel
      {{300, 250}, 0xFF000000},                            // the desktop
  };
  for (const Case& k : cases)
    EXPECT_EQ(shot.Pixel(k.At.X, k.At.Y), k.Pixel) << k.At.X << "," << k.At.Y;

  // A change of a control repaints it at the next WM_PAINT.
  b->Fill = clLime;
  // B now covers 220 to 269 across and 140 to 189 down. The old place has to be repainted as well
  // as the new one, or B would still be seen over A at (145, 145).
  b->SetLeft(120);
  Pump();
  const headless::Picture after = desktop.Screenshot(0xFF000000);
  EXPECT_EQ(after.Pixel(145, 145), 0xFFFF0000);  // A again where B was
  EXPECT_EQ(after.Pixel(225, 145), 0xFF00FF00);
}

TEST_F(FormTest, ReplacedFormWindowProcReceivesTheWindowsMessagesUntilItIsGivenBack) {
  std::unique_ptr<TForm> form(MakeForm());
  form->Show();
  Pump();
  const TWndMethod original = form->WindowProc();
  std::vector<UINT> hooked;
  form->SetWindowProc([&](TMessage& m) {
    hooked.push_back(m.Msg);
    // Not calling the original procedure swallows a message; for WM_CLOSE this means the form
    // never starts to close.
    if (m.Msg != WM_CLOSE) original(m);  // the hook keeps the form open
  });
  PostMessageW(form->Handle(), WM_USER + 7, 0, 0);
  PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  Pump();
  form->SetLeft(300);  // WM_WINDOWPOSCHANGED and what it becomes, at once
  EXPECT_EQ(form->Left(), 300);
  // Guards the fixed indexes below. Posted messages are handled in the order of posting, so the
  // private message comes first and WM_CLOSE second.
  ASSERT_GE(hooked.size(), 3u);
  EXPECT_EQ(hooked[0], WM_USER + 7u);
  EXPECT_EQ(hooked[1], static_cast<UINT>(WM_CLOSE));
  EXPECT_NE(std::find(hooked.begin(), hooked.end(), WM_WINDOWPOSCHANGED), hooked.end());
  EXPECT_NE(std::find(hooked.begin(), hooked.end(), WM_MOVE), hooked.end());
  EXPECT_TRUE(form->Visible());

  form->SetWindowProc(original);
  hooked.clear();
  PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(hooked.empty());
  // The same message that the hook swallowed now reaches the form and hides it.
  EXPECT_FALSE(form->Visible());
}

// What a component that turns its form into a layered window relies on.
TEST_F(FormTest, AHookedLayeredFormTakesThePushedPicturesSizeAndIsNotPainted) {
  std::unique_ptr<TForm> form(MakeForm(50, 60, 10, 10));
  const TWndMethod original = form->WindowProc();
  std::vector<UINT> hooked;
  form->SetWindowProc([&](TMessage& m) {
    hooked.push_back(m.Msg);
    if (m.Msg != WM_MOVE) original(m);  // kept from the form
  });
  form->Show();
  const HWND wnd = form->Handle();
  // Keeps the other extended style bits and adds the layered one; this needs the live window, so
  // it follows Show.
  SetWindowLongW(wnd, GWL_EXSTYLE, GetWindowLongW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(30, 20);
  picture.Canvas()->Brush()->SetColor(clBlue);
  picture.Canvas()->FillRect(Rect(0, 0, 30, 20));
  SIZE size{30, 20};
  POINT origin{0, 0};
  BLENDFUNCTION blend;
  // Forgets the messages of the first showing, so the checks below see those that come from the
  // update on.
  hooked.clear();
  // A null destination point leaves the window where it is, so just the size changes: from 10 x 10
  // to the picture's 30 x 20, still at (50, 60).
  ASSERT_TRUE(user32::UpdateLayeredWindow(wnd, nullptr, nullptr, &size, picture.Canvas()->Handle(),
                                          &origin, 0, &blend, ULW_ALPHA));
  EXPECT_EQ(form->BoundsRect(), Bounds(50, 60, 30, 20));
  EXPECT_EQ(form->ClientWidth(), 30);
  EXPECT_NE(std::find(hooked.begin(), hooked.end(), WM_WINDOWPOSCHANGED), hooked.end());
  form->Invalidate();
  Pump();
  EXPECT_EQ(std::find(hooked.begin(), hooked.end(), WM_PAINT), hooked.end());
  const headless::Picture shot = desktop.Screenshot(0xFF000000);
  EXPECT_EQ(shot.Pixel(55, 65), 0xFF0000FFu);
  // The first pixel to the right of the picture, as 50 + 30 = 80, so the desktop shows there.
  EXPECT_EQ(shot.Pixel(80, 65), 0xFF000000u);
  // Moved by its placement: the bounds follow although WM_MOVE was kept.
  form->SetBounds(70, 80, 30, 20);
  EXPECT_EQ(desktop.Window(wnd)->Bounds, Bounds(70, 80, 30, 20));
  EXPECT_EQ(form->ClientOrigin(), Point(70, 80));
  form->SetWindowProc(original);
}

TEST_F(FormTest, CloseDoesWhatTheCloseActionSays) {
  struct Case {
    TCloseAction Action;
    bool Visible, Minimized, Freed;
  };
  const Case cases[] = {
      {caNone, true, false, false},
      {caHide, false, false, false},
      {caMinimize, true, true, false},
      {caFree, false, false, true},
  };
  for (const Case& k : cases) {
    // A plain pointer, because with caFree the form deletes itself; the other cases free it at the
    // end of the loop.
    TForm* form = MakeForm();
    const int forms = Screen->FormCount();
    int destroyed = 0;
    form->OnClose = [&](TObject*, TCloseAction& action) {
      EXPECT_EQ(action, caHide);  // what is offered
      action = k.Action;
    };
    form->OnDestroy = [&](TObject*) { ++destroyed; };
    form->Show();
    Pump();
    // Kept now because with caFree the form cannot be asked for its handle after Pump.
    const HWND wnd = form->Handle();
    form->Close();
    if (k.Freed) {
      // Close does not delete the form at once, so code still running in one of its handlers keeps
      // a living object; the deletion waits for the queue.
      EXPECT_EQ(Screen->FormCount(), forms);  // not before its message
    }
    Pump();
    const std::optional<headless::WindowState> state = desktop.Window(wnd);
    EXPECT_EQ(Screen->FormCount(), k.Freed ? forms - 1 : forms) << int(k.Action);
    EXPECT_EQ(destroyed, k.Freed ? 1 : 0) << int(k.Action);
    if (k.Freed) {
      EXPECT_FALSE(state.has_value());
      // The form is gone, so the checks below must not touch it.
      continue;
    }
    ASSERT_TRUE(state.has_value());
    // A minimized form still counts as visible in its own property, so the window is compared by
    // whether it can be seen: visible and not minimized.
    EXPECT_EQ(state->Visible && !state->Minimized, k.Visible && !k.Minimized) << int(k.Action);
    EXPECT_EQ(form->Visible(), k.Visible) << int(k.Action);
    EXPECT_EQ(form->WindowState() == wsMinimized, k.Minimized) << int(k.Action);
    form->Free();
  }
}

TEST_F(FormTest, WindowStateDrivesTheWindowAndFollowsWhatIsDoneToIt) {
  std::unique_ptr<TForm> form(MakeForm());
  // No window is needed yet: the form remembers the state and starts minimized at Show.
  form->SetWindowState(wsMinimized);  // before the first show: applied then
  int shows = 0;
  form->OnShow = [&](TObject*) { ++shows; };
  form->Show();
  EXPECT_TRUE(IsIconic(form->Handle()));
  struct Case {
    TWindowState State;
    bool Iconic, Zoomed;
  };
  const Case cases[] = {{wsNormal, false, false},
                        {wsMaximized, false, true},
                        {wsMinimized, true, false},
                        {wsNormal, false, false}};
  for (const Case& k : cases) {
    form->SetWindowState(k.State);
    EXPECT_EQ(IsIconic(form->Handle()) != 0, k.Iconic) << int(k.State);
    // The zoomed state is left unchecked while the window is minimized.
    if (!k.Iconic) {
      EXPECT_EQ(IsZoomed(form->Handle()) != 0, k.Zoomed) << int(k.State);
    }
    EXPECT_EQ(desktop.Window(form->Handle())->Minimized, k.Iconic) << int(k.State);
  }
  // Done to the window directly, as a component or the desktop may do.
  ShowWindow(form->Handle(), SW_MINIMIZE);
  EXPECT_EQ(form->WindowState(), wsMinimized);
  ShowWindow(form->Handle(), SW_RESTORE);
  EXPECT_EQ(form->WindowState(), wsNormal);
  // Minimizing, maximizing and restoring do not count as showing the form again.
  EXPECT_EQ(shows, 1);
}

TEST_F(FormTest, CloseQueryCanRefuse) {
  std::unique_ptr<TForm> form(MakeForm());
  bool allow = false;
  int closes = 0;
  // The query comes before OnClose, so a refusal leaves closes at 0 and the form visible. Once
  // allowed, OnClose leaves the offered action alone, and the form hides.
  form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
  form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  form->Show();
  form->Close();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(closes, 0);
  allow = true;
  form->Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(closes, 1);
}

// ShowModal runs its own loop; the desktop's idle handler acts as the user.
class ModalTest : public FormTest {
 protected:
  void TearDown() override {
    desktop.SetIdleHandler(nullptr);
    FormTest::TearDown();
  }
};

TEST_F(ModalTest, ShowModalEndsWhenModalResultIsSetAndDisablesTheOtherForms) {
  std::unique_ptr<TForm> other(MakeForm(500, 500, 50, 50));
  other->Show();
  std::unique_ptr<TForm> dialog(MakeForm(100, 100, 200, 150));
  auto* ok = new TSwatch(dialog.get());
  ok->SetParent(dialog.get());
  ok->SetBounds(10, 10, 50, 20);
  bool otherEnabledDuringModal = true;
  ok->OnClick = [&](TObject*) {
    // Has to be read inside the click, while the loop still runs: the other form is enabled again
    // by the time ShowModal returns.
    otherEnabledDuringModal = IsWindowEnabled(other->Handle()) != 0;
    dialog->SetModalResult(mrOk);
  };
  int idles = 0;
  desktop.SetIdleHandler([&] {
    // Clicks at the first idle only. The button covers 110 to 159 by 110 to 129 on the screen, so
    // (115, 115) hits it.
    if (++idles == 1) desktop.Click(115, 115);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(dialog->Modal());
  EXPECT_FALSE(otherEnabledDuringModal);
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
}

TEST_F(ModalTest, ClosingAModalFormEndsItWithCancelUnlessOnCloseSaysNone) {
  std::unique_ptr<TForm> dialog(MakeForm());
  int closes = 0;
  dialog->OnClose = [&](TObject*, TCloseAction& action) {
    // The first close is refused: the loop goes on.
    if (++closes == 1) action = caNone;
  };
  // Posts a close at every idle, so the refused first one is followed by a second. That one keeps
  // the offered action and ends the loop with mrCancel, which is why closes ends at 2.
  desktop.SetIdleHandler([&] { PostMessageW(dialog->Handle(), WM_CLOSE, 0, 0); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(dialog->Visible());
}

TEST_F(ModalTest, AModalFormClosedWithFreeFreesItselfAfterTheLoop) {
  TForm* dialog = MakeForm();
  int destroyed = 0;
  dialog->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  dialog->OnDestroy = [&](TObject*) { ++destroyed; };
  // Closes the form from within one of its own mouse handlers, the case in which deleting it
  // immediately would pull the object from under the running code.
  dialog->OnDblClick = [&](TObject*) { dialog->Close(); };
  desktop.SetIdleHandler([&] { desktop.DoubleClick(150, 150); });
  const int forms = Screen->FormCount();
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  // Must go before Pump, which would otherwise let the handler double-click again.
  desktop.SetIdleHandler(nullptr);
  Pump();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Screen->FormCount(), forms - 1);
}

// A result set by code the loop runs outside any message (a timer, the
// application's idle handler, an action's update) ends the loop at once: the
// loop is not left waiting for input nobody sends. The desktop here has no
// idle handler, so a loop left waiting is an error instead of a hang.
TEST_F(ModalTest, AModalResultSetByTimersIdleHandlersAndActionUpdatesEndsTheLoopAtOnce) {
  enum Source { kTimer, kIdle, kActionUpdate };
  const Source sources[] = {kTimer, kIdle, kActionUpdate};
  // A lower limit than the one put back at the end, so that a loop left waiting fails sooner.
  desktop.SetStallLimit(2000);
  for (Source source : sources) {
    SCOPED_TRACE(int(source));
    std::unique_ptr<TForm> dialog(MakeForm());
    // Timer and action exist for every source, but the switch arms a single one, so nothing else
    // can end the loop.
    auto* timer = new TTimer(dialog.get());
    auto* actions = new TActionList(dialog.get());
    auto* action = new TAction(dialog.get());
    action->SetActionList(actions);
    int idles = 0;
    switch (source) {
      case kTimer:
        timer->SetInterval(50);
        timer->SetOnTimer([&](TObject*) { dialog->SetModalResult(mrRetry); });
        // The timer's due time comes when the loop waits for it.
        desktop.SetIdleAdvance(true);
        break;
      case kIdle:
        Application->OnIdle = [&](TObject*, bool& done) {
          ++idles;
          dialog->SetModalResult(mrRetry);
          // Says that there is no more idle work, after which the loop would wait for input. The
          // result therefore has to be noticed before that wait, and the handler runs exactly
          // once.
          done = true;
        };
        break;
      case kActionUpdate:
        action->OnUpdate = [&](TObject*) { dialog->SetModalResult(mrRetry); };
        break;
    }
    TModalResult result = mrNone;
    // A stalled loop throws. Catching it here records a failure and still lets the clean-up below
    // run before the next source.
    try {
      result = dialog->ShowModal();
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message();
    }
    // Application outlives this pass, while the handler refers to this pass's dialog and counter.
    Application->OnIdle = nullptr;
    desktop.SetIdleAdvance(false);
    EXPECT_EQ(result, mrRetry);
    EXPECT_FALSE(dialog->Visible());
    if (source == kIdle) {
      EXPECT_EQ(idles, 1);
    }
  }
  desktop.SetStallLimit(30000);
}

TEST_F(FormTest, ShowingAVisibleFormModallyIsRefused) {
  std::unique_ptr<TForm> form(MakeForm());
  form->Show();
  try {
    form->ShowModal();
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Cannot make a visible window modal");
  }
}

TEST_F(FormTest, PositionIsAppliedWhenTheFormIsFirstShown) {
  // A primary monitor with a 40 high strip outside its work area, and a taller one to its right;
  // together they span 3840 x 1200.
  desktop.SetScreens({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true},
                      {Rect(1920, 0, 3840, 1200), Rect(1920, 0, 3840, 1200), false}});
  std::unique_ptr<TForm> owner(MakeForm(100, 100, 400, 300));
  struct Case {
    TPosition Position;
    TRect Expected;
  };
  // Screen centre: (1920 - 301) / 2 = 809 and (1080 - 200) / 2 = 440, so the full height counts
  // and not the work area. Desktop centre: (3840 - 301) / 2 = 1769 and (1200 - 200) / 2 = 500.
  // Owner centre: 100 + (400 - 301) / 2 = 149 and 100 + (300 - 200) / 2 = 150.
  const Case cases[] = {
      {poDesigned, Bounds(7, 9, 301, 200)},
      {poScreenCenter, Bounds(809, 440, 301, 200)},    // odd differences truncate
      {poDesktopCenter, Bounds(1769, 500, 301, 200)},  // both monitors
      {poOwnerFormCenter, Bounds(149, 150, 301, 200)},
  };
  for (const Case& k : cases) {
    std::unique_ptr<TForm> form(new TForm(owner.get()));
    form->SetBorderStyle(bsNone);
    form->SetBounds(7, 9, 301, 200);
    form->SetPosition(k.Position);
    // Setting the position moves nothing before the form is shown.
    EXPECT_EQ(form->Left(), 7);
    form->Show();
    EXPECT_EQ(form->BoundsRect(), k.Expected) << int(k.Position);
    const std::optional<headless::WindowState> state = desktop.Window(form->Handle());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->Bounds, k.Expected) << int(k.Position);
    // Shown again after a move: the form stays where it was put.
    form->Hide();
    form->SetLeft(20);
    form->Show();
    EXPECT_EQ(form->Left(), 20) << int(k.Position);
  }
}

TEST_F(FormTest, DefaultPositionsStepDownTheWorkAreaFromItsCorner) {
  desktop.SetScreens({{Rect(0, 0, 1920, 1080), Rect(0, 40, 1920, 1080), true}});
  std::vector<TPoint> places;
  std::vector<std::unique_ptr<TForm>> forms;
  // The kinds are mixed to show that both take their places from one sequence.
  for (TPosition position : {poDefault, poDefaultPosOnly, poDefault}) {
    forms.emplace_back(new TForm(nullptr));
    forms.back()->SetBorderStyle(bsNone);
    forms.back()->SetBounds(500, 500, 100, 80);
    forms.back()->SetPosition(position);
    forms.back()->Show();
    places.push_back({forms.back()->Left(), forms.back()->Top()});
    EXPECT_EQ(forms.back()->Width(), 100) << "the designed size stays";
  }
  for (size_t i = 0; i < places.size(); ++i) {
    // The work area begins at x = 0, so Left itself is the distance from its corner; Top has to
    // lose the 40 first.
    const int32_t offset = places[i].X;
    EXPECT_EQ(places[i].Y - 40, offset) << "on the diagonal from the work area's corner";
    EXPECT_EQ(offset % 26, 0) << "in steps of a caption and a frame";
    if (i > 0) {
      const int32_t step = places[i].X - places[i - 1].X;
      // Either the next step or the return to the corner: after offset 7 * 26 = 182 comes 0. The
      // first offset is not assumed, so the test holds wherever the sequence stands when it
      // starts.
      EXPECT_TRUE(step == 26 || step == -7 * 26) << step;
    }
  }
}

TEST_F(FormTest, InTheDesignerHiddenGraphicControlsAreStillPainted) {
  std::unique_ptr<TForm> form(MakeForm(100, 100, 200, 150));
  auto* hidden = new TSwatch(form.get());
  hidden->SetParent(form.get());
  hidden->SetBounds(10, 10, 20, 20);
  hidden->Hide();
  form->Show();
  Pump();
  EXPECT_EQ(desktop.Screenshot(0xFF000000).Pixel(115, 115), 0xFFFFFFFFu);
  // The swatch stays hidden; design mode alone makes the next paint include it, in the fill colour
  // it was created with.
  form->SetDesigning(true);
  form->Invalidate();
  Pump();
  EXPECT_EQ(desktop.Screenshot(0xFF000000).Pixel(115, 115), 0xFFFF0000u);
}

TEST_F(FormTest, BoundsFollowTheWindowWhenTheDesktopMovesIt) {
  std::unique_ptr<TForm> form(MakeForm(10, 20, 100, 80));
  form->Show();
  // The form's own setters are not involved, so its bounds can come only from what the window
  // reports. With the origin at (-30, 40), the client point (5, 5) is (-25, 45) on the screen, and
  // the screen's (0, 0) is (30, -40) in the form.
  desktop.MoveWindowTo(form->Handle(), Bounds(-30, 40, 120, 90));
  EXPECT_EQ(form->BoundsRect(), Bounds(-30, 40, 120, 90));
  EXPECT_EQ(form->ClientWidth(), 120);
  EXPECT_EQ(form->ClientToScreen(Point(5, 5)), Point(-25, 45));
  EXPECT_EQ(form->ScreenToClient(Point(0, 0)), Point(30, -40));
}

TEST_F(FormTest, BorderStyleNoneTakesTheCaptionBitsOffTheLiveWindow) {
  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetBounds(0, 0, 50, 50);
  form->Show();
  EXPECT_NE(GetWindowLongW(form->Handle(), GWL_STYLE) & static_cast<LONG>(WS_CAPTION), 0);
  const HWND wnd = form->Handle();
  form->SetBorderStyle(bsNone);
  EXPECT_EQ(form->Handle(), wnd);  // the same window: a hook on it stays
  // Unsigned, because WS_POPUP is the highest bit and would make a LONG negative.
  const auto style = static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE));
  EXPECT_EQ(style & WS_CAPTION, 0u);
  EXPECT_NE(style & WS_POPUP, 0u);
  EXPECT_NE(style & WS_VISIBLE, 0u);
}

TEST_F(FormTest, WindowedChildControlsGetAWindowOfTheirOwnInsideTheForm) {
  std::unique_ptr<TForm> form(MakeForm(100, 100, 200, 150));
  auto* child = new TWinControl(form.get());
  child->SetBounds(20, 30, 40, 50);
  child->SetParent(form.get());
  // The parent has no window yet, so the child cannot have one either; Show makes both.
  EXPECT_FALSE(child->HandleAllocated());  // made with its parent's
  form->Show();
  ASSERT_TRUE(child->HandleAllocated());
  EXPECT_EQ(GetParent(child->Handle()), form->Handle());
  EXPECT_TRUE(IsWindowVisible(child->Handle()));
  RECT r;
  GetWindowRect(child->Handle(), &r);
  // GetWindowRect answers in screen coordinates: the form's (100, 100) plus the child's (20, 30).
  EXPECT_EQ(r, Bounds(120, 130, 40, 50));
  child->SetBounds(25, 35, 40, 50);
  GetWindowRect(child->Handle(), &r);
  EXPECT_EQ(r, Bounds(125, 135, 40, 50));
  EXPECT_EQ(child->ClientOrigin(), Point(125, 135));
  // The peer can be made again from the control's state.
  const HWND first = child->Handle();
  // Replaces the window and keeps the control: the old handle dies, so a handle stored earlier
  // must be fetched again, while the bounds are carried over.
  child->RecreateWnd();
  EXPECT_NE(child->Handle(), first);
  EXPECT_FALSE(IsWindow(first));
  GetWindowRect(child->Handle(), &r);
  EXPECT_EQ(r, Bounds(125, 135, 40, 50));
  child->Hide();
  EXPECT_FALSE(IsWindowVisible(child->Handle()));
}

}  // namespace
}  // namespace vitrel::testing
