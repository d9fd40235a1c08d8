// The host on a stored form: composition, the push, deferred updates, input
// routing, hover, dragging and effect notifications, on the headless desktop.
#include <cstdlib>

#include "host/LayersTestSupport.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"

namespace vitrel::testing {
namespace {

struct Channels {
  int A, R, G, B;
};
// Takes a pixel as 0xAARRGGBB: 0xC000C000 gives A 192, R 0, G 192, B 0.
Channels Split(uint32_t p) {
  return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}
// Blending rounds, so a difference of 1 is allowed in each channel. Comparing whole pixels would
// not do: 1 step of red is 0x10000 in the number.
void ExpectNear(uint32_t got, uint32_t want, const std::string& where) {
  const Channels g = Split(got), w = Split(want);
  EXPECT_NEAR(g.A, w.A, 1) << where;
  EXPECT_NEAR(g.R, w.R, 1) << where;
  EXPECT_NEAR(g.G, w.G, 1) << where;
  EXPECT_NEAR(g.B, w.B, 1) << where;
}

using VitrelTest = LayersTest;

TEST_F(VitrelTest, StoredFormBecomesOneComposedLayeredPicture) {
  Load();
  ASSERT_NE(form->Vitrel1, nullptr);
  EXPECT_TRUE(form->Vitrel1->IsLoaded());
  EXPECT_EQ(form->BorderStyle(), bsNone);
  // The list runs from the bottom layer to the top one: Back is first and Grip last. Hit tests and
  // painting depend on this order.
  ASSERT_EQ(form->Vitrel1->Clients().size(), 4u);
  EXPECT_EQ(form->Vitrel1->Clients()[0]->Link(), form->Back);
  EXPECT_EQ(form->Vitrel1->Clients()[3]->Link(), form->Grip);

  // A copy of the window's state at this moment. It has to be fetched again to see later changes.
  auto state = desktop.Window(Wnd());
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->Layered);
  EXPECT_TRUE(state->HasPicture);
  // The host's AlphaValue is the push's constant alpha, not baked into pixels.
  EXPECT_EQ(state->ConstantAlpha, 200);

  const headless::Picture picture = Picture();
  ASSERT_EQ(picture.Width, 120);
  ASSERT_EQ(picture.Height, 80);
  // Premultiplied as pushed. Green of alpha 192 over red: Over is on top.
  const struct {
    // Over is pure green with alpha 192, stored premultiplied as 0xC000C000. Over opaque red, 255
    // * (255 - 192) / 255 = 63 of the red remains, which gives 0xFF3FC000.
    int x, y;
    uint32_t want;
    const char* what;
  } cases[] = {
      {15, 20, 0xFFFF0000, "Back alone"},
      {40, 20, 0xFF3FC000, "Over blended over Back"},
      {60, 20, 0xC000C000, "Over seen through Holed's hole"},
      {80, 20, 0xFF0000FF, "Holed's opaque half"},
      {100, 20, 0x00000000, "nothing"},
      {5, 65, 0xFFFFFFFF, "Grip"},
      {5, 5, 0x00000000, "above Back"},
  };
  for (const auto& c : cases) ExpectNear(picture.Pixel(c.x, c.y), c.want, c.what);

