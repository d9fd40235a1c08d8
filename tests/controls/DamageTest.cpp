// Composition limited to the damaged area must give the very pictures a whole
// composition gives: random skins of every layer kind are changed at random
// (moves, sizes, opacity, visibility, hover and press fades, images, text) and,
// at random moments, the composed and the pushed pictures after the host's
// damage-limited Update are held against those of a whole Update.
#include <random>
#include <string>
#include <vector>

#include "LayerTestSupport.h"

namespace vitrel::testing {
namespace {

// Pictures with soft edges and holes, so that blending, scaling and hit tests
// see every kind of alpha.
PixelFn Pattern(uint32_t seed) {
  return [seed](int32_t x, int32_t y) {
    const uint32_t a = ((x * 37 + y * 11 + seed * 71) % 5 == 0) ? 0 : 80 + (x * y + seed) % 176;
    const uint32_t r = (x * 13 + seed * 29) & 255, g = (y * 7 + seed * 53) & 255;
    const uint32_t b = (x + y + seed * 97) & 255;
    return a << 24 | r << 16 | g << 8 | b;
  };
}

// Opaque pictures, so that layers hide one another.
PixelFn OpaquePattern(uint32_t seed) {
  return [seed](int32_t x, int32_t y) { return 0xff000000u | (Pattern(seed)(x, y) & 0xffffff); };
}

// With Opaque, the layers' pictures are opaque and their opacity mostly full.
std::string RandomSkin(std::mt19937& rng, int32_t& count, bool Opaque = false) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Picture> pictures = {{240, 160, Pattern(1)}};
  for (uint32_t i = 0; i < 6; ++i)
    pictures.push_back({pick(8, 40), pick(8, 40), Opaque ? OpaquePattern(i + 2) : Pattern(i + 2)});
  auto alpha = [&] { return Opaque && pick(0, 3) > 0 ? 255 : pick(60, 255); };
  std::string components = ImageList("Images1", pictures) +
                           "  object Back: TImageLayerControl\n    Width = 240\n"
                           "    Height = 160\n    Vitrel = Vitrel1\n    Effect.Image = 0\n"
                           "    Images = Images1\n  end\n";
  count = pick(4, 9);
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = "L" + std::to_string(i);
    const std::string bounds = "    Left = " + std::to_string(pick(-10, 200)) +
                               "\n    Top = " + std::to_string(pick(-10, 130)) +
                               "\n    Width = " + std::to_string(pick(1, 70)) +
                               "\n    Height = " + std::to_string(pick(1, 50)) + "\n";
    const std::string common = bounds + "    Vitrel = Vitrel1\n    Images = Images1\n" +
                               "    AlphaValue = " + std::to_string(alpha()) + "\n";
    switch (pick(0, 4)) {
      case 0:
        components += "  object " + name + ": TImageLayerControl\n" + common +
                      "    Effect.Image = " + std::to_string(pick(1, 6)) + "\n  end\n";
        break;
      case 1:
        components += "  object " + name + ": TEffectButtonLayerControl\n" + common +
                      "    Effect.EffectStyle = efSin\n    Effect.EffectStep = " +
                      std::to_string(pick(2, 6)) +
                      "\n    Effect.ImageNormal = " + std::to_string(pick(1, 6)) +
                      "\n    Effect.ImageOver = " + std::to_string(pick(1, 6)) +
                      "\n    Effect.ImageDown = " + std::to_string(pick(1, 6)) + "\n  end\n";
        break;
      case 2:
        components += "  object " + name + ": TStretchButtonLayerControl\n" + common +
                      "    Effect.Image = " + std::to_string(pick(1, 6)) +
                      "\n    Effect.EffectCountStep = 3\n    Effect.StretchOver = 1.3\n"
                      "    Effect.StretchDown = 0.8\n  end\n";
        break;
      case 3:
        // Follows the control below it, or nothing when it is the first.
        components +=
            "  object " + name + ": TShadowLayerControl\n" + bounds + "    Vitrel = Vitrel1\n" +
            (i > 0 ? "    LayerControl = L" + std::to_string(i - 1) + "\n" : "") + "  end\n";
        break;
      default:
        components += "  object " + name + ": TTextLayerControl\n" + bounds +
                      "    Caption = 'Damage " + std::to_string(i) +
                      "'\n    Font.Color = clYellow\n    Font.Height = -" +
                      std::to_string(pick(8, 20)) +
                      "\n    Font.Name = 'DejaVu Sans'\n    ParentFont = False\n"
                      "    Vitrel = Vitrel1\n  end\n";
    }
  }
  return Skin(components, 240, 160);
}

