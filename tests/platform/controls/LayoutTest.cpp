/*
 * Checks the bounds that controls and forms end up with when something around them changes. The
 * first group puts children on a shown 400 x 300 form, changes the form or the children, and
 * compares their rectangles with values worked out by hand for anchors, alignment and size limits;
 * it also covers inherited colour. The second makes its own forms and checks how the outer size,
 * the client area and the desktop window relate for each border style. Changes made in code are
 * compared at once, while a move made through the desktop reaches the form only after Pump.
 */
#include <string>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/SizeConstraints.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"

namespace vitrel::testing {
namespace {

// A windowed control that adds nothing of its own, so what the tests see is the layout of
// TWinControl itself.
class TBox : public TWinControl {
  VITREL_CLASS(TBox, TWinControl)
  explicit TBox(TComponent* AOwner) : TWinControl(AOwner) {}
};

class LayoutTest : public ControlsTest {
 protected:
  std::unique_ptr<TForm> form{MakeForm(100, 100, 400, 300)};

  template <class T>
  T* Add(TWinControl* parent, const TRect& bounds) {
    // The bounds come last, when the parent is known, so the rectangle is in that parent's client
    // coordinates.
    auto* c = new T(form.get());
    c->SetParent(parent);
    c->SetBoundsRect(bounds);
    return c;
  }
  void SetUp() override {
    ControlsTest::SetUp();
    form->Show();
    Pump();
  }
};

TEST_F(LayoutTest, AnchoredControlsKeepTheirDistancesWhenTheParentResizes) {
  struct Case {
    const char* Name;
    TAnchors Anchors;
    TRect Expected;  // after the form grows from 400 x 300 to 500 x 360
  };
  // Every control starts at (40, 30, 100 x 50): 260 from the right, 220 from the bottom.
  const Case cases[] = {
      {"left, top (default)", {akLeft, akTop}, Bounds(40, 30, 100, 50)},
      {"right, bottom", {akRight, akBottom}, Bounds(140, 90, 100, 50)},
      {"left and right stretch", {akLeft, akRight, akTop}, Bounds(40, 30, 200, 50)},
      {"all four sides", {akLeft, akTop, akRight, akBottom}, Bounds(40, 30, 200, 110)},
      {"top only: the centre keeps its place in proportion",
       {akTop},
       Bounds(63, 30, 100, 50)},              // centre 90 of 400 -> 112.5 of 500
      {"none", {}, Bounds(63, 41, 100, 50)},  // centre 55 of 300 -> 66 of 360
  };
  for (const Case& k : cases) {
    // The starting size must be back before the controls are added, since the expected distances
    // are measured from 400 x 300.
    form->SetBounds(100, 100, 400, 300);
    auto* graphic = Add<TSwatch>(form.get(), Bounds(40, 30, 100, 50));
    auto* windowed = Add<TBox>(form.get(), Bounds(40, 30, 100, 50));
    graphic->SetAnchors(k.Anchors);
    windowed->SetAnchors(k.Anchors);
    // An anchored side keeps its distance: right and bottom give left 500 - 260 - 100 = 140 and
    // top 360 - 220 - 50 = 90, and all four sides give a width of 500 - 40 - 260 = 200. With
    // neither side anchored the centre scales: 90 * 500 / 400 = 112.5, less half the width is
    // 62.5, rounded to 63.
    form->SetBounds(100, 100, 500, 360);
    EXPECT_EQ(graphic->BoundsRect(), k.Expected) << k.Name << " (graphic)";
    EXPECT_EQ(windowed->BoundsRect(), k.Expected) << k.Name << " (windowed)";
    // The user sizing the window back gives the start again, exactly.
    desktop.MoveWindowTo(form->Handle(), Bounds(100, 100, 400, 300));
    Pump();
    // The rounding on the way out must not leave the control a pixel off on the way back.
    EXPECT_EQ(graphic->BoundsRect(), Bounds(40, 30, 100, 50)) << k.Name << " back";
    EXPECT_EQ(windowed->BoundsRect(), Bounds(40, 30, 100, 50)) << k.Name << " back";
    // Both go before the next pass, so each case lays out only its own pair.
    delete graphic;
    delete windowed;
  }
}

TEST_F(LayoutTest, AlignedControlsShareTheClientAreaInTheClassicOrder) {
  // Made in an order unlike the layout order; the widths and heights they
  // have are what the aligned side keeps.
  auto* client = Add<TBox>(form.get(), Bounds(0, 0, 10, 10));
  auto* right = Add<TBox>(form.get(), Bounds(0, 0, 30, 10));
  auto* left = Add<TSwatch>(form.get(), Bounds(0, 0, 20, 10));
  auto* bottom = Add<TBox>(form.get(), Bounds(0, 0, 10, 40));
  auto* top2 = Add<TBox>(form.get(), Bounds(0, 100, 10, 25));  // below top1
  auto* top1 = Add<TSwatch>(form.get(), Bounds(0, 0, 10, 50));
  client->SetAlign(alClient);
  right->SetAlign(alRight);
  left->SetAlign(alLeft);
  bottom->SetAlign(alBottom);
  // Made and aligned before top1, yet expected below it: the order of creation doesn't decide
  // which comes first.
  top2->SetAlign(alTop);
  top1->SetAlign(alTop);
  struct Case {
    const char* Name;
    TControl* Control;
    TRect Expected;
  };
  // Tops and bottom take the full width first, leaving 300 - 50 - 25 - 40 = 185 in height from y
  // 75. Left and right then take 20 and 30 of the width, and the client gets the remaining 350.
  const Case cases[] = {
      {"top1, nearest the top", top1, Bounds(0, 0, 400, 50)},
      {"top2 below it", top2, Bounds(0, 50, 400, 25)},
      {"bottom", bottom, Bounds(0, 260, 400, 40)},
      {"left between the tops and the bottom", left, Bounds(0, 75, 20, 185)},
      {"right", right, Bounds(370, 75, 30, 185)},
      {"client takes the rest", client, Bounds(20, 75, 350, 185)},
  };
  for (const Case& k : cases) EXPECT_EQ(k.Control->BoundsRect(), k.Expected) << k.Name;

  // Resizing the form, hiding one and changing a height lay out again.
  form->SetBounds(100, 100, 300, 200);
  top2->Hide();
  top1->SetHeight(30);
  // The hidden top2 gives up its 25 pixels, so the middle starts at y 30 and is 200 - 30 - 40 =
  // 130 high.
  EXPECT_EQ(top1->BoundsRect(), Bounds(0, 0, 300, 30));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 160, 300, 40));
  EXPECT_EQ(client->BoundsRect(), Bounds(20, 30, 250, 130));
  EXPECT_EQ(right->BoundsRect(), Bounds(270, 30, 30, 130));
}