  // On screen the constant alpha weakens everything: 200 of 255 over black.
  const TPoint red = At(15, 20);
  const headless::Picture shot = desktop.Screenshot(0xFF000000);
  // Red 255 * 200 / 255 = 200, which is 0xC8. The black ground adds no colour and keeps the screen
  // pixel opaque.
  ExpectNear(shot.Pixel(red.X, red.Y), 0xFFC80000, "red on screen");
}

TEST_F(VitrelTest, TenRequestsQueueTenMessagesAndCauseOneUpdate) {
  Load();
  const int32_t before = Presents();
  // Each call adds one to the counter and posts one message. The work itself waits until the
  // messages are dispatched.
  for (int i = 0; i < 10; ++i) form->Vitrel1->ChangeCount();
  EXPECT_EQ(form->Vitrel1->UpdateCount(), 10);
  int queued = 0;
  MSG msg;
  // Takes only update messages out of the queue and counts them by hand, which Pump would not
  // allow.
  while (PeekMessageW(&msg, Wnd(), WM_LAYERUPDATE, WM_LAYERUPDATE, PM_REMOVE)) {
    ++queued;
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(queued, 10);
  EXPECT_EQ(Presents(), before + 1);
  EXPECT_EQ(form->Vitrel1->UpdateCount(), 0);

  // Writing 0 cancels what was requested.
  form->Vitrel1->ChangeCount();
  // The message posted by ChangeCount is still in the queue. With the counter at 0 it must arrive
  // without causing a push.
  form->Vitrel1->SetUpdateCount(0);
  Pump();
  EXPECT_EQ(Presents(), before + 1);
}

TEST_F(VitrelTest, LayerAlphaRecomposesWithoutRenderingAndReRegisteringPutsOnTop) {
  Load();
  form->Over->SetAlphaValue(0);
  Pump();
  // An empty journal means no layer painted again: the alpha is applied while composing. The
  // front() after << is evaluated only when the check fails, so it is not called on an empty list.
  EXPECT_TRUE(Journal().empty()) << Journal().front();
  ExpectNear(Picture().Pixel(40, 20), 0xFFFF0000, "Over invisible by its alpha");

  form->Over->SetAlphaValue(255);
  form->Back->SetCustomVitrel(nullptr);
  // Leaving the host and joining it again appends the layer at the end of the list, which is the
  // top. Back then covers Over both in the picture and in the hit test.
  form->Back->SetCustomVitrel(form->Vitrel1);
  Pump();
  ExpectNear(Picture().Pixel(40, 20), 0xFFFF0000, "Back now above Over");
  EXPECT_EQ(form->Vitrel1->HitTest(Point(40, 20)), form->Back);
  EXPECT_EQ(form->Vitrel1->Clients().back()->Link(), form->Back);
}

TEST_F(VitrelTest, AnInvisibleLayerIsNeitherPaintedNorHit) {
  Load();
  form->Back->SetVisible(false);
  Pump();
  // Only Back covers this point, so without it the pixel is fully transparent and no layer can be
  // hit there.
  EXPECT_EQ(Picture().Pixel(15, 20), 0u);
  EXPECT_EQ(form->Vitrel1->HitTest(Point(15, 20)), nullptr);
}

TEST_F(VitrelTest, ClicksGoToTheTopmostOpaqueLayerOrThroughTheWindow) {
  // An ordinary window below the layered one.
  auto* below = new TForm(nullptr);
  below->SetBorderStyle(bsNone);
  // Covers 250 to 550 and 150 to 350 on the screen, which encloses the layered window at 300, 200
  // with its 120 x 80 pixels. Without a border, client coordinates are screen coordinates minus
  // 250 and 150.
  below->SetBounds(250, 150, 300, 200);
  std::vector<TPoint> belowDowns;
  below->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
    belowDowns.push_back(Point(X, Y));
  };
  // Shown before the layered form, which then comes to lie above it.
  below->Show();
  Load();
  form->Show();

  const struct {
    // The point is given in window coordinates, the expected entry in those of the layer. Over
    // begins at (30, 10), so (60, 20) becomes 30,10.
    int x, y;
    const char* want;
  } cases[] = {
      {80, 20, "down Holed 30,10"},  // opaque part of the top layer
      {60, 20, "down Over 30,10"},   // Holed's hole lets the click fall to Over
      {15, 20, "down Back 5,10"},
  };
  for (const auto& c : cases) {
    Journal().clear();
    const TPoint p = At(c.x, c.y);
    desktop.Press(p.X, p.Y);
    Pump();
    ASSERT_FALSE(Journal().empty()) << c.want;
    // Only the last entry is compared, so entries written before the press do not matter.
    EXPECT_EQ(Journal().back(), c.want);
    desktop.Release(p.X, p.Y);
    Pump();
  }
  EXPECT_TRUE(belowDowns.empty());

  // A fully transparent pixel of the picture: the window below gets it.
  const TPoint hole = At(100, 20);
  desktop.Click(hole.X, hole.Y);
  Pump();
  ASSERT_EQ(belowDowns.size(), 1u);
  EXPECT_EQ(belowDowns[0].X, hole.X - 250);
  EXPECT_EQ(belowDowns[0].Y, hole.Y - 150);
  below->Free();
}

TEST_F(VitrelTest, ADisabledLayerGetsNoClickButStillDragsTheWindow) {
  Load();
  form->Show();
  form->Grip->SetEnabled(false);
  const TPoint p = At(5, 65);
  desktop.Press(p.X, p.Y);
  Pump();
  EXPECT_TRUE(Journal().empty());
  // Dragging belongs to the host, not to the layer's own mouse events, so it starts although the
  // disabled Grip hears nothing.
  EXPECT_TRUE(form->Vitrel1->IsDragging());
  desktop.Release(p.X, p.Y);
  Pump();
  EXPECT_FALSE(form->Vitrel1->IsDragging());
}

TEST_F(VitrelTest, HoverEntersOnMovementAndLeavesOnTheHitTimerOffTheWindow) {
  Load();
  form->Show();
  const TPoint back = At(15, 20);
  desktop.MoveMouse(back.X, back.Y);
  Pump();
  // The layer is told first, then the form learns of the new current layer.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Back", "current Back"}));
  EXPECT_TRUE(form->Back->MouseOverControl());

  // Over to Holed's opaque part: the old layer hears first.
  Journal().clear();
  const TPoint holed = At(80, 20);
  desktop.MoveMouse(holed.X, holed.Y);
  Pump();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"leave Back", "enter Holed", "current Holed"}));

  // Off the window, where no mouse message reaches it: only the timer tells.
  Journal().clear();
  desktop.PlaceCursor(5, 5);
  // The hit timer runs every 100 units of the desktop's clock. After 99 nothing may happen, and
  // the next 1 makes it due.
  desktop.Advance(99);
  Pump();
  EXPECT_TRUE(Journal().empty());
  desktop.Advance(1);
  Pump();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"leave Holed", "current nil"}));
  EXPECT_EQ(form->Vitrel1->CurrentControl(), nullptr);
  // The timer fires again with the cursor still outside. The journal must keep its two entries.
  desktop.Advance(100);
  Pump();
  EXPECT_EQ(Journal().size(), 2u) << "the change is announced once";
}

