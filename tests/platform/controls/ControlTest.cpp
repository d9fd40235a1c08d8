/*
 * Checks how a control turns state changes into messages and messages into events. Most tests
 * either hook WindowProc to see what arrives, or call Perform to deliver a message directly
 * without the desktop. The capture test instead sends simulated mouse input through the desktop
 * and the form. Together they fix which changes send a message, when a click counts, how the
 * parent's font is inherited and what must be undone when a control is freed.
 */
#include <functional>
#include <string>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel::testing {
namespace {

class ControlTest : public ControlsTest {
 protected:
  struct Posted {
    UINT Msg;
    WINDOWPOS Pos;
  };
  // Filled by the hook in order of arrival. The table tests clear it before each step, so that a
  // step is judged by its own messages alone.
  std::vector<Posted> seen;

  // Hooks the control's WindowProc, recording WM_WINDOWPOSCHANGED with its
  // record and every other message number, then passing each on.
  void Hook(TControl* c) {
    // The lambda keeps its own copy of the previous procedure, so the chain still works after Hook
    // returns. Hooking the same control twice would record each message twice.
    TWndMethod old = c->WindowProc();
    c->SetWindowProc([this, old](TMessage& m) {
      Posted p{m.Msg, {}};
      // LParam only points to the sender's record, so the contents are copied while the message is
      // being handled.
      if (m.Msg == WM_WINDOWPOSCHANGED) p.Pos = *reinterpret_cast<const WINDOWPOS*>(m.LParam);
      seen.push_back(p);
      old(m);
    });
  }
  std::vector<UINT> Numbers() const {
    std::vector<UINT> out;
    for (const Posted& p : seen) out.push_back(p.Msg);
    return out;
  }
};

TEST_F(ControlTest, SetBoundsSendsWindowPosChangedWithTheNewBoundsOnlyWhenTheyChange) {
  TSwatch c(nullptr);
  c.SetBounds(1, 2, 3, 4);
  Hook(&c);
  struct Case {
    std::function<void()> Change;
    bool Sends;
    TRect Expected;
  };
  // Each case starts from the bounds the previous one left. Rect takes corners while Bounds takes
  // a size: Rect(-5, -5, 2, 3) is 2 + 5 = 7 wide and 3 + 5 = 8 high, which equals the current
  // bounds and so sends nothing.
  const Case cases[] = {
      {[&] { c.SetBounds(1, 2, 3, 4); }, false, Bounds(1, 2, 3, 4)},
      {[&] { c.SetBounds(10, 20, 30, 40); }, true, Bounds(10, 20, 30, 40)},
      {[&] { c.SetLeft(-5); }, true, Bounds(-5, 20, 30, 40)},
      {[&] { c.SetTop(-5); }, true, Bounds(-5, -5, 30, 40)},
      {[&] { c.SetWidth(7); }, true, Bounds(-5, -5, 7, 40)},
      {[&] { c.SetHeight(8); }, true, Bounds(-5, -5, 7, 8)},
      {[&] { c.SetBoundsRect(Rect(-5, -5, 2, 3)); }, false, Bounds(-5, -5, 7, 8)},
      {[&] { c.SetBoundsRect(Rect(0, 0, 5, 6)); }, true, Rect(0, 0, 5, 6)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    seen.clear();
    cases[i].Change();
    EXPECT_EQ(c.BoundsRect(), cases[i].Expected) << "case " << i;
    if (!cases[i].Sends) {
      EXPECT_TRUE(seen.empty()) << "case " << i;
      continue;
    }
    // Must be an ASSERT, because seen[0] is read next and does not exist if nothing was sent.
    ASSERT_EQ(Numbers(), std::vector<UINT>{WM_WINDOWPOSCHANGED}) << "case " << i;
    const WINDOWPOS& p = seen[0].Pos;
    EXPECT_EQ(Bounds(p.x, p.y, p.cx, p.cy), cases[i].Expected) << "case " << i;
  }
}

TEST_F(ControlTest, PropertyChangesSendTheirControlMessagesOnceAndEqualValuesNothing) {
  TSwatch c(nullptr);
  Hook(&c);
  TFont bigger;
  bigger.SetHeight(-30);
  struct Case {
    const char* Name;
    std::function<void()> Change;
    std::vector<UINT> Expected;
  };
  // The order matters here as well: a repeated value is silent only because the row before it set
  // that value. Caption and Text share one string, so setting the same text through the other name
  // sends nothing.
  const Case cases[] = {
      {"Visible off", [&] { c.SetVisible(false); }, {CM_VISIBLECHANGED}},
      {"Visible off again", [&] { c.SetVisible(false); }, {}},
      {"Visible on", [&] { c.Show(); }, {CM_VISIBLECHANGED}},
      {"Enabled off", [&] { c.SetEnabled(false); }, {CM_ENABLEDCHANGED}},
      {"Enabled off again", [&] { c.SetEnabled(false); }, {}},
      {"Caption", [&] { c.SetCaption("Hello"); }, {CM_TEXTCHANGED}},
      {"same Caption as Text", [&] { c.SetText("Hello"); }, {}},
      {"Font height", [&] { c.Font()->SetHeight(-20); }, {CM_FONTCHANGED}},
      {"Font assigned", [&] { c.SetFont(&bigger); }, {CM_FONTCHANGED}},
      {"Colour", [&] { c.SetColor(clBlue); }, {CM_COLORCHANGED}},
      {"same Colour", [&] { c.SetColor(clBlue); }, {}},
  };
  for (const Case& k : cases) {
    seen.clear();
    k.Change();
    EXPECT_EQ(Numbers(), k.Expected) << k.Name;
  }
  // Changing the control's own font also switched ParentFont off, though none of the steps set it
  // directly.
  EXPECT_EQ(c.Font()->Height(), -30);
  EXPECT_FALSE(c.ParentFont());
}

TEST_F(ControlTest, ParentFontFollowsTheParentUntilTheControlsOwnFontChanges) {
  std::unique_ptr<TForm> form(MakeForm());
  auto* child = new TSwatch(form.get());
  child->SetParent(form.get());
  ASSERT_TRUE(child->ParentFont());
  // A change that comes down from the parent updates the child's font but must not count as the
  // child's own change, or inheritance would end after the first update.
  form->Font()->SetName("DejaVu Serif");
  EXPECT_EQ(child->Font()->Name(), "DejaVu Serif");
  EXPECT_TRUE(child->ParentFont());
  child->Font()->SetHeight(-40);
  EXPECT_FALSE(child->ParentFont());
  form->Font()->SetName("DejaVu Sans");
  EXPECT_EQ(child->Font()->Name(), "DejaVu Serif");
  // Turning inheritance back on takes over the parent's current font at once, replacing both the
  // old name and the child's own height of -40.
  child->SetParentFont(true);
  EXPECT_EQ(child->Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(child->Font()->Height(), form->Font()->Height());
}

// The list checked at the end is the switch's own record, not the fixture's. Its two CM_HITTEST
// entries come from Perform and from HitTest, which also goes through the window procedure; its
// two presses are those sent after the hook was removed.
TEST_F(ControlTest, ReplacedWindowProcSeesEveryMessageAndRestoringItUnhooks) {
  TSwatch c(nullptr);
  int downs = 0;
  c.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++downs; };
  const TWndMethod original = c.WindowProc();
  std::vector<UINT> hooked;
  // The hook keeps mouse presses from the control and passes the rest on.
  c.SetWindowProc([&](TMessage& m) {
    hooked.push_back(m.Msg);
    if (m.Msg != WM_LBUTTONDOWN) original(m);
  });
  c.Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
  c.Perform(CM_HITTEST, 0, 0);
  EXPECT_EQ(hooked, (std::vector<UINT>{WM_LBUTTONDOWN, CM_HITTEST}));
  EXPECT_EQ(downs, 0);
  EXPECT_TRUE(c.HitTest(0, 0));  // passed on: the control answered

  c.SetWindowProc(original);
  hooked.clear();
  c.Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
  EXPECT_TRUE(hooked.empty());
  EXPECT_EQ(downs, 1);

  c.SetWindowProc(nullptr);  // an empty method means WndProc again
  c.Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(downs, 2);
  // The swallowed press never reached WndProc.
  EXPECT_EQ(c.Numbers(),
            (std::vector<UINT>{CM_HITTEST, CM_HITTEST, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(ControlTest, ClicksNeedPressAndReleaseInsideAndDoubleClicksComeFromTheirMessage) {
  struct Msg {
    UINT Number;
    int32_t X, Y;
  };
  struct Case {
    const char* Name;
    bool ClickEvents;
    std::vector<Msg> Messages;
    int Clicks, DblClicks;
  };
  // The control covers 0 to 10 in both directions, so x = 20 and x = -1 are releases outside it.
  // In the double click row the second release adds no click, because the second press arrived as
  // WM_LBUTTONDBLCLK: one click and one double click in total.
  const Case cases[] = {
      {"click", true, {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 6, 7}}, 1, 0},
      {"released outside", true, {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 20, 5}}, 0, 0},
      {"released left of it", true, {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, -1, 5}}, 0, 0},
      {"release alone", true, {{WM_LBUTTONUP, 5, 5}}, 0, 0},
      {"double click",
       true,
       {{WM_LBUTTONDOWN, 5, 5},
        {WM_LBUTTONUP, 5, 5},
        {WM_LBUTTONDBLCLK, 5, 5},
        {WM_LBUTTONUP, 5, 5}},
       1,
       1},
      {"right button", true, {{WM_RBUTTONDOWN, 5, 5}, {WM_RBUTTONUP, 5, 5}}, 0, 0},
      {"no click events",
       false,
       {{WM_LBUTTONDOWN, 5, 5}, {WM_LBUTTONUP, 5, 5}, {WM_LBUTTONDBLCLK, 5, 5}},
       0,
       0},
  };
  for (const Case& k : cases) {
    // A new control for each row, so that a press left without a release cannot affect the next
    // one.
    TSwatch c(nullptr);
    c.SetBounds(0, 0, 10, 10);
    if (!k.ClickEvents) c.SetControlStyle(c.ControlStyle() - TControlStyle{csClickEvents});
    int clicks = 0, dbl = 0;
    std::vector<std::string> order;
    c.OnClick = [&](TObject* s) {
      EXPECT_EQ(s, &c);
      ++clicks;
      order.push_back("click");
    };
    c.OnDblClick = [&](TObject*) {
      ++dbl;
      order.push_back("dbl");
    };
    c.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
      order.push_back("up");
    };
    // The key flags are the same for every message, so the outcome depends on the message number
    // and the position.
    for (const Msg& m : k.Messages) c.Perform(m.Number, MK_LBUTTON, MAKELPARAM(m.X, m.Y));
    EXPECT_EQ(clicks, k.Clicks) << k.Name;
    EXPECT_EQ(dbl, k.DblClicks) << k.Name;
    // OnClick fires before OnMouseUp, as the classic control does.
    if (k.Clicks == 1 && k.DblClicks == 0) {
      EXPECT_EQ(order, (std::vector<std::string>{"click", "up"})) << k.Name;
    }
  }
}

TEST_F(ControlTest, MouseEventsCarrySignedPositionsButtonsAndShiftState) {
  TSwatch c(nullptr);
  c.SetBounds(0, 0, 10, 10);
  struct Seen {
    TMouseButton Button;
    TShiftState Shift;
    int32_t X, Y;
  };
  std::vector<Seen> downs;
  c.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
    downs.push_back({b, s, x, y});
  };
  // MAKELPARAM packs each coordinate into 16 bits, so -3 travels as 0xFFFD and must be
  // sign-extended when read; otherwise it would arrive as 65533.
  c.Perform(WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(-3, 4));
  // A double click message also raises OnMouseDown, with ssDouble added to the shift state.
  c.Perform(WM_MBUTTONDBLCLK, MK_MBUTTON | MK_CONTROL, MAKELPARAM(2, -7));
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].Button, mbRight);
  EXPECT_EQ(downs[0].Shift, (TShiftState{ssRight, ssShift}));
  EXPECT_EQ(downs[0].X, -3);
  EXPECT_EQ(downs[0].Y, 4);
  EXPECT_EQ(downs[1].Button, mbMiddle);
  EXPECT_EQ(downs[1].Shift, (TShiftState{ssMiddle, ssCtrl, ssDouble}));
  EXPECT_EQ(downs[1].Y, -7);
}

