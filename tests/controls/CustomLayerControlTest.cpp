// The layer control base: placement, hit testing, links to followed
// controls, notifications, design-mode painting and the popup menu.
#include "host/LayersTestSupport.h"
#include "platform/controls/PopupMenu.h"
#include "platform/graphics/canvas/Bitmap.h"

namespace vitrel::testing {
namespace {

using CustomLayerControlTest = LayersTest;

// The anchor is worked out from the spare room on each axis. A 5 pixel image in a 10 pixel control
// leaves 5, so centring gives 5 / 2 = 2 and the far edge gives 5. A 15 pixel image leaves -5, and
// centring gives -2 because the halving rounds toward zero.
TEST_F(CustomLayerControlTest, PlacementAnchorsTheImageInsideTheBounds) {
  TTestLayer layer(nullptr);
  layer.SetBounds(0, 0, 10, 10);
  TBitmap32 small, large;
  small.SetSize(5, 5);
  large.SetSize(15, 15);
  const struct {
    TImageState state;
    TBitmap32* image;
    int32_t x, y;
  } cases[] = {
      {isCenter, &small, 2, 2},     {isRightBottom, &small, 5, 5},   {isTopRight, &small, 5, 0},
      {isBottomLeft, &small, 0, 5}, {isLeft, &small, 0, 2},          {isLeftTop, &small, 0, 0},
      {isTop, &small, 2, 0},        {isRight, &small, 5, 2},         {isBottom, &small, 2, 5},
      {isCenter, &large, -2, -2},   {isRightBottom, &large, -5, -5},
  };
  for (const auto& c : cases) {
    layer.SetImageState(c.state);
    TRect placed, source;
    layer.DoRect(placed, source, 0, 0, c.image);
    EXPECT_EQ(placed.Left, c.x) << int(c.state);
    EXPECT_EQ(placed.Top, c.y) << int(c.state);
    EXPECT_EQ(placed.Width(), c.image->Width());
    EXPECT_EQ(source.Left, 0);
    EXPECT_EQ(source.Right, c.image->Width()) << "never cropped on the source side";
  }
  // Offsets move the placed rectangle on top of the anchor.
  layer.SetImageState(isCenter);
  TRect placed, source;
  // The centred image starts at (2, 2), so the offsets 3 and -1 place it at (5, 1).
  layer.DoRect(placed, source, 3, -1, &small);
  EXPECT_EQ(placed.Left, 5);
  EXPECT_EQ(placed.Top, 1);
}

// Hit testing falls through a control only where its pixel has alpha 0, and then goes on to the
// control below. The right edge is exclusive: 89 still belongs to Holed and 90 does not.
TEST_F(CustomLayerControlTest, AlphaHitTestLetsOnlyFullyTransparentPixelsThrough) {
  Load();
  TCustomVitrel* host = form->Vitrel1;
  EXPECT_EQ(host->HitTest(Point(60, 20)), form->Over) << "through Holed's hole";
  EXPECT_EQ(host->HitTest(Point(80, 20)), form->Holed);
  EXPECT_EQ(host->HitTest(Point(100, 20)), nullptr);
  EXPECT_EQ(host->HitTest(Point(89, 20)), form->Holed) << "right edge inside";
  EXPECT_EQ(host->HitTest(Point(90, 20)), nullptr) << "right edge outside";

  // Without the alpha test the whole bounds are hit.
  form->Holed->SetEnableAlpha(false);
  EXPECT_EQ(host->HitTest(Point(60, 20)), form->Holed);

  // Alpha 1 is not transparent.
  form->Holed->SetEnableAlpha(true);
  form->Holed->SetImageIndex(4);
  Pump();
  EXPECT_EQ(host->HitTest(Point(60, 20)), form->Holed);
  EXPECT_FALSE(form->Holed->GetAlphaOver(10, 10));
  // GetAlphaOver answers false for a point outside the control as well as for a pixel that is not
  // transparent, so false alone does not prove a hit.
  EXPECT_FALSE(form->Holed->GetAlphaOver(40, 10)) << "outside the control";
}

// A follower as the shadow kind is one: it re-derives at once, runs no effect.
class TTestFollower : public TTestLayer {
  VITREL_CLASS(TTestFollower, TTestLayer)

  explicit TTestFollower(TComponent* AOwner) : TTestLayer(AOwner) {}
  // Writes down which control is followed at the moment of the call, so the journal shows both the
  // order of the notifications and whether the link was already cleared.
  void ImageChanged() override {
    Journal().push_back("derive " + Name() + " from " + NameOf(LayerControl()));
    Changed();
  }
};

TEST_F(CustomLayerControlTest, AFollowerReDerivesWithTheControlItFollowsAndLosesItSafely) {
  Load();
  auto* follower = new TTestFollower(form);
  follower->SetName("Shade");
  try {
    // Following itself would make a control re-derive from its own change without end, so the
    // setter throws and must leave the link empty.
    follower->SetCustomLayerControl(follower);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Only not Self");
  }
  EXPECT_EQ(follower->LayerControl(), nullptr);

  follower->SetCustomLayerControl(form->Back);
  ASSERT_EQ(form->Back->Clients().size(), 1u);
  // Setting the link may already have written entries, so the journal is emptied to leave only
  // what the state change causes.
  Journal().clear();
  form->Back->SetImageState(isTop);
  // Back's frame tells its follower, after Back's picture is ready.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"paint Back", "derive Shade from Back"}));

  Journal().clear();
  // The link has to be cleared before the follower is told, which is why the journal reads nil and
  // not Back. A follower that re-derived while still linked would read a control that is being
  // destroyed.
  delete form->Back;
  EXPECT_EQ(follower->LayerControl(), nullptr);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"derive Shade from nil"}));
  Pump();
  delete follower;
}