TEST_F(VitrelTest, DraggingMovesTheWindowByTheCursorsMovement) {
  Load();
  form->Show();
  ASSERT_EQ(form->Left(), 300);
  ASSERT_EQ(form->Top(), 200);
  TPoint p = At(5, 65);
  desktop.Press(p.X, p.Y);
  Pump();
  ASSERT_TRUE(form->Vitrel1->IsDragging());
  // The window should go to (310, 205), then (317, 202), and stay there for the movement of zero.
  // A drag that added the total distance again at each step would drift.
  const TPoint steps[] = {{10, 5}, {7, -3}, {0, 0}};
  int32_t left = 300, top = 200;
  for (const TPoint& s : steps) {
    // p stays in screen coordinates and is moved on by hand. The window follows by the same
    // amount, so the cursor keeps its place on Grip.
    p = Point(p.X + s.X, p.Y + s.Y);
    desktop.MoveMouse(p.X, p.Y);
    Pump();
    left += s.X;
    top += s.Y;
    EXPECT_EQ(form->Left(), left);
    EXPECT_EQ(form->Top(), top);
    // The form's property and the real window are checked separately, as one could move without
    // the other.
    EXPECT_EQ(desktop.Window(Wnd())->Bounds.Left, left);
    EXPECT_EQ(desktop.Window(Wnd())->Bounds.Top, top);
  }
  desktop.Release(p.X, p.Y);
  Pump();
  desktop.MoveMouse(p.X + 4, p.Y + 4);
  Pump();
  EXPECT_EQ(form->Left(), left) << "the drag ended with the release";

  // Under a placement rule the saved position changes but the window stays.
  form->Vitrel1->SetFormNormalState(fsLeftTop);
  Pump();
  // fsLeftTop means the corner of the work area, which need not be the corner of the screen.
  const TRect work = desktop.Screens()[0].WorkArea;
  EXPECT_EQ(form->Left(), work.Left);
  EXPECT_EQ(form->Top(), work.Top);
}

TEST_F(VitrelTest, EffectNotificationsArriveAfterTheirSteps) {
  Load();
  form->Grip->SetImageState(isLeftTop);
  // The first frame is painted at once; the notifications are queued.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"paint Grip"}));
  const int32_t before = Presents();
  Pump();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"paint Grip", "begin Grip", "end Grip"}));
  EXPECT_GT(form->PresentsAtEnd, before) << "the last frame was on screen before the end";

  // Three frames: one at once, two on posted steps; begin before the second.
  Journal().clear();
  // Three steps give three paint entries. The first comes from SetImageState itself, before
  // "begin", and the other two follow it.
  form->Holed->Steps = 3;
  form->Holed->SetImageState(isLeftTop);
  Pump();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"paint Holed", "begin Holed", "paint Holed",
                                                 "paint Holed", "end Holed"}));
  // A finished effect must leave the host's list, or it would go on being stepped.
  EXPECT_EQ(form->Vitrel1->EffectList()->Count(), 0);
}

