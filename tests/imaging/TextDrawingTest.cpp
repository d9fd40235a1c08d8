// Text drawing: style value, colour and opacity, pixel size from |Height|,
// placement by alignment and layout, wrapping and clipping, rendering hints,
// both targets and the failure results.
#include "imaging/TextDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "imaging/Log.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {
namespace {

using testing::Pixels;

constexpr int32_t W = 240, H = 80;

// Color is a TColor with red in its lowest byte, so 0x0000FF makes a red font.
std::unique_ptr<TFont> MakeFont(int32_t Height, TFontStyles Style = {}, TColor Color = 0x000000) {
  auto font = std::make_unique<TFont>();
  font->SetName("DejaVu Sans");
  font->SetHeight(Height);
  font->SetStyle(Style);
  font->SetColor(Color);
  return font;
}

// A newly sized bitmap is fully transparent, which the ink measurements and the comparison with
// zero pixels rely on.
std::unique_ptr<TBitmap32> Canvas(int32_t Width = W, int32_t Height = H) {
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(Width, Height);
  return b;
}

struct TDrawn {
  std::unique_ptr<TBitmap32> Bitmap;
  bool Result = false;
  // The bounds of what was drawn; empty when the text left no visible pixel.
  TRect Ink() const { return Bitmap->FillingRect(); }
};

TDrawn Draw(const std::string& Text, const TFont& Font, TAlignment Alignment, TTextLayout Layout,
            TRect Rect = {0, 0, W, H}, uint8_t Alpha = 255,
            TTextRendering Rendering = trHintAntiAliasGridFit) {
  // The bitmap is W x H whatever Rect is, so ink that strays outside a smaller rectangle can still
  // be seen.
  TDrawn d{Canvas(), false};
  // DrawString32 takes a non-const font pointer, hence the cast.
  d.Result = DrawString32(d.Bitmap.get(), Text, const_cast<TFont*>(&Font), Alignment, Layout,
                          Rendering, Rect, Alpha);
  return d;
}

// Each style has its own bit: bold 1, italic 2, underline 4, strikeout 8. Italic with strikeout is
// therefore 2 + 8 = 10, and all four give 15.
TEST(TextDrawing, FontStyleValues) {
  struct Case {
    TFontStyles Style;
    int32_t Want;
  } cases[] = {
      {{}, 0},
      {{fsBold}, 1},
      {{fsItalic}, 2},
      {{fsBold, fsItalic}, 3},
      {{fsUnderline}, 4},
      {{fsBold, fsItalic, fsUnderline}, 7},
      {{fsStrikeOut}, 8},
      {{fsItalic, fsStrikeOut}, 10},
      {{fsBold, fsItalic, fsUnderline, fsStrikeOut}, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(FontStyleValue(*MakeFont(-12, c.Style)), c.Want) << c.Want;
}

TEST(TextDrawing, EnumerationsKeepTheirOrdinalsAndNames) {
  struct Case {
    const TEnumType& Type;
    int Ordinal;
    const char* Name;
  } cases[] = {
      {AlignmentType, taLeftJustify, "taLeftJustify"},
      {AlignmentType, taRightJustify, "taRightJustify"},
      {AlignmentType, taCenter, "taCenter"},
      {TextLayoutType, tlBottom, "tlBottom"},
      {TextRenderingType, trHintSystemDefault, "trHintSystemDefault"},
      {TextRenderingType, trHintAntiAlias, "trHintAntiAlias"},
      {TextRenderingType, trHintClearTypeGridFit, "trHintClearTypeGridFit"},
  };
  // Looks up the position by name and compares it with the enumerator, so reordering either the
  // names or the enumeration fails here.
  for (const Case& c : cases) EXPECT_EQ(c.Type.IndexOf(c.Name), c.Ordinal) << c.Name;
  // The platform's values these ordinals are handed on as.
  EXPECT_EQ(int(tlCenter), int(StringAlignmentCenter));
  // These ordinals reach the platform as plain numbers, so they must equal its constants and
  // cannot be renumbered freely.
  EXPECT_EQ(int(tlBottom), int(StringAlignmentFar));
  EXPECT_EQ(int(trHintAntiAliasGridFit), int(TextRenderingHintAntiAliasGridFit));
  EXPECT_EQ(int(trHintClearTypeGridFit), int(TextRenderingHintClearTypeGridFit));
  // The count catches a name added or dropped that the lookups above do not cover.
  EXPECT_EQ(TextRenderingType.Names.size(), 6u);
}

TEST(TextDrawing, PlacementFollowsAlignmentAndLayout) {
  const auto font = MakeFont(-20);
  struct Case {
    const char* Name;
    TAlignment Alignment;
    TTextLayout Layout;
    // Receives the bounds of the ink, not of the layout box. The limits leave some pixels of slack
    // because glyphs do not fill their line to the edge, vertically even less than horizontally.
    std::function<void(const TRect&)> Check;
  } cases[] = {
      {"left top", taLeftJustify, tlTop,
       [](const TRect& r) {
         EXPECT_LE(r.Left, 3);
         EXPECT_LE(r.Top, 8);
       }},
      {"centred", taCenter, tlCenter,
       [](const TRect& r) {
         // Centred means equal margins: ink from 100 to 140 in a width of 240 leaves 100 on both
         // sides.
         EXPECT_NEAR(r.Left, W - r.Right, 3);
         EXPECT_NEAR(r.Top, H - r.Bottom, 5);
       }},
      {"right bottom", taRightJustify, tlBottom,
       [](const TRect& r) {
         EXPECT_GE(r.Right, W - 3);
         EXPECT_GE(r.Bottom, H - 8);
         // Together with the next check this puts the ink wholly in the lower right quarter, so
         // text that merely spans the bitmap does not pass.
         EXPECT_GT(r.Top, H / 2);
         EXPECT_GT(r.Left, W / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDrawn d = Draw("Skin", *font, c.Alignment, c.Layout);
    EXPECT_TRUE(d.Result);
    // Stops here because the placement checks mean nothing for an empty rectangle.
    ASSERT_FALSE(d.Ink().IsEmpty());
    c.Check(d.Ink());
  }
}

TEST(TextDrawing, LayoutRectangleIsOffsetFromTheBitmapOrigin) {
  const auto font = MakeFont(-14);
  // Lies well away from the bitmap's corner, so text laid out from (0, 0) would miss the left
  // limit by far.
  const TRect box{100, 30, 200, 70};
  const TDrawn d = Draw("Offset", *font, taLeftJustify, tlTop, box);
  const TRect ink = d.Ink();
  EXPECT_GE(ink.Left, box.Left);
  EXPECT_LE(ink.Left, box.Left + 3);
  EXPECT_GE(ink.Top, box.Top);
  EXPECT_LE(ink.Top, box.Top + 6);
}

TEST(TextDrawing, LongTextWrapsAtWordsAndIsClippedToTheRectangle) {
  const auto font = MakeFont(-14);
  const std::string text = "several short words that cannot fit on one line";
  // A single word on one line gives the ink height that the wrapped text is measured against.
  const TDrawn one = Draw("several", *font, taLeftJustify, tlTop);
  const TRect narrow{10, 5, 90, H};
  const TDrawn wrapped = Draw(text, *font, taLeftJustify, tlTop, narrow);
  EXPECT_GE(wrapped.Ink().Left, narrow.Left);
  EXPECT_LE(wrapped.Ink().Right, narrow.Right);
  // More ink than two single lines are high can only come from text that was broken at the 80
  // pixel width.
  EXPECT_GT(wrapped.Ink().Height(), 2 * one.Ink().Height());

  // Lines below the rectangle are cut off, not moved up.
  const TRect low{10, 5, 90, 25};
  // Same left and right edges as before, but only 20 pixels high, too little for the lines seen
  // above.
  const TDrawn clipped = Draw(text, *font, taLeftJustify, tlTop, low);
  EXPECT_FALSE(clipped.Ink().IsEmpty());
  EXPECT_GE(clipped.Ink().Top, low.Top);
  EXPECT_LE(clipped.Ink().Bottom, low.Bottom);
  EXPECT_LE(clipped.Ink().Right, low.Right);
}

TEST(TextDrawing, SizeIsTheAbsoluteHeightInPixels) {
  const TDrawn negative = Draw("Hg", *MakeFont(-16), taLeftJustify, tlTop);
  const TDrawn positive = Draw("Hg", *MakeFont(16), taLeftJustify, tlTop);
  // Comparing every pixel, not just the bounds, shows that the sign of the height has no effect on
  // drawing.
  EXPECT_EQ(Pixels(*negative.Bitmap), Pixels(*positive.Bitmap));
  const TDrawn twice = Draw("Hg", *MakeFont(-32), taLeftJustify, tlTop);
  const double ratio = double(twice.Ink().Height()) / negative.Ink().Height();
  // The tolerance is there because fitting glyphs to whole pixels rounds small sizes, so doubling
  // the height does not exactly double the ink.
  EXPECT_NEAR(ratio, 2.0, 0.25);
  // The point size is not what counts.
  auto font = MakeFont(-16);
  font->SetHeight(-16);
  // 16 pixels at 96 dots per inch are 16 * 72 / 96 = 12 points. Text drawn by the point size would
  // come out a quarter smaller.
  EXPECT_EQ(font->Size(), 12);
}

// The highest alpha drawn and the colour of the pixels that reach it.
struct TInk {
  uint32_t MaxAlpha = 0;
  // Whole 0xAARRGGBB values, so callers mask off the alpha before comparing colours.
  std::vector<uint32_t> Solid;
  // True while each alpha seen is 0 or 255. It also holds for a blank bitmap, so a caller must
  // check separately that something was drawn.
  bool OnlyBinary = true;
};
TInk InkOf(const TBitmap32& b) {
  TInk ink;
  for (uint32_t p : Pixels(b)) ink.MaxAlpha = std::max(ink.MaxAlpha, p >> 24);
  // A second pass is needed because the highest alpha is known only after the first.
  for (uint32_t p : Pixels(b)) {
    const uint32_t a = p >> 24;
    // The extra test on a keeps Solid empty for a blank bitmap, where each pixel would otherwise
    // equal the maximum of 0.
    if (a == ink.MaxAlpha && a) ink.Solid.push_back(p);
    if (a != 0 && a != 255) ink.OnlyBinary = false;
  }
  return ink;
}

// TColor keeps red in the low byte, so 0x05336699 reads as red 99, green 66, blue 33 and becomes
// 0x996633. A system colour is not looked up: the low bytes of clWindowText are 000008, which
// gives red 08.
TEST(TextDrawing, ColourComesFromTheLowThreeBytesAndOpacityFromTheArgument) {
  struct Case {
    const char* Name;
    TColor Color;
    uint8_t Alpha;
    // Equals the opacity passed in, because a fully covered pixel takes it unchanged. The large
    // bold font has strokes broad enough to contain such pixels.
    uint32_t MaxAlpha;
    uint32_t Rgb;  // 0xRRGGBB of the fullest pixels
  } cases[] = {
      {"window text system colour", clWindowText, 255, 255, 0x080000},
      {"blue in TColor order", 0x00FF0000, 255, 255, 0x0000FF},
      {"top byte ignored", TColor(0x05336699), 255, 255, 0x996633},
      {"half opacity", 0x0000FF00, 128, 128, 0x00FF00},
  };
  for (const Case& c : cases) {
    const TDrawn d =
        Draw("MW", *MakeFont(-40, {fsBold}, c.Color), taLeftJustify, tlTop, {0, 0, W, H}, c.Alpha);
    const TInk ink = InkOf(*d.Bitmap);
    EXPECT_EQ(ink.MaxAlpha, c.MaxAlpha) << c.Name;
    ASSERT_FALSE(ink.Solid.empty()) << c.Name;
    // Only the fullest pixels are compared, which leaves the partly covered edges out of the
    // colour check.
    for (uint32_t p : ink.Solid) EXPECT_EQ(p & 0xFFFFFF, c.Rgb) << c.Name;
  }
  const TDrawn invisible = Draw("MW", *MakeFont(-40), taLeftJustify, tlTop, {0, 0, W, H}, 0);
  // Opacity 0 draws nothing but still counts as success.
  EXPECT_TRUE(invisible.Result);
  EXPECT_TRUE(invisible.Ink().IsEmpty());
}

TEST(TextDrawing, BlendsOverWhatIsThere) {
  auto bitmap = Canvas(60, 40);
  const TRect all{0, 0, 60, 40};
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 60; ++x) bitmap->Bitmap()->SetPixel(x, y, 0xFF0000FF);
  // Red text on the opaque blue just filled in. The temporary font lives until the whole call has
  // finished.
  ASSERT_TRUE(DrawString32(bitmap.get(), "O", MakeFont(-30, {}, 0x0000FF).get(), taCenter, tlCenter,
                           trHintAntiAlias, all, 255));
  bool partial = false;
  for (uint32_t p : Pixels(*bitmap)) {
    EXPECT_EQ(p >> 24, 0xFFu);  // still opaque everywhere
    const uint32_t r = (p >> 16) & 0xFF, b = p & 0xFF;
    if (r > 0 && r < 255) partial = true;
    // Coverage moves value from blue to red by the same amount: an edge pixel with red 100 must
    // keep blue 155. A wrong blend breaks the sum of 255.
    EXPECT_EQ(r + b, 255u) << std::hex << p;
  }
  // Without a mixed pixel the sum would hold trivially, since pure red and pure blue both add up
  // to 255.
  EXPECT_TRUE(partial);
}

TEST(TextDrawing, RenderingHintSelectsTheEdges) {
  const auto font = MakeFont(-24);
  const TDrawn binary =
      Draw("Round", *font, taLeftJustify, tlTop, {0, 0, W, H}, 255, trHintSingleBitPerPixel);
  EXPECT_TRUE(InkOf(*binary.Bitmap).OnlyBinary);
  // Needed because OnlyBinary is also true for a bitmap on which nothing was drawn.
  EXPECT_FALSE(binary.Ink().IsEmpty());
  const TDrawn smooth =
      Draw("Round", *font, taLeftJustify, tlTop, {0, 0, W, H}, 255, trHintAntiAlias);
  EXPECT_FALSE(InkOf(*smooth.Bitmap).OnlyBinary);
}

TEST(TextDrawing, ResultsAndLogging) {
  const auto font = MakeFont(-12);
  TBitmap32 empty;
  auto bitmap = Canvas();
  struct Case {
    const char* Name;
    // Stored as a function so that the call runs after the marker has been logged.
    std::function<bool()> Call;
    bool Want;
    // Just the start of the logged text is compared; null means the call must leave the log alone,
    // whether it succeeds or fails.
    const char* Prefix;  // logged, or null
  } cases[] = {
      {"empty string",
       [&] {
         return DrawString32(bitmap.get(), "", font.get(), taLeftJustify, tlTop, trHintAntiAlias,
                             {0, 0, W, H}, 255);
       },
       true, nullptr},
      // The platform refuses a bitmap without pixels; that is reported.
      {"empty bitmap",
       [&] {
         return DrawString32(&empty, "text", font.get(), taLeftJustify, tlTop, trHintAntiAlias,
                             {0, 0, 10, 10}, 255);
       },
       false, nullptr},
      {"no bitmap",
       [&] {
         return DrawString32(nullptr, "text", font.get(), taLeftJustify, tlTop, trHintAntiAlias,
                             {0, 0, 10, 10}, 255);
       },
       false,
       "DrawString32(ABitmap32: TBitmap32; AString: String; AFont: TFont; AAlignment: TAlignment; "
       "ATextLayout: TTextLayout; ATextRendering: TTextRendering; ARect: TRect; AAlphaValue: "
       "Byte) "},
      {"no font",
       [&] {
         return DrawString32(bitmap.get(), "text", nullptr, taLeftJustify, tlTop, trHintAntiAlias,
                             {0, 0, 10, 10}, 255);
       },
       false, "DrawString32("},
      {"device context without a bitmap",
       [&] {
         HDC dc = CreateCompatibleDC(nullptr);
         const bool r = DrawString(dc, "text", font.get(), taLeftJustify, tlTop, trHintAntiAlias,
                                   {0, 0, 10, 10}, 255);
         DeleteDC(dc);
         return r;
       },
       false, nullptr},
      {"no font on a device context",
       [&] {
         return DrawString(nullptr, "text", nullptr, taLeftJustify, tlTop, trHintAntiAlias,
                           {0, 0, 10, 10}, 255);
       },
       false,
       "DrawString(ADC: HDC; AString: String; AFont: TFont; AAlignment: TAlignment; ATextLayout: "
       "TTextLayout; ATextRendering: TTextRendering; ARect: TRect; AAlphaValue: Byte) "},
  };
  for (const Case& c : cases) {
    // A known last message makes silence testable: if the call logs nothing, SystemLog still
    // returns "marker".
    FLogClass->SetSystemLog("marker");
    EXPECT_EQ(c.Call(), c.Want) << c.Name;
    if (c.Prefix)
      EXPECT_EQ(FLogClass->SystemLog().rfind(c.Prefix, 0), 0u)
          << c.Name << ": " << FLogClass->SystemLog();
    else
      EXPECT_EQ(FLogClass->SystemLog(), "marker") << c.Name;
  }
  // None of the calls may have touched the bitmap they share. The comparison sits inside
  // EXPECT_TRUE so that a failure does not print two lists of 19200 pixels.
  EXPECT_TRUE(Pixels(*bitmap) == std::vector<uint32_t>(size_t(W) * H, 0u));
}

TEST(TextDrawing, DeviceContextGetsTheSamePlacement) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = W;
  // A negative height asks for rows from top to bottom, so pixel i is the same place in the
  // section and in the list from Pixels.
  info.bmiHeader.biHeight = -H;
  info.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  // The previous object is kept because it must be selected back before the section can be
  // deleted.
  HGDIOBJ old = SelectObject(dc, dib);
  const auto font = MakeFont(-20, {}, 0x0000FF);
  EXPECT_TRUE(DrawString(dc, "Skin", font.get(), taRightJustify, tlBottom, trHintAntiAlias,
                         {0, 0, W, H}, 255));
  const TDrawn same =
      Draw("Skin", *font, taRightJustify, tlBottom, {0, 0, W, H}, 255, trHintAntiAlias);
  // Premultiplied BGRA in the device context; the bitmap keeps straight alpha.
  const auto* dcPixels = static_cast<const uint8_t*>(bits);
  const std::vector<uint32_t> straight = Pixels(*same.Bitmap);
  for (int32_t i = 0; i < W * H; ++i) {
    const uint8_t alpha = dcPixels[4 * i + 3];
    EXPECT_EQ(alpha, straight[size_t(i)] >> 24) << i;
    // Premultiplied and straight colour agree only at full alpha, so the red byte, third in BGRA
    // order, is checked there alone.
    if (alpha == 255) {
      EXPECT_EQ(dcPixels[4 * i + 2], 255) << i;
    }
  }
  // Order matters: a bitmap cannot be deleted properly while it is still selected into a device
  // context.
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}

}  // namespace
}  // namespace vitrel