TEST_F(CustomLayerControlTest, ADestroyedCurrentControlIsForgottenWithoutALeave) {
  Load();
  form->Vitrel1->SetCurrentControl(form->Over);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Over", "current Over"}));
  Journal().clear();
  // The host must drop its pointer to the current control here. The journal stays empty because a
  // leave would be sent to an object already in destruction.
  delete form->Over;
  EXPECT_EQ(form->Vitrel1->CurrentControl(), nullptr);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(form->Vitrel1->Clients().size(), 3u);
}

TEST_F(CustomLayerControlTest, MouseOverTellsNothingInDesignMode) {
  TTestLayer layer(nullptr);
  std::vector<std::string> heard;
  layer.OnMouseEnter = [&](TObject*) { heard.push_back("enter"); };
  layer.OnMouseLeave = [&](TObject*) { heard.push_back("leave"); };
  layer.SetMouseOverControl(true);
  // Writing the value it already has is silent, so two writes of true give a single enter.
  layer.SetMouseOverControl(true);
  layer.SetMouseOverControl(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter", "leave"}));
  // In design mode the flag still changes, but neither handler runs, so the count stays at the two
  // entries heard before.
  layer.SetDesigning(true);
  layer.SetMouseOverControl(true);
  EXPECT_TRUE(layer.MouseOverControl());
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(CustomLayerControlTest, DesignModePaintsThePictureAndADottedFrame) {
  auto* owner = new TForm(nullptr);
  owner->SetBounds(0, 0, 40, 40);
  auto* layer = new TTestLayer(owner);
  layer->SetParent(owner);
  layer->SetBounds(5, 5, 20, 20);
  owner->SetDesigning(true);
  // A host-less layer renders through its own effect only with a host, so
  // give it a picture the way a kind would.
  auto* list = new TBitmaps32List(owner);
  TBitmap32* image = list->Images()->Add()->Bitmap32();
  image->SetSize(20, 20);
  // TColor keeps blue in its high byte and ARGB keeps it in the low one, so this fill reads back
  // as 0x0000FF below.
  FillColorA32(image, 0xFF0000, 255);  // TColor blue
  layer->SetImages(list);
  layer->SetImageIndex(0);
  {
    // One effect step renders the picture into the layer's bitmap, and it has to run before
    // PaintOn, which shows that bitmap.
    TEffectObject frame(layer);
    layer->DoPaintEffect(&frame);
  }

  TBitmap canvas;
  canvas.SetPixelFormat(pf32bit);
  canvas.SetSize(40, 40);
  layer->PaintOn(canvas.Canvas());
  TBitmap32 pixels;
  ASSERT_TRUE(BitmapToBitmap32(&canvas, &pixels));
  // Reads one canvas pixel with the alpha masked off, so that only the colour is compared.
  auto at = [&](int x, int y) {
    ARGB c = 0;
    pixels.Bitmap()->GetPixel(x, y, &c);
    return uint32_t(c) & 0xFFFFFF;
  };
  EXPECT_EQ(at(15, 15), 0x0000FFu) << "the picture inside";
  int black = 0, other = 0;
  // Walks the layer's top row, x 5 to 24. Asking for some black and some other pixels proves a
  // dotted line without fixing the length of its dots.
  for (int x = 5; x < 25; ++x) (at(x, 5) == 0 ? black : other)++;
  EXPECT_GT(black, 0) << "the frame is drawn";
  EXPECT_GT(other, 0) << "and dotted";
  owner->Free();
}

TEST_F(CustomLayerControlTest, PopupAtCursorShowsTheLayersOwnMenuOnlyWhenItPopsUpByItself) {
  Load();
  auto* menu = new TPopupMenu(form);
  desktop.PlaceCursor(400, 300);
  // The count is compared with this starting value and not with zero, so menus shown earlier on
  // the desktop do not matter.
  const int32_t shown = desktop.LastPopupMenu().Count;
  form->Back->PopupAtCursor();  // no menu
  EXPECT_EQ(desktop.LastPopupMenu().Count, shown);
  form->Back->SetPopupMenu(menu);
  // A menu that does not pop up by itself is left alone, so the count must not move until
  // AutoPopup is on again.
  menu->SetAutoPopup(false);
  form->Back->PopupAtCursor();
  EXPECT_EQ(desktop.LastPopupMenu().Count, shown);
  menu->SetAutoPopup(true);
  form->Back->PopupAtCursor();
  EXPECT_EQ(desktop.LastPopupMenu().Count, shown + 1);
  EXPECT_EQ(menu->PopupComponent(), form->Back);
  // The layer only refers to the menu, so deleting the menu has to clear that reference or the
  // layer would keep a dangling pointer.
  delete menu;
  EXPECT_EQ(form->Back->PopupMenu(), nullptr);
}

}  // namespace
}  // namespace vitrel::testing
