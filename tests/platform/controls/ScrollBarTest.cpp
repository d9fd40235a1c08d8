// The scroll bar every painted control shares: arrow buttons step a line, the
// trough pages towards the press, the thumb follows a drag (inside and
// outside the control, as the mouse is captured) until the button is
// released; and it looks the same everywhere.
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListColumns.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel::testing {
namespace {

uint32_t Argb(TColor Color) {
  const auto rgb = static_cast<uint32_t>(ColorToRGB(Color));
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Each kind at (10, 10) of a form at (100, 100), 150 x 120 with a 2-pixel
// border, with more to show than fits: its vertical bar lies at x 132..148.
struct BarCase {
  const char* Kind;
  std::function<TWinControl*(TForm*)> Make;
  std::function<int(TWinControl*)> Position;
  int32_t BarTop, BarBottom;  // in the control
  int Line;                   // units an arrow steps
  std::function<int(TWinControl*)> Page;
  int Range;
};

int MemoPage(TWinControl* c) {
  TBitmap measure;
  measure.Canvas()->SetFont(c->Font());
  return (120 - 4 - 2) / measure.Canvas()->TextHeight("Wg");
}

const BarCase kBars[] = {
    {"list box",
     [](TForm* f) -> TWinControl* {
       auto* box = new TListBox(f);
       for (int i = 0; i < 30; ++i) box->Items()->Add("line " + std::to_string(i));
       return box;
     },
     [](TWinControl* c) { return static_cast<TListBox*>(c)->TopIndex(); }, 2, 118, 1,
     [](TWinControl*) { return (120 - 4) / 13; }, 30},
    {"list view",
     [](TForm* f) -> TWinControl* {
       auto* view = new TListView(f);
       view->SetViewStyle(vsReport);
       view->Columns()->Add()->SetCaption("Name");
       for (int i = 0; i < 30; ++i) view->Items()->Add()->SetCaption("row " + std::to_string(i));
       return view;
     },
     [](TWinControl* c) { return static_cast<TListView*>(c)->TopIndex(); }, 2 + 19, 118, 1,
     [](TWinControl*) { return (120 - 4 - 19) / 17; }, 30},
    {"tree view",
     [](TForm* f) -> TWinControl* {
       auto* tree = new TTreeView(f);
       for (int i = 0; i < 30; ++i) tree->Items()->Add(nullptr, "node " + std::to_string(i));
       return tree;
     },
     [](TWinControl* c) { return static_cast<TTreeView*>(c)->TopIndex(); }, 2, 118, 1,
     [](TWinControl*) { return (120 - 4) / 17; }, 30},
    {"memo",
     [](TForm* f) -> TWinControl* {
       auto* memo = new TMemo(f);
       memo->SetScrollBars(ssVertical);
       for (int i = 0; i < 30; ++i) memo->Lines()->Add("line " + std::to_string(i));
       return memo;
     },
     [](TWinControl* c) { return static_cast<TMemo*>(c)->TopLine(); }, 2, 118, 1, MemoPage, 30},
    {"scroll box",
     [](TForm* f) -> TWinControl* {
       auto* box = new TScrollBox(f);
       auto* child = new TPanel(f);
       child->SetBounds(0, 0, 50, 400);
       child->SetParent(box);
       return box;
     },
     [](TWinControl* c) { return static_cast<TScrollBox*>(c)->VertScrollBar()->Position(); }, 2,
     118, 8, [](TWinControl*) { return 120 - 4; }, 400},
};

class ScrollBarTest : public ControlsTest {
 protected:
  std::unique_ptr<TForm> form{MakeForm(100, 100, 300, 200)};
  TWinControl* control = nullptr;

  void SetUp() override {
    ControlsTest::SetUp();
    form->Show();
  }
  TWinControl* Make(const BarCase& c) {
    delete control;
    control = c.Make(form.get());
    control->SetBounds(10, 10, 150, 120);
    control->SetParent(form.get());
    Pump();
    return control;
  }
  // Screen points of a spot of the control's bar (x in the bar's middle).
  static int32_t X() { return 110 + 140; }
  static int32_t Y(int32_t y) { return 110 + y; }
  void ClickAt(int32_t y) {
    desktop.Click(X(), Y(y));
    Pump();
  }
  uint32_t At(int32_t x, int32_t y) {
    Pump();
    return desktop.Screenshot(0xFF000000, Bounds(110 + x, 110 + y, 1, 1)).Pixel(0, 0);
  }
};

TEST_F(ScrollBarTest, ArrowsStepTheTroughPagesAndTheThumbFollowsADragOnEveryKind) {
  for (const BarCase& c : kBars) {
    SCOPED_TRACE(c.Kind);
    TWinControl* ctl = Make(c);
    const int page = c.Page(ctl);
    const int last = c.Range - page;
    ASSERT_GT(page, 0);
    ASSERT_GT(last, 2 * page);
    EXPECT_EQ(c.Position(ctl), 0);
    ClickAt(c.BarBottom - 8);  // the down arrow
    EXPECT_EQ(c.Position(ctl), c.Line);
    ClickAt(c.BarTop + 8);  // the up arrow
    EXPECT_EQ(c.Position(ctl), 0);
    ClickAt(c.BarTop + 8);  // at the start already
    EXPECT_EQ(c.Position(ctl), 0);
    ClickAt(c.BarBottom - 16 - 2);  // the trough below the thumb
    EXPECT_EQ(c.Position(ctl), page);
    ClickAt(c.BarBottom - 16 - 2);
    EXPECT_EQ(c.Position(ctl), 2 * page);
    ClickAt(c.BarTop + 16 + 1);  // the trough above the thumb
    EXPECT_EQ(c.Position(ctl), page);
    ClickAt(c.BarTop + 16 + 1);
    EXPECT_EQ(c.Position(ctl), 0);

    // The thumb, grabbed at its top, follows the mouse: past the end it
    // stays at the end, past the start at the start, and stops with the
    // release.
    desktop.Press(X(), Y(c.BarTop + 16 + 2));
    Pump();
    EXPECT_EQ(c.Position(ctl), 0) << "a press on the thumb does not move it";
    desktop.MoveMouse(X() + 30, Y(c.BarBottom + 60));  // outside the control
    Pump();
    EXPECT_EQ(c.Position(ctl), last);
    desktop.MoveMouse(X(), Y(c.BarTop - 60));
    Pump();
    EXPECT_EQ(c.Position(ctl), 0);
    desktop.MoveMouse(X(), Y((c.BarTop + c.BarBottom) / 2));
    Pump();
    const int middle = c.Position(ctl);
    EXPECT_GT(middle, last / 4);
    EXPECT_LT(middle, last * 3 / 4);
    desktop.Release(X(), Y((c.BarTop + c.BarBottom) / 2));
    Pump();
    desktop.MoveMouse(X(), Y(c.BarBottom - 2));
    Pump();
    EXPECT_EQ(c.Position(ctl), middle) << "no drag after the release";
    // A press in the trough is no drag either.
    ClickAt(c.BarBottom - 16 - 1);
    const int paged = c.Position(ctl);
    desktop.Press(X(), Y(c.BarBottom - 16 - 1));
    desktop.MoveMouse(X(), Y(c.BarTop - 60));
    desktop.Release(X(), Y(c.BarTop - 60));
    Pump();
    EXPECT_EQ(c.Position(ctl), std::min(last, paged + page));
  }
}

TEST_F(ScrollBarTest, TheBarHasArrowButtonsAtBothEndsOfItsTrough) {
  for (const BarCase& c : kBars) {
    SCOPED_TRACE(c.Kind);
    Make(c);
    const int32_t cx = 132 + 8;
    for (int32_t top : {c.BarTop, c.BarBottom - 16}) {
      EXPECT_EQ(At(133 + 2, top + 2), Argb(clBtnFace)) << "button face at " << top;
      EXPECT_EQ(At(cx, top + 8), Argb(clBtnText)) << "arrow at " << top;
    }
    EXPECT_EQ(At(133 + 2, c.BarBottom - 16 - 2), Argb(clScrollBar)) << "trough";
  }
}

}  // namespace
}  // namespace vitrel::testing