TEST_F(ControlTest, CaptureMouseKeepsTheDragOnTheControlOutsideItsParent) {
  // The same drag runs with and without csCaptureMouse, so the difference in delivery comes from
  // that style alone.
  for (bool capture : {true, false}) {
    std::unique_ptr<TForm> form(MakeForm(100, 100, 200, 150));
    auto* c = new TSwatch(form.get());
    c->SetParent(form.get());
    c->SetBounds(10, 10, 50, 50);
    if (!capture) c->SetControlStyle(c->ControlStyle() - TControlStyle{csCaptureMouse});
    int clicks = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    Pump();
    desktop.Press(120, 120);
    Pump();
    EXPECT_EQ(c->MouseCapture(), capture);
    // Drops the messages up to and including the press, leaving only those of the drag to be
    // examined.
    c->Log.clear();
    desktop.MoveMouse(400, 300);
    desktop.Release(400, 300);
    Pump();
    if (capture) {
      // Both reach the control, in its own coordinates, and end the capture.
      std::vector<TMessage> mouse;
      for (const TMessage& m : c->Log)
        if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) mouse.push_back(m);
      ASSERT_EQ(mouse.size(), 2u);
      EXPECT_EQ(mouse[0].Msg, static_cast<UINT>(WM_MOUSEMOVE));
      EXPECT_EQ(mouse[1].Msg, static_cast<UINT>(WM_LBUTTONUP));
      // The control's origin on the desktop is the form's 100, 100 plus its own 10, 10, so 400,
      // 300 becomes 400 - 110 = 290 and 300 - 110 = 190.
      EXPECT_EQ(PointFromLParam(mouse[0].LParam), Point(290, 190));
      EXPECT_FALSE(c->MouseCapture());
      EXPECT_EQ(GetCaptureControl(), nullptr);
    } else {
      // The form ends at 300, 250, so without capture neither the move nor the release at 400, 300
      // may reach the control.
      for (const TMessage& m : c->Log)
        EXPECT_FALSE(m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST);
    }
    EXPECT_EQ(clicks, 0);  // released outside
  }
}

TEST_F(ControlTest, FreeingAControlTakesItOutOfItsParentAndEndsItsCapture) {
  std::unique_ptr<TForm> form(MakeForm());
  auto* c = new TSwatch(form.get());
  c->SetParent(form.get());
  c->SetBounds(0, 0, 20, 20);
  form->Show();
  c->SetMouseCapture(true);
  ASSERT_EQ(GetCaptureControl(), c);
  // Deleted directly although the form owns it. The control must leave the form's component list,
  // or the form would delete it a second time, and must give up the capture, or later mouse input
  // would go to a freed object.
  delete c;
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(form->ComponentCount(), 0);
}

}  // namespace
}  // namespace vitrel::testing