TEST_F(LayoutTest, ConstraintsLimitSetBoundsAndAlignment) {
  auto* box = Add<TBox>(form.get(), Bounds(0, 0, 50, 50));
  box->Constraints()->SetMinWidth(60);
  box->Constraints()->SetMaxHeight(40);
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 60, 40)) << "applied at once";
  // The minimum raises the width from 10 to 60 and the maximum cuts the height from 100 to 40.
  box->SetBounds(0, 0, 10, 100);
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 60, 40));
  box->SetAlign(alClient);
  // Alignment offers 400 x 300; the width is free to grow, but the height stops at its maximum.
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 400, 40));
  box->Constraints()->SetMaxWidth(30);  // below the minimum: the minimum follows
  EXPECT_EQ(box->Constraints()->MinWidth(), 30);
  // With both limits at 30 the width can be nothing else, even though the box is still aligned to
  // the whole client area.
  EXPECT_EQ(box->Width(), 30);
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsColourAndAlignmentDisabledDefersLayout) {
  auto* panel = Add<TBox>(form.get(), Bounds(0, 0, 100, 100));
  panel->SetParentColor(true);
  EXPECT_EQ(panel->Color(), clWhite);
  form->SetColor(clNavy);
  EXPECT_EQ(panel->Color(), clNavy);
  // Giving the control a colour of its own ends the inheritance, so the form's next change passes
  // it by.
  panel->SetColor(clRed);
  EXPECT_FALSE(panel->ParentColor());
  form->SetColor(clGreen);
  EXPECT_EQ(panel->Color(), clRed);

  auto* top = Add<TBox>(panel, Bounds(5, 5, 10, 20));
  // While alignment is disabled SetAlign only records the choice; EnableAlign then carries out the
  // layout, giving the full width of 100 and keeping the height of 20.
  panel->DisableAlign();
  top->SetAlign(alTop);
  EXPECT_EQ(top->BoundsRect(), Bounds(5, 5, 10, 20));
  panel->EnableAlign();
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 100, 20));
}

}  // namespace
}  // namespace vitrel::testing