class DamageTest : public LayerTest {
 protected:
  // The composed and the pushed pictures after an Update of what is pending,
  // then after a whole one; they must not differ in a single byte.
  void ExpectWholePicture(const std::string& where) {
    TCustomVitrel* host = Host();
    host->SetUpdateCount(0);
    host->Update();
    const std::vector<uint8_t> composed = Pixels(*host->Bitmap());
    const headless::Picture pushed = desktop.WindowPicture(form->Handle());
    host->ChangeCount();
    host->Update();
    host->SetUpdateCount(0);
    ASSERT_EQ(composed, Pixels(*host->Bitmap())) << where;
    const headless::Picture whole = desktop.WindowPicture(form->Handle());
    ASSERT_EQ(pushed.Width, whole.Width) << where;
    ASSERT_EQ(pushed.Pixels, whole.Pixels) << where;
  }

  // Random skins changed at random, each picture held against a whole one.
  void RandomScenes(bool Opaque);

  static std::vector<uint8_t> Pixels(const TBitmap32& b) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) {
        const uint32_t p = PixelOf(b, x, y);
        out.insert(out.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
      }
    return out;
  }
};

void DamageTest::RandomScenes(bool Opaque) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int32_t count = 0;
    delete form;
    form = nullptr;
    Load(RandomSkin(rng, count, Opaque));
    std::vector<TCustomLayerControl*> alive;
    for (int32_t i = 0; i < count; ++i)
      alive.push_back(Find<TCustomLayerControl>("L" + std::to_string(i)));
    for (int op = 0; op < 40; ++op) {
      const size_t which = size_t(pick(0, int(alive.size()) - 1));
      TCustomLayerControl* control = alive[which];
      const std::string where = "seed " + std::to_string(seed) + " op " + std::to_string(op);
      switch (pick(0, 9)) {
        case 7:
          Host()->SetAlphaValue(uint8_t(pick(100, 255)));
          break;
        case 8:
          // A client that goes away, unless it is the last one.
          if (alive.size() > 1) {
            delete control;
            alive.erase(alive.begin() + std::ptrdiff_t(which));
          }
          break;
        case 9:
          Host()->Minimize();
          Pump();
          Host()->Normalize();
          break;
        case 0:
          control->SetBounds(control->Left() + pick(-15, 15), control->Top() + pick(-15, 15),
                             control->Width(), control->Height());
          break;
        case 1:
          control->SetBounds(control->Left(), control->Top(), pick(0, 80), pick(0, 60));
          break;
        case 2:
          control->SetAlphaValue(uint8_t(pick(0, 255)));
          break;
        case 3:
          control->SetVisible(!control->Visible());
          break;
        case 4:
          MoveTo(pick(0, 239), pick(0, 159));
          break;
        case 5:
          Press(pick(0, 239), pick(0, 159));
          break;
        default:
          Release(pick(0, 239), pick(0, 159));
      }
      // Fades and zooms are caught in the middle as well as at their end.
      for (int steps = pick(0, 3); steps > 0 && Step(); --steps) {
      }
      ExpectWholePicture(where);
    }
    Pump();
    ExpectWholePicture("seed " + std::to_string(seed) + " at rest");
  }
}

TEST_F(DamageTest, RandomScenesComposeAsAWhole) {
  RandomScenes(false);
}

// Layers that hide others: what lies under an opaque picture is not drawn.
TEST_F(DamageTest, RandomOpaqueScenesComposeAsAWhole) {
  RandomScenes(true);
}

