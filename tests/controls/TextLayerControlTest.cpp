/*
 * Checks a text layer through the window picture kept by the headless desktop. TextSkin supplies a
 * form description with one 160 by 40 control at (20, 10), LoadText loads it and looks the control
 * up, and the tests count or locate pixels whose alpha is not zero. A property change reaches that
 * picture only after Pump has let the queued composition run, so pictures are read after it.
 */
#include <string>

#include "LayerTestSupport.h"
#include "controls/TextLayerControl.h"
#include "effects/EffectList.h"

namespace vitrel::testing {
namespace {

std::string TextSkin(const std::string& caption) {
  return Skin(
      "  object Title: TTextLayerControl\n    Left = 20\n    Top = 10\n    Width = 160\n"
      "    Height = 40\n    Alignment = taCenter\n    Caption = '" +
      caption +
      "'\n    DraggAble = False\n    Font.Color = clWhite\n    Font.Height = -24\n"
      "    Font.Name = 'DejaVu Sans'\n    Layout = tlCenter\n    ParentFont = False\n"
      "    TextRendering = trHintAntiAlias\n    Vitrel = Vitrel1\n  end\n");
}

class TextTest : public LayerTest {
 protected:
  TTextLayerControl* text = nullptr;
  void LoadText(const std::string& caption) {
    Load(TextSkin(caption));
    text = Find<TTextLayerControl>("Title");
  }
  // How many pixels of the window picture are not transparent, inside and
  // outside the text's bounds.
  std::pair<int, int> Inked() const {
    // Takes a fresh copy on each call, so counts from before and after a change can be compared.
    const headless::Picture shot = desktop.WindowPictureStraight(form->Handle());
    std::pair<int, int> count{0, 0};
    for (int32_t y = 0; y < shot.Height; ++y)
      for (int32_t x = 0; x < shot.Width; ++x)
        if (shot.Pixel(x, y) >> 24) {
          if (text->BoundsRect().Contains(Point(x, y)))
            ++count.first;
          else
            ++count.second;
        }
    return count;
  }
};

TEST_F(TextTest, TheCaptionIsDrawnIntoTheComposedPictureWithinItsBounds) {
  LoadText("Vitrel");
  const auto [inside, outside] = Inked();
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  // The control's own bitmap stays empty because the glyphs go straight into the composed picture.
  EXPECT_TRUE(text->Bitmap32()->Empty());
}

TEST_F(TextTest, ANewCaptionShowsAtTheNextCompositionWithoutAnEffect) {
  LoadText("I");
  const int before = Inked().first;
  text->SetCaption("Wide wide");
  EXPECT_EQ(Host()->EffectList()->Count(), 0);
  Pump();
  EXPECT_GT(Inked().first, before);
  // An empty caption must also wipe the glyphs of the previous one.
  text->SetCaption("");
  Pump();
  EXPECT_EQ(Inked().first, 0);
}

TEST_F(TextTest, IsHitOverItsWholeBoundsAlsoWithoutGlyphsOrOpacity) {
  LoadText("");
  text->SetEnableAlpha(true);
  EXPECT_EQ(Host()->HitTest(Point(21, 11)), text);
  // Bounds are half open: 20 + 159 = 179 is the last column that hits, 180 the first that misses.
  EXPECT_EQ(Host()->HitTest(Point(20 + 159, 10 + 39)), text);
  EXPECT_EQ(Host()->HitTest(Point(20 + 160, 10)), nullptr);
  text->SetCaption("Vitrel");
  text->SetAlphaValue(0);
  Pump();
  EXPECT_EQ(Inked().first, 0);
  EXPECT_EQ(Host()->HitTest(Point(100, 30)), text);
}

TEST_F(TextTest, LayoutSettingsMoveTheText) {
  LoadText("x");
  auto firstInkedRow = [&] {
    const headless::Picture shot = desktop.WindowPictureStraight(form->Handle());
    // Stays -1 while no row has ink; the first hit sets it, which also ends the outer loop.
    int top = -1;
    for (int32_t y = 0; y < shot.Height && top < 0; ++y)
      for (int32_t x = 0; x < shot.Width; ++x)
        if (shot.Pixel(x, y) >> 24) {
          top = y;
          break;
        }
    return top;
  };
  const int centred = firstInkedRow();
  text->SetLayout(tlTop);
  Pump();
  const int top = firstInkedRow();
  text->SetLayout(tlBottom);
  Pump();
  const int bottom = firstInkedRow();
  EXPECT_LT(top, centred);
  EXPECT_LT(centred, bottom);
}

}  // namespace
}  // namespace vitrel::testing