namespace vitrel::testing {
namespace {

// Has no form of its own, as the tests choose the border style before the window is shown.
class FormFrameTest : public ControlsTest {};

TEST_F(FormFrameTest, OuterSizeIsTheClientAreaPlusTheFrameOfTheBorderStyle) {
  struct Case {
    TFormBorderStyle Style;
    // Four thicknesses held in a TRect, not a rectangle with a width and height.
    TRect Frame;  // left, top (caption included), right, bottom
  };
  const Case cases[] = {
      {bsNone, {0, 0, 0, 0}},    {bsSingle, {7, 29, 7, 7}},     {bsSizeable, {8, 30, 8, 8}},
      {bsDialog, {7, 29, 7, 7}}, {bsToolWindow, {7, 25, 7, 7}}, {bsSizeToolWin, {8, 26, 8, 8}},
  };
  for (const Case& k : cases) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetBorderStyle(k.Style);
    form->SetBounds(100, 50, 10, 10);
    form->SetClientWidth(513);
    form->SetClientHeight(387);
    // For bsSizeable this is 8 + 8 = 16 and 30 + 8 = 38, so a 513 x 387 client area needs a form
    // of 529 x 425.
    const int32_t fw = k.Frame.Left + k.Frame.Right, fh = k.Frame.Top + k.Frame.Bottom;
    EXPECT_EQ(form->Width(), 513 + fw) << int(k.Style);
    EXPECT_EQ(form->Height(), 387 + fh) << int(k.Style);
    form->Show();
    Pump();
    // The window is the client area; the desktop draws the frame round it.
    const auto shown = desktop.Window(form->Handle());
    ASSERT_TRUE(shown) << int(k.Style);
    EXPECT_EQ(shown->Bounds, Bounds(100 + k.Frame.Left, 50 + k.Frame.Top, 513, 387))
        << int(k.Style);
    EXPECT_EQ(form->ClientOrigin(), (TPoint{100 + k.Frame.Left, 50 + k.Frame.Top})) << int(k.Style);
    // The user moves and sizes the window: the outer bounds follow.
    desktop.MoveWindowTo(form->Handle(), Bounds(300, 200, 400, 300));
    Pump();
    // The desktop moved the client area, so the frame is added outward: for bsSizeable the outer
    // bounds become (292, 170) and 416 x 338.
    EXPECT_EQ(form->BoundsRect(), Bounds(300 - k.Frame.Left, 200 - k.Frame.Top, 400 + fw, 300 + fh))
        << int(k.Style);
    EXPECT_EQ(form->ClientWidth(), 400) << int(k.Style);
  }
}

TEST_F(FormFrameTest, ABorderChangedAtRunTimeKeepsTheOuterBoundsAndOneReadKeepsTheClientSize) {
  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(100, 100, 529, 425);
  EXPECT_EQ(form->ClientWidth(), 513);
  EXPECT_EQ(form->ClientHeight(), 387);
  form->Show();
  Pump();
  // The outer bounds stay, so the client area grows into the space the frame held, from 513 to 529
  // wide.
  form->SetBorderStyle(bsNone);
  EXPECT_EQ(form->BoundsRect(), Bounds(100, 100, 529, 425));
  EXPECT_EQ(form->ClientWidth(), 529);
  EXPECT_EQ(desktop.Window(form->Handle())->Bounds, Bounds(100, 100, 529, 425));

  // A form file: a component that removes the border while the form is read
  // leaves the client size the file stores.
  RegisterClasses<TForm>();
  TStringStream text(
      "object F: TForm\n  BorderStyle = bsSingle\n  ClientHeight = 80\n  ClientWidth = 120\nend\n");
  std::unique_ptr<TComponent> read(ReadRootComponent(text));
  // Only a typed view of the component; read still owns it.
  auto* f = dynamic_cast<TForm*>(read.get());
  ASSERT_NE(f, nullptr);
  // The text stores the client width, so the frame comes on top: 120 + 7 + 7 = 134.
  EXPECT_EQ(f->Width(), 134);
  EXPECT_EQ(f->ClientWidth(), 120);
}

}  // namespace
}  // namespace vitrel::testing