TEST_F(VitrelTest, PartialCompositionsBehindAndInFrontOfALayer) {
  Load();
  TBitmap picture;
  // The test reads alpha from this bitmap, which needs 32 bits per pixel.
  picture.SetPixelFormat(pf32bit);
  TBitmap32 pixels;
  auto at = [&](int x, int y) {
    // Converts the bitmap anew at each call, so a check sees the result of the latest composition
    // and not an older copy.
    EXPECT_TRUE(BitmapToBitmap32(&picture, &pixels));
    ARGB c = 0;
    pixels.Bitmap()->GetPixel(x, y, &c);
    return uint32_t(c);
  };
  const int32_t before = Presents();

  form->Vitrel1->UpdateRectTo(form->Over, &picture);
  ExpectNear(at(15, 20), 0xFFFF0000, "behind Over: Back");
  // At this point the full picture shows only Over. A transparent pixel proves that the
  // composition stops below it.
  EXPECT_EQ(at(60, 20), 0u) << "Over itself is not painted";

  form->Vitrel1->UpdateRectFrom(form->Over, &picture);
  // Back had left red here in the same bitmap. Reading 0 shows that a composition replaces the old
  // contents and does not paint on top of them.
  EXPECT_EQ(at(15, 20), 0u);
  ExpectNear(at(80, 20), 0xFF0000FF, "in front of Over: Holed");
  ExpectNear(at(5, 65), 0xFFFFFFFF, "in front of Over: Grip");

  // A layer that is not in the stack has nothing in front of it.
  auto* stray = new TTestLayer(form);
  // The layer is owned by the form but was not given a host. The three points checked next had
  // colour before, so the bitmap must have been emptied.
  form->Vitrel1->UpdateRectFrom(stray, &picture);
  for (auto [x, y] : {std::pair{15, 20}, {80, 20}, {5, 65}}) EXPECT_EQ(at(x, y), 0u);
  delete stray;
  EXPECT_EQ(Presents(), before) << "partial compositions are not pushed";
}

TEST_F(VitrelTest, InMinimizedStateClicksGoToTheHost) {
  Load();
  form->Show();
  int clicks = 0, doubles = 0;
  form->Vitrel1->OnClick = [&](TObject* Sender) {
    EXPECT_EQ(Sender, form->Vitrel1);
    ++clicks;
  };
  form->Vitrel1->OnDblClick = [&](TObject*) { ++doubles; };
  form->Vitrel1->SetLayerState(lsMinimize);
  const TPoint p = At(15, 20);
  desktop.Click(p.X, p.Y);
  Pump();
  // In this state press and release each count as a click of the host.
  EXPECT_EQ(clicks, 2) << "press and release";
  EXPECT_TRUE(Journal().empty()) << "no layer receives it";
  // Lets the double-click time run out, so the next press is not paired with the click before it.
  desktop.Advance(1000);
  desktop.DoubleClick(p.X, p.Y);
  Pump();
  // A double click is press, release, second press, release. The second press raises OnDblClick
  // and the other three count as clicks: 2 + 3 = 5.
  EXPECT_EQ(clicks, 5);
  EXPECT_EQ(doubles, 1);
}

TEST_F(VitrelTest, StoresItsPropertiesWithTheirDefaults) {
  Load();
  TStringStream out("");
  WriteComponent(out, form, sofText);
  const std::string text = out.DataString();
  const size_t start = text.find("object Vitrel1: TVitrel");
  ASSERT_NE(start, std::string::npos);
  // Cuts out the host's own block, up to its closing "end", so equal property names in other
  // components cannot satisfy the checks.
  const std::string host = text.substr(start, text.find("  end", start) - start);
  for (const char* stored :
       {"AlphaValue = 200", "ImageMinimize = -1", "Images = Bitmaps32List1", "Magnetic = False",
        "MagneticSize = 10", "OnChangeCurrentControl = CurrentChanged"})
    EXPECT_NE(host.find(stored), std::string::npos) << stored << " in\n" << host;
  // These two still have their default values, and defaults are not written.
  for (const char* left : {"FormNormalState", "FormMinimizedState"})
    EXPECT_EQ(host.find(left), std::string::npos) << left;

  // And it reads back into a working host.
  form->Vitrel1->SetFormNormalState(fsCenter);
  TStringStream again("");
  WriteComponent(again, form, sofText);
  EXPECT_NE(again.DataString().find("FormNormalState = fsCenter"), std::string::npos);
}

TEST_F(VitrelTest, WindowDestroyedMakesTheHostInert) {
  Load();
  TMessage destroy{WM_DESTROY, 0, 0, 0};
  // The message goes straight to the host's procedure. The window itself still exists, so its
  // queue can be examined below.
  form->Vitrel1->VitrelWndProc(destroy);
  EXPECT_FALSE(form->Vitrel1->IsLoaded());
  // After the message both requests must be ignored: no counter rises and nothing is posted.
  form->Vitrel1->ChangeCount();
  form->Vitrel1->ChangePosCount();
  EXPECT_EQ(form->Vitrel1->UpdateCount(), 0);
  EXPECT_EQ(form->Vitrel1->UpdatePosCount(), 0);
  MSG msg;
  // The filter takes in the range from WM_LAYERUPDATE to WM_HITTIMER, both ends included, and
  // PM_NOREMOVE leaves the queue as it was.
  EXPECT_FALSE(PeekMessageW(&msg, Wnd(), WM_LAYERUPDATE, WM_HITTIMER, PM_NOREMOVE));
}

}  // namespace
}  // namespace vitrel::testing
