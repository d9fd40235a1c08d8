// The kinds in the designer: the host is never loaded, so every change shows
// its final picture at once and is painted on the control's own canvas.
#include <memory>

#include "LayerTestSupport.h"
#include "imaging/Compositing.h"
#include "imaging/CopyStretch.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Brush.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel::testing {
namespace {

// Builds its controls in code instead of loading a skin. The form owns the host, the picture list
// and each control made by Add, so deleting the form releases them all.
class DesignModeTest : public LayerTest {
 protected:
  TForm* owner = nullptr;
  TVitrel* host = nullptr;
  TBitmaps32List* list = nullptr;

  void SetUp() override {
    LayerTest::SetUp();
    owner = new TForm(nullptr);
    owner->SetBounds(50, 50, 200, 100);
    // Design mode is switched on before anything is created under the form, because neither the
    // host nor the controls are switched separately.
    owner->SetDesigning(true);
    host = new TVitrel(owner);
    list = new TBitmaps32List(owner);
    // The order matters to the tests: image 0 is red and image 1 is blue. The values are TColor,
    // with red in the low byte.
    for (TColor color : {TColor(0x0000FF), TColor(0xFF0000)}) {  // red, blue
      TBitmap32* image = list->Images()->Add()->Bitmap32();
      image->SetSize(20, 20);
      FillColorA32(image, color, 255);
    }
  }
  void TearDown() override {
    delete owner;
    LayerTest::TearDown();
  }
  // Gives the control no host, so each test chooses whether to attach one. At (10, 10) with a size
  // of 20 x 20, the canvas point (20, 20) falls in the control's middle.
  template <class T>
  T* Add() {
    T* c = new T(owner);
    c->SetParent(owner);
    c->SetBounds(10, 10, 20, 20);
    c->SetImages(list);
    return c;
  }
  // The control painted on a canvas, as the designer shows it.
  static std::unique_ptr<TBitmap32> Painted(TGraphicControl* c) {
    TBitmap canvas;
    canvas.SetPixelFormat(pf32bit);
    canvas.SetSize(40, 40);
    // A white ground makes pixels the control did not draw recognisable.
    canvas.Canvas()->Brush()->SetColor(clWhite);
    canvas.Canvas()->FillRect(Rect(0, 0, 40, 40));
    c->PaintOn(canvas.Canvas());
    auto pixels = std::make_unique<TBitmap32>();
    EXPECT_TRUE(BitmapToBitmap32(&canvas, pixels.get()));
    return pixels;
  }
  static uint32_t Rgb(const TBitmap32& b, int32_t x, int32_t y) {
    return PixelOf(b, x, y) & 0xFFFFFF;
  }
};

TEST_F(DesignModeTest, AFadingImageShowsItsFinalPictureAtOnce) {
  auto* image = Add<TImageLayerControl>();
  // The fade is switched on so that the single frame counted below comes from design mode and not
  // from a missing effect.
  image->Effect()->SetEffect(true);
  image->Effect()->SetEffectStyle(efLine);
  image->SetCustomVitrel(host);
  int frames = 0;
  // Attached after the setup, so only the frames caused by SetImage are counted.
  FrameRecorder recorder(image, [&] { ++frames; });
  image->Effect()->SetImage(1);
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(PixelOf(*image->Bitmap32(), 5, 5), 0xFF0000FFu);
  const auto painted = Painted(image);
  EXPECT_EQ(Rgb(*painted, 20, 20), 0x0000FFu);
}

TEST_F(DesignModeTest, ButtonsDoNotFollowTheCursorAndZoomsJumpToTheTarget) {
  auto* button = Add<TEffectButtonLayerControl>();
  button->SetCustomVitrel(host);
  button->Effect()->SetImageNormal(0);
  button->Effect()->SetImageOver(1);
  // The hover flag is set directly, without a cursor move. The state must stay normal and the
  // picture must stay image 0, the red one.
  button->SetMouseOverControl(true);
  EXPECT_EQ(button->ButtonLayerState(), blsNormal);
  EXPECT_EQ(PixelOf(*button->Bitmap32(), 5, 5), 0xFFFF0000u);

  auto* stretch = Add<TStretchButtonLayerControl>();
  stretch->SetCustomVitrel(host);
  // Eight steps would normally spread the zoom over several frames; in design mode the target
  // scale is reached at once.
  stretch->Effect()->SetEffectCountStep(8);
  stretch->Effect()->SetImage(0);
  stretch->Effect()->SetStretchNormal(0.5f);
  EXPECT_EQ(stretch->Effect()->FTempCurrentStretch, 0.5f);
  // Half of 20 is 10, and centring leaves (20 - 10) / 2 = 5 on each side.
  EXPECT_EQ(stretch->Bitmap32()->FillingRect(), Rect(5, 5, 15, 15));
}

TEST_F(DesignModeTest, WithoutAHostOnlyTheShadowAndTheTextDraw) {
  auto* image = Add<TImageLayerControl>();
  image->Effect()->SetImage(0);
  EXPECT_TRUE(image->Bitmap32()->Empty());
  EXPECT_EQ(Rgb(*Painted(image), 20, 20), 0xFFFFFFu) << "only the frame";

  auto* source = Add<TImageLayerControl>();
  // The source has no host and would stay empty by itself, so its picture is written straight into
  // its bitmap for the shadow to derive from.
  source->Bitmap32()->Assign(list->GetBitmap32(1));
  auto* shadow = Add<TShadowLayerControl>();
  shadow->SetCustomLayerControl(source);
  EXPECT_EQ(PixelOf(*shadow->Bitmap32(), 5, 5), 0xFF0000FFu);

  auto* text = Add<TTextLayerControl>();
  text->SetBounds(0, 0, 40, 40);
  // Turned off before the font is set, so that the form's font does not take the place of the one
  // chosen here.
  text->SetParentFont(false);
  text->Font()->SetName("DejaVu Sans");
  text->Font()->SetHeight(-30);
  text->Font()->SetColor(clRed);
  text->SetCaption("W");
  const auto painted = Painted(text);
  int red = 0;
  // The scan keeps 2 pixels away from the border, clear of the dotted frame. Only pure red counts,
  // so blended glyph edges are ignored, and the low limit leaves room for differences in glyph
  // shape.
  for (int32_t y = 2; y < 38; ++y)
    for (int32_t x = 2; x < 38; ++x)
      if (Rgb(*painted, x, y) == 0xFF0000u) ++red;
  EXPECT_GT(red, 10) << "the caption";
  int black = 0;
  for (int32_t x = 0; x < 40; ++x)
    if (Rgb(*painted, x, 0) == 0) ++black;
  EXPECT_GT(black, 0) << "the dotted frame";
  // A solid line would make all 40 pixels of the row black, so fewer than 40 shows that there are
  // gaps.
  EXPECT_LT(black, 40);
}

}  // namespace
}  // namespace vitrel::testing