// A fade of one small button recomposes and pushes only that button's area.
TEST_F(DamageTest, AFadePushesOnlyTheButtonsArea) {
  Load(Skin(ImageList("Images1", {{240, 160, Pattern(1)},
                                  {20, 20, Solid(0xFFFF0000)},
                                  {20, 20, Solid(0x800000FF)}}) +
                "  object Back: TImageLayerControl\n    Width = 240\n    Height = 160\n"
                "    Vitrel = Vitrel1\n    Effect.Image = 0\n    Images = Images1\n  end\n"
                "  object Button1: TEffectButtonLayerControl\n    Left = 50\n    Top = 40\n"
                "    Width = 20\n    Height = 20\n    Images = Images1\n    Vitrel = Vitrel1\n"
                "    Effect.EffectStep = 5\n    Effect.ImageNormal = 1\n"
                "    Effect.ImageOver = 2\n  end\n",
            240, 160));
  TCustomVitrel* host = Host();
  // A mark outside the button survives the fade: nothing there is redrawn.
  host->Bitmap()->Bitmap()->SetPixel(5, 5, 0xFF123456);
  const uint32_t normal = PixelOf(*host->Bitmap(), 60, 50);
  MoveTo(60, 50);
  const int32_t presented = desktop.Window(form->Handle())->PresentCount;
  Pump();
  EXPECT_GT(desktop.Window(form->Handle())->PresentCount, presented);
  EXPECT_EQ(PixelOf(*host->Bitmap(), 5, 5), 0xFF123456u);
  EXPECT_NE(PixelOf(*host->Bitmap(), 60, 50), normal);
  // A change the host cannot bound composes everything again.
  host->SetAlphaValue(200);
  Pump();
  EXPECT_NE(PixelOf(*host->Bitmap(), 5, 5), 0xFF123456u);
}

// Under a picture that hides the whole damage for certain, clients are still
// asked to paint, once per Update, but have nothing left to draw into; once
// it no longer hides it, they draw into all of the damage again.
TEST_F(DamageTest, WhatAnOpaquePictureHidesIsPaintedButNotDrawn) {
  Load(Skin(ImageList("Images1", {{240, 160, Pattern(1)},
                                  {80, 60, OpaquePattern(3)},
                                  {20, 20, Solid(0xC0FF0000)},
                                  {20, 20, Solid(0x800000FF)}}) +
                "  object Back: TImageLayerControl\n    Width = 240\n    Height = 160\n"
                "    Vitrel = Vitrel1\n    Effect.Image = 0\n    Images = Images1\n  end\n"
                "  object Cover: TImageLayerControl\n    Left = 40\n    Top = 30\n"
                "    Width = 80\n    Height = 60\n    Vitrel = Vitrel1\n    Effect.Image = 1\n"
                "    Images = Images1\n  end\n"
                "  object Button1: TEffectButtonLayerControl\n    Left = 60\n    Top = 40\n"
                "    Width = 20\n    Height = 20\n    Images = Images1\n    Vitrel = Vitrel1\n"
                "    Effect.EffectStep = 5\n    Effect.ImageNormal = 2\n"
                "    Effect.ImageOver = 3\n  end\n",
            240, 160));
  TCustomVitrel* host = Host();
  // A client at the bottom of the stack that notes where it may draw.
  std::vector<TRect> clips;
  TVitrelLink bottom;
  bottom.SetOnChange([&] { clips.push_back(host->Bitmap()->Bitmap()->DrawClip()); });
  host->RegisterChanges(&bottom);
  for (const char* name : {"Back", "Cover", "Button1"})
    Find<TCustomLayerControl>(name)->SetCustomVitrel(host);
  Pump();
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0], host->Bitmap()->GetRect());  // a whole composition
  const int32_t presented = desktop.Window(form->Handle())->PresentCount;

  clips.clear();
  MoveTo(70, 50);  // the button fades to its hover picture, inside the cover
  Pump();
  EXPECT_GT(desktop.Window(form->Handle())->PresentCount, presented);
  // Every Update of the fade asked the hidden client once, with no room.
  ASSERT_FALSE(clips.empty());
  for (size_t i = 0; i < clips.size(); ++i) EXPECT_TRUE(clips[i].IsEmpty()) << i;
  ExpectWholePicture("hover");

  // A cover that lets a little through hides nothing.
  Find<TCustomLayerControl>("Cover")->SetAlphaValue(254);
  Pump();
  clips.clear();
  MoveTo(200, 140);  // the button fades back
  Pump();
  ASSERT_FALSE(clips.empty());
  for (size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(clips[i], Rect(60, 40, 80, 60)) << i;
  ExpectWholePicture("cover at 254");
}

}  // namespace
}  // namespace vitrel::testing
