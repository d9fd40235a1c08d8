/*
 * Tests text drawing end to end by looking at the pixels it leaves. Most tests fill a TDraw, pass
 * it through Draw onto a TGuardedSurface, and then examine the ink box, single pixels or the guard
 * bytes. Exact glyph shapes are not fixed; the checks compare two renderings with each other or
 * allow a tolerance around font metrics. The last groups feed in bad arguments, extreme placements
 * and broken UTF-8, which must be refused or drawn without writing outside the target.
 */
#include "platform/graphics/text/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vitrel {
namespace {

constexpr uint8_t kGuard = 0xA5;

// Pixel memory with guard bytes around it and padding at the end of each row,
// so any write outside the surface shows.
class TGuardedSurface {
 public:
  // Allocates two rows more than the height, so a full guard row lies above and below the surface,
  // and each row ends in 12 guard bytes. A 10 x 5 BGR24 surface has a stride of 10 * 3 + 12 = 42
  // and takes 42 * 7 bytes. Only the visible pixels are overwritten with fill.
  TGuardedSurface(int32_t width, int32_t height, TSurfaceFormat format = sfStraightARGB,
                  uint8_t fill = 0)
      : FBpp(format == sfBGR24 ? 3 : 4),
        FStride(width * FBpp + 12),
        FMemory(size_t(FStride) * (height + 2), kGuard) {
    FSurface = {FMemory.data() + FStride, width, height, FStride, format};
    for (int32_t y = 0; y < height; ++y) std::fill_n(FSurface.Row(y), width * FBpp, fill);
  }
  const TGPSurface& Surface() const { return FSurface; }
  uint8_t* At(int32_t x, int32_t y) const { return FSurface.Row(y) + x * FBpp; }
  uint8_t Alpha(int32_t x, int32_t y) const { return At(x, y)[3]; }

  // Rows -1 and Height are guards along their whole stride; rows between them are checked only
  // from the end of the pixels. A stray write that happens to store 0xA5 goes unnoticed.
  bool GuardsIntact() const {
    for (int32_t y = -1; y <= FSurface.Height; ++y) {
      const uint8_t* row = FMemory.data() + size_t(FStride) * (y + 1);
      const bool inside = y >= 0 && y < FSurface.Height;
      for (int32_t i = inside ? FSurface.Width * FBpp : 0; i < FStride; ++i)
        if (row[i] != kGuard) return false;
    }
    return true;
  }

  // Bounding box of the pixels with a byte that differs from fill; Width 0
  // when none.
  TGPRect InkBox(uint8_t fill = 0) const {
    // The box starts inverted, so the first inked pixel sets all four sides, and x1 still at -1
    // means no ink. Both ends are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    int32_t x0 = FSurface.Width, y0 = FSurface.Height, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < FSurface.Height; ++y)
      for (int32_t x = 0; x < FSurface.Width; ++x)
        if (Inked(x, y, fill)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  // Looks at alpha as well as colour. Black text on a cleared surface would otherwise be missed,
  // since only its alpha byte differs from 0.
  bool Inked(int32_t x, int32_t y, uint8_t fill = 0) const {
    const uint8_t* p = At(x, y);
    return std::any_of(p, p + FBpp, [&](uint8_t v) { return v != fill; });
  }

  // Compares guards and padding too, so it is meant for surfaces of equal size, format and fill.
  bool SameAs(const TGuardedSurface& other) const { return FMemory == other.FMemory; }

 private:
  // FBpp, FStride and FMemory must stay in this order: members are initialised as declared, and
  // each initialiser uses the ones before it.
  int32_t FBpp;
  int32_t FStride;
  std::vector<uint8_t> FMemory;
  // Points into FMemory, one stride past its start, so the vector must not be resized after
  // construction.
  TGPSurface FSurface;
};

// The settings of one draw call with defaults, so a test names only what it varies. Transform is a
// borrowed pointer to six floats that must live until Draw returns; null means no transform.
struct TDraw {
  std::string Text = "Hx";
  float Size = 20;
  int32_t Style = FontStyleRegular;
  std::string Family = "DejaVu Sans";
  TGPRectF Layout = {0, 0, 0, 0};
  StringAlignment Align = StringAlignmentNear;
  StringAlignment LineAlign = StringAlignmentNear;
  int32_t Flags = 0;
  TextRenderingHint Hint = TextRenderingHintAntiAliasGridFit;
  ARGB Color = 0xFF000000;
  const float* Transform = nullptr;
};

// Turns the settings into font, format and brush objects and returns the renderer's status for the
// caller to check. The length -1 means that the text runs to its terminating zero.
Status Draw(const TGuardedSurface& s, const TDraw& d) {
  TGPFont font(d.Family, d.Size, d.Style, UnitPixel);
  TGPStringFormat format(d.Flags);
  format.SetAlignment(d.Align);
  format.SetLineAlignment(d.LineAlign);
  TGPSolidBrush brush(d.Color);
  return DrawStringOnSurface(s.Surface(), d.Transform, d.Hint, d.Text.c_str(), -1, font, d.Layout,
                             &format, brush);
}

// Rows with ink, grouped into bands separated by blank rows: the text lines.
int32_t LineCount(const TGuardedSurface& s) {
  // Counts a line at each step from a blank row to an inked one, so ink in rows 4-18 and 27-41
  // gives 2. It needs a surface filled with 0, and lines whose ink touches would count as one.
  int32_t lines = 0;
  bool previous = false;
  for (int32_t y = 0; y < s.Surface().Height; ++y) {
    bool any = false;
    for (int32_t x = 0; x < s.Surface().Width && !any; ++x) any = s.Inked(x, y);
    if (any && !previous) ++lines;
    previous = any;
  }
  return lines;
}

struct TPlacementCase {
  StringAlignment Align;
  StringAlignment LineAlign;
};

class TextPlacement : public testing::TestWithParam<TPlacementCase> {};

TEST_P(TextPlacement, InkSitsWhereTheAlignmentsSay) {
  // Spans x 30 to 230 and y 10 to 90, so the centre is at (130, 50). The surface leaves room on
  // all sides for misplaced ink to show.
  const TGPRectF layout = {30, 10, 200, 80};
  TGuardedSurface s(260, 100);
  TDraw d;
  d.Text = "HxH";
  d.Layout = layout;
  d.Align = GetParam().Align;
  d.LineAlign = GetParam().LineAlign;
  ASSERT_EQ(Draw(s, d), Ok);
  const TGPRect ink = s.InkBox();
  // An empty box would make the comparisons below meaningless, so stop here.
  ASSERT_GT(ink.Width, 0);
  // The ink box lies within the logical box by the side bearings (a pixel or
  // two horizontally) and by the line's ascent/descent gaps vertically.
  switch (d.Align) {
    case StringAlignmentNear:
      EXPECT_NEAR(ink.X, layout.X, 3);
      break;
    case StringAlignmentCenter:
      EXPECT_NEAR(ink.X + ink.Width / 2.0, layout.X + layout.Width / 2, 2);
      break;
    case StringAlignmentFar:
      EXPECT_NEAR(ink.X + ink.Width, layout.X + layout.Width, 3);
      break;
  }
  // At 20 px DejaVu puts about 4 px above the cap height and 5 px below the
  // baseline of a line without descenders.
  switch (d.LineAlign) {
    // With this layout the ink is expected to start near y = 14 for Near, be centred near 50 for
    // Center and end near 85 for Far.
    case StringAlignmentNear:
      EXPECT_NEAR(ink.Y, layout.Y + 4, 2.5);
      break;
    case StringAlignmentCenter:
      EXPECT_NEAR(ink.Y + ink.Height / 2.0, layout.Y + layout.Height / 2, 2.5);
      break;
    case StringAlignmentFar:
      EXPECT_NEAR(ink.Y + ink.Height, layout.Y + layout.Height - 5, 2.5);
      break;
  }
  EXPECT_TRUE(s.GuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(
    AllAlignments, TextPlacement,
    testing::Values(TPlacementCase{StringAlignmentNear, StringAlignmentNear},
                    TPlacementCase{StringAlignmentCenter, StringAlignmentCenter},
                    TPlacementCase{StringAlignmentFar, StringAlignmentFar},
                    TPlacementCase{StringAlignmentNear, StringAlignmentFar},
                    TPlacementCase{StringAlignmentFar, StringAlignmentNear},
                    TPlacementCase{StringAlignmentCenter, StringAlignmentNear}));

// Near does not flip to the right edge for Arabic text. The layout runs from x = 10 to 230, so
// Near must start the ink before 15 and Far must end it after 225.
TEST(TextPlacementRtl, NearIsTheLeftEdgeForRightToLeftScriptsToo) {
  for (StringAlignment align : {StringAlignmentNear, StringAlignmentFar}) {
    TGuardedSurface s(240, 40);
    TDraw d;
    d.Text = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";  // an Arabic word
    d.Layout = {10, 0, 220, 40};
    d.Align = align;
    ASSERT_EQ(Draw(s, d), Ok);
    const TGPRect ink = s.InkBox();
    ASSERT_GT(ink.Width, 0);
    if (align == StringAlignmentNear)
      EXPECT_LT(ink.X, 15);
    else
      EXPECT_GT(ink.X + ink.Width, 225);
  }
}

// Measures with an empty layout rectangle, so no width limit wraps the text, and with the same
// hint that TDraw uses by default, so the result fits what Draw produces.
float TextWidth(const std::string& text, float size = 20) {
  TGPFont font("DejaVu Sans", size, 0, UnitPixel);
  TGPRectF box;
  EXPECT_EQ(MeasureStringExtent(text.c_str(), -1, font, {0, 0, 0, 0}, nullptr,
                                TextRenderingHintAntiAliasGridFit, box),
            Ok);
  return box.Width;
}

TEST(TextWrapping, BreaksAtWordBoundariesAndBreaksOverlongWords) {
  // Wide enough for the longest word, too narrow for two words.
  const float width = TextWidth("gamma") + 4;
  // Guards the setup: if two words fitted in the width, the expected line counts would be wrong.
  ASSERT_LT(width, TextWidth("alpha beta"));
  struct {
    const char* Text;
    int32_t Flags;
    int32_t Lines;
  } cases[] = {
      {"alpha beta gamma", 0, 3},
      {"alpha beta gamma", StringFormatFlagsNoWrap, 1},
      {"abcdefghijklmnopqrstuvwxyzabcdefghij", 0, 0},  // at least 3, see below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TGuardedSurface s(400, 160);
    TDraw d;
    d.Text = c.Text;
    d.Layout = {10, 0, width, 160};
    // Clipping is off so that a line running past the rectangle leaves visible ink instead of
    // being cut, which would hide a missing break.
    d.Flags = c.Flags | StringFormatFlagsNoClip;
    ASSERT_EQ(Draw(s, d), Ok);
    const TGPRect ink = s.InkBox();
    if (c.Lines == 0) {
      EXPECT_GE(LineCount(s), 3);
      EXPECT_LE(ink.X + ink.Width, 10 + width + 1);  // the word was broken, not run past
    } else {
      EXPECT_EQ(LineCount(s), c.Lines);
    }
    if (c.Lines == 3) {
      // Each line is one whole word: the first is exactly as wide as "alpha".
      TGuardedSurface single(400, 160);
      d.Text = "alpha";
      ASSERT_EQ(Draw(single, d), Ok);
      // Scans only the top 30 of 160 rows for the first line's right edge. The left edge ink.X
      // comes from the box around all three lines, so the widths agree only if the first line
      // starts at that column.
      EXPECT_EQ(single.InkBox().Width, [&] {
        int32_t x1 = -1;
        for (int32_t y = 0; y < 30; ++y)
          for (int32_t x = 0; x < 400; ++x)
            if (s.Inked(x, y)) x1 = std::max(x1, x);
        return x1 - ink.X + 1;
      }());
    }
  }
}

TEST(TextClipping, InkStaysInsideTheLayoutRectangleUnlessNoClip) {
  const TGPRectF layout = {20.0f, 15.0f, 70.0f, 30.0f};
  // The second pass proves that the text does overflow; without it the clipping check could
  // succeed on text that simply fits.
  for (int32_t flags : {0, StringFormatFlagsNoClip}) {
    TGuardedSurface s(200, 120);
    TDraw d;
    d.Text = "Wrapped words that overflow the small rectangle";
    d.Layout = layout;
    d.Flags = flags;
    ASSERT_EQ(Draw(s, d), Ok);
    const TGPRect ink = s.InkBox();
    // The limits are the layout's own edges: 20 + 70 = 90 and 15 + 30 = 45.
    const bool inside =
        ink.X >= 20 && ink.Y >= 15 && ink.X + ink.Width <= 90 && ink.Y + ink.Height <= 45;
    EXPECT_EQ(inside, flags == 0) << "flags " << flags;
    EXPECT_TRUE(s.GuardsIntact());
  }
}

TEST(TextSize, PixelUnitGivesTheEmHeightAndPointsConvertAt96Dpi) {
  // DejaVu Sans' cap height is 0.729 em: 29.2 px at 40 px.
  struct {
    float Size;
    Unit U;
  } cases[] = {{40, UnitPixel}, {30, UnitPoint}};
  for (const auto& c : cases) {
    TGuardedSurface s(100, 80);
    TGPFont font("DejaVu Sans", c.Size, 0, c.U);
    // A point is 1/72 inch, so 30 points at 96 dpi are 30 * 96 / 72 = 40 pixels, and both cases
    // must then give the same cap height.
    EXPECT_FLOAT_EQ(font.GetPixelSize(), 40.0f);
    ASSERT_EQ(DrawStringOnSurface(s.Surface(), nullptr, TextRenderingHintAntiAlias, "H", -1, font,
                                  {0, 0, 100, 80}, nullptr, TGPSolidBrush(0xFF000000)),
              Ok);
    const TGPRect ink = s.InkBox();
    EXPECT_GE(ink.Height, 28);
    EXPECT_LE(ink.Height, 31);
  }
}

// Draws the same text three times: in opaque black to obtain the coverage of each pixel, in the
// test colour over nothing, and in that colour over a half-transparent background. The first image
// then predicts the other two pixel by pixel.
TEST(TextColour, FullCoverageIsTheBrushAndPartialCoverageFollowsStraightOver) {
  for (ARGB color : {0xFF336699u, 0x80336699u}) {
    SCOPED_TRACE(color);
    TGuardedSurface mask(120, 40);
    TDraw d;
    d.Text = "Hello";
    d.Layout = {0, 0, 120, 40};
    d.Color = 0xFF000000;
    ASSERT_EQ(Draw(mask, d), Ok);  // alpha = coverage

    TGuardedSurface clear(120, 40);
    d.Color = color;
    ASSERT_EQ(Draw(clear, d), Ok);
    // Over a half-transparent background of another colour.
    TGuardedSurface back(120, 40);
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 120; ++x) {
        uint8_t* p = back.At(x, y);
        p[0] = 200, p[1] = 10, p[2] = 90, p[3] = 100;
      }
    ASSERT_EQ(Draw(back, d), Ok);

    int32_t full = 0, partial = 0;
    const double a = (color >> 24) / 255.0;
    const double cs[3] = {0x99, 0x66, 0x33}, cd[3] = {200, 10, 90}, ad = 100 / 255.0;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 120; ++x) {
        const uint8_t c = mask.Alpha(x, y);
        const uint8_t* p = clear.At(x, y);
        // Over a clear surface straight alpha keeps the brush's colour bytes unscaled, so these
        // values hold for the half-transparent brush too, and only the alpha byte differs.
        if (c == 255) {
          ++full;
          EXPECT_EQ(p[0], 0x99);
          EXPECT_EQ(p[1], 0x66);
          EXPECT_EQ(p[2], 0x33);
          EXPECT_EQ(p[3], color >> 24);
        }
        if (c > 0 && c < 255) ++partial;
        // Example for the half-transparent brush at full coverage: as = 0.502 and ad = 0.392 give
        // ao = 0.697, so alpha is about 178 and blue (153 * 0.502 + 200 * 0.392 * 0.498) / 0.697,
        // about 166. Where c is 0 the formula returns the background, and ad above 0 keeps ao from
        // being zero.
        const double as = a * c / 255.0;
        const double ao = as + ad * (1 - as);
        const uint8_t* q = back.At(x, y);
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_NEAR(q[ch], (cs[ch] * as + cd[ch] * ad * (1 - as)) / ao, 1.0) << x << "," << y;
        ASSERT_NEAR(q[3], ao * 255, 1.0);
      }
    // Makes sure that both kinds of pixel occurred, so the checks above did not pass on an empty
    // image.
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 20);
  }
}

TEST(TextHints, SingleBitHintsGiveOnlyFullOrNoCoverage) {
  struct {
    TextRenderingHint Hint;
    bool Binary;
  } cases[] = {
      {TextRenderingHintSystemDefault, false},    {TextRenderingHintSingleBitPerPixelGridFit, true},
      {TextRenderingHintSingleBitPerPixel, true}, {TextRenderingHintAntiAliasGridFit, false},
      {TextRenderingHintAntiAlias, false},        {TextRenderingHintClearTypeGridFit, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Hint);
    TGuardedSurface s(160, 40);
    TDraw d;
    d.Text = "Rounded Sways";
    d.Layout = {0, 0, 160, 40};
    d.Hint = c.Hint;
    ASSERT_EQ(Draw(s, d), Ok);
    std::set<uint8_t> values;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 160; ++x) values.insert(s.Alpha(x, y));
    EXPECT_TRUE(values.count(255));
    // 255 is known to be present and the blank background supplies 0, so a size of 2 means no
    // partial coverage at all. Smoothed text must add further values.
    EXPECT_EQ(values.size() == 2, c.Binary);
  }
}

TEST(TextHints, OutOfRangeHintIsRefused) {
  TGuardedSurface s(20, 20);
  TDraw d;
  // The valid hints run from 0 to 5, so 6 is the first value past the end.
  d.Hint = TextRenderingHint(6);
  EXPECT_EQ(Draw(s, d), InvalidParameter);
}

TEST(TextDecorations, UnderlineAndStrikeoutCrossTheGapBetweenLetters) {
  // Two bars with a wide gap: only a decoration line puts ink in the gap,
  // below the baseline for underline and at mid height for strike-out.
  struct {
    int32_t Style;
    bool Below, Middle;
  } cases[] = {{FontStyleRegular, false, false},
               {FontStyleUnderline, true, false},
               {FontStyleStrikeout, false, true},
               {FontStyleUnderline | FontStyleStrikeout, true, true}};
  // The undecorated text supplies the reference box: its top and bottom are those of the bars, and
  // its middle column falls in the gap.
  TGuardedSurface plain(200, 60);
  TDraw d;
  d.Text = "I      I";
  d.Size = 30;
  d.Layout = {0, 0, 200, 60};
  ASSERT_EQ(Draw(plain, d), Ok);
  const TGPRect bars = plain.InkBox();
  const int32_t gapX = bars.X + bars.Width / 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Style);
    TGuardedSurface s(200, 60);
    d.Style = c.Style;
    ASSERT_EQ(Draw(s, d), Ok);
    bool below = false, middle = false;
    for (int32_t y = 0; y < 60; ++y) {
      if (!s.Inked(gapX, y)) continue;
      // Ink at or under the bars' lower edge counts as underline, and ink strictly between top and
      // bottom as strike-out. Other rows, such as the top one, set neither flag.
      if (y >= bars.Y + bars.Height) below = true;
      if (y > bars.Y && y < bars.Y + bars.Height) middle = true;
    }
    EXPECT_EQ(below, c.Below);
    EXPECT_EQ(middle, c.Middle);
  }
}

// Uses the straight-alpha image as reference and converts its pixels to what the other formats
// should hold. The BGR target has no alpha, so it starts white and the ink is blended onto that.
TEST(TextTargets, PremultipliedAndBgr24TargetsGetTheSameInk) {
  TDraw d;
  d.Text = "Target";
  d.Layout = {2, 2, 100, 36};
  d.Color = 0xC0E08020;
  TGuardedSurface straight(110, 40);
  ASSERT_EQ(Draw(straight, d), Ok);
  TGuardedSurface premultiplied(110, 40, sfPremultipliedBGRA);
  ASSERT_EQ(Draw(premultiplied, d), Ok);
  TGuardedSurface bgr(110, 40, sfBGR24, 255);
  ASSERT_EQ(Draw(bgr, d), Ok);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 110; ++x) {
      const uint8_t* s = straight.At(x, y);
      const uint8_t* p = premultiplied.At(x, y);
      const uint8_t* b = bgr.At(x, y);
      const double a = s[3] / 255.0;
      ASSERT_NEAR(p[3], s[3], 1);
      for (int ch = 0; ch < 3; ++ch) {
        // For a fully covered pixel a = 192 / 255 = 0.753, so blue 32 becomes about 24 when
        // premultiplied and 24 + 255 * 0.247, about 87, on white. The tolerances absorb rounding
        // in both images.
        ASSERT_NEAR(p[ch], s[ch] * a, 1.0) << x << "," << y;
        ASSERT_NEAR(b[ch], s[ch] * a + 255 * (1 - a), 1.5) << x << "," << y;
      }
    }
  // White counts as blank here, so InkBox needs 255 as its fill.
  EXPECT_GT(bgr.InkBox(255).Width, 50);
  EXPECT_TRUE(premultiplied.GuardsIntact());
  EXPECT_TRUE(bgr.GuardsIntact());
}

TEST(TextFamilies, UnknownFamilyFallsBackToSansSerif) {
  const TGPFontFamily unknown("No Such Family 9000");
  EXPECT_FALSE(unknown.IsRequestedFamily());
  EXPECT_EQ(unknown.GetFamilyName(), TGPFontFamily::GenericSansSerif().GetFamilyName());
  // The lookup ignores case but reports the family's own spelling.
  EXPECT_EQ(TGPFontFamily("dejavu sans mono").GetFamilyName(), "DejaVu Sans Mono");
  EXPECT_TRUE(TGPFontFamily("dejavu sans mono").IsRequestedFamily());

  TGuardedSurface a(120, 40), b(120, 40);
  TDraw d;
  d.Layout = {0, 0, 120, 40};
  d.Family = "No Such Family 9000";
  ASSERT_EQ(Draw(a, d), Ok);
  d.Family = TGPFontFamily::GenericSansSerif().GetFamilyName();
  ASSERT_EQ(Draw(b, d), Ok);
  // Drawing with the unknown name must match drawing with the fallback family byte for byte; the
  // width check after it rules out two blank images.
  EXPECT_TRUE(a.SameAs(b));
  EXPECT_GT(a.InkBox().Width, 0);
}

TEST(TextTransform, TranslationMovesInkExactlyAndScaleEnlargesIt) {
  TDraw d;
  d.Text = "Move";
  d.Layout = {10, 5, 100, 30};
  TGuardedSurface base(200, 100);
  ASSERT_EQ(Draw(base, d), Ok);

  // The six values are two axis vectors followed by the offset, so this moves the text by (40,
  // 30). Moving the layout from (10, 5) to (50, 35) must give the same bytes.
  const float translate[6] = {1, 0, 0, 1, 40, 30};
  TGuardedSurface moved(200, 100);
  d.Transform = translate;
  ASSERT_EQ(Draw(moved, d), Ok);
  d.Transform = nullptr;
  d.Layout = {50, 35, 100, 30};
  TGuardedSurface shifted(200, 100);
  ASSERT_EQ(Draw(shifted, d), Ok);
  EXPECT_TRUE(moved.SameAs(shifted));

  const float scale[6] = {2, 0, 0, 2, 0, 0};
  d.Layout = {10, 5, 100, 30};
  d.Transform = scale;
  TGuardedSurface scaled(200, 100);
  ASSERT_EQ(Draw(scaled, d), Ok);
  const TGPRect b = base.InkBox(), s = scaled.InkBox();
  // Glyph edges round differently at each size, so doubling is checked only to within 3 pixels.
  EXPECT_NEAR(s.Width, 2 * b.Width, 3);
  EXPECT_NEAR(s.Height, 2 * b.Height, 3);
  EXPECT_NEAR(s.X, 2 * b.X, 3);

  // The determinant is 1 * 1 - 1 * 1 = 0, which flattens the text onto a line. That is not an
  // error: the call returns Ok and draws nothing.
  const float singular[6] = {1, 1, 1, 1, 0, 0};
  TGuardedSurface flat(200, 100);
  d.Transform = singular;
  EXPECT_EQ(Draw(flat, d), Ok);
  EXPECT_EQ(flat.InkBox().Width, 0);
}

TEST(TextBounds, TextReachingPastEveryEdgeIsCutAtTheTarget) {
  // A turn by 30 degrees, with cosine 0.866 and sine 0.5.
  const float rotate[6] = {0.8660254f, 0.5f, -0.5f, 0.8660254f, 0, 0};
  struct {
    TGPRectF Layout;
    const float* Transform;
  } cases[] = {{{-30, -12, 400, 100}, nullptr},
               {{20, 20, 400, 100}, nullptr},
               {{-10, -40, 60, 200}, rotate}};
  for (const auto& c : cases) {
    TGuardedSurface s(50, 30);
    TDraw d;
    d.Text = "Overflowing text in every direction and more";
    d.Size = 24;
    d.Layout = c.Layout;
    d.Transform = c.Transform;
    // Without clipping to the layout, the target's own edges are all that limits the ink.
    d.Flags = StringFormatFlagsNoClip;
    ASSERT_EQ(Draw(s, d), Ok);
    EXPECT_GT(s.InkBox().Width, 0);
    EXPECT_TRUE(s.GuardsIntact());
  }
}

TEST(TextArguments, BadArgumentsAreRefusedAndEmptyTextDrawsNothing) {
  // One surface serves all the cases, so the check after the loop catches ink left by any of them.
  TGuardedSurface s(40, 20);
  const TGPFont font("DejaVu Sans", 12, 0, UnitPixel);
  const TGPSolidBrush brush(0xFF000000);
  const float nan = std::nanf("");
  const float nanMatrix[6] = {1, 0, 0, 1, nan, 0};
  // Stretches one axis by 3000, which takes the 12 px font to 36000 px. The factor sits off the
  // diagonal, so a check of the diagonal values alone would miss it.
  const float hugeScale[6] = {0, 3000, 1, 0, 0, 0};
  const TGPRectF rect = {0, 0, 40, 20};
  struct {
    const char* Text;
    int32_t Length;
    TGPFont Font;
    TGPRectF Layout;
    const float* Transform;
    Status Expected;
  } cases[] = {
      {nullptr, 3, font, rect, nullptr, InvalidParameter},
      {"H", -2, font, rect, nullptr, InvalidParameter},
      {"H", -1, TGPFont("DejaVu Sans", 0, 0, UnitPixel), rect, nullptr, InvalidParameter},
      {"H", -1, TGPFont("DejaVu Sans", nan, 0, UnitPixel), rect, nullptr, InvalidParameter},
      {"H", -1, TGPFont("DejaVu Sans", 12, 0, UnitDisplay), rect, nullptr, InvalidParameter},
      {"H", -1, font, {nan, 0, 40, 20}, nullptr, InvalidParameter},
      {"H", -1, font, rect, nanMatrix, InvalidParameter},
      // Beyond what the font engine can scale, also through the transform.
      {"H", -1, TGPFont("DejaVu Sans", 40000, 0, UnitPixel), rect, nullptr, InvalidParameter},
      {"H", -1, font, rect, hugeScale, InvalidParameter},
      {"", -1, font, rect, nullptr, Ok},
      {nullptr, 0, font, rect, nullptr, Ok},
      {"H", -1, font, {0, 0, -5, 20}, nullptr, Ok},
  };
  // A null text is accepted only with length 0, and a length below -1 is refused. Empty text and a
  // negative layout width are valid requests that draw nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(DrawStringOnSurface(s.Surface(), c.Transform, TextRenderingHintAntiAlias, c.Text,
                                  c.Length, c.Font, c.Layout, nullptr, brush),
              c.Expected);
  }
  EXPECT_EQ(s.InkBox().Width, 0);
  EXPECT_TRUE(s.GuardsIntact());
  EXPECT_EQ(DrawStringOnSurface(TGPSurface{}, nullptr, TextRenderingHintAntiAlias, "H", -1, font,
                                rect, nullptr, brush),
            InvalidParameter);
}

TEST(TextBounds, RandomPlacementsNeverTouchMemoryOutsideTheTarget) {
  // Every random choice below draws from this one generator, so adding, removing or reordering a
  // draw changes all later rounds.
  std::mt19937 rng(1218);
  auto real = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  // Besides plain text these cover an explicit line break, multi-byte characters followed by
  // invalid bytes, one overlong word, and whitespace alone.
  const char* texts[] = {"Hg", "wrap these words\nand lines", "\xE2\x82\xAC\xC3\xA9 \xFF\xFE",
                         "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", "\t \r\n"};
  const TSurfaceFormat formats[] = {sfStraightARGB, sfPremultipliedBGRA, sfBGR24};
  int drawn = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const uint8_t fill = uint8_t(rng());
    TGuardedSurface s(1 + int32_t(rng() % 48), 1 + int32_t(rng() % 32), formats[rng() % 3], fill);
    // One round in five uses scale 0, which makes the matrix singular whatever the shear added
    // below.
    const float angle = real(-3.2f, 3.2f), scale = rng() % 5 == 0 ? 0.0f : real(0.2f, 3.0f);
    const float m[6] = {
        scale * std::cos(angle), scale * std::sin(angle), -scale * std::sin(angle) + real(-1, 1),
        scale * std::cos(angle), real(-60, 60),           real(-60, 60)};
    // One round in ten moves the layout's origin up to tens of millions of units away, to strain
    // coordinate arithmetic.
    const float far = rng() % 10 == 0 ? 1e6f : 1.0f;
    TDraw d;
    d.Text = texts[rng() % 5];
    d.Size = real(0.5f, 60.0f);
    d.Style = int32_t(rng() % 16);
    d.Layout = {real(-40, 30) * far, real(-30, 20) * far, rng() % 4 == 0 ? 0 : real(-10, 120),
                rng() % 4 == 0 ? 0 : real(-10, 120)};
    d.Align = StringAlignment(rng() % 3);
    d.LineAlign = StringAlignment(rng() % 3);
    d.Flags = (rng() % 2 ? StringFormatFlagsNoClip : 0) |
              (rng() % 3 ? 0 : StringFormatFlagsNoWrap) |
              (rng() % 5 ? 0 : StringFormatFlagsDirectionVertical);
    d.Hint = TextRenderingHint(rng() % 6);
    d.Color = ARGB(rng());
    d.Transform = rng() % 3 ? m : nullptr;
    // However odd the combination, these are valid arguments, so each round must return Ok, even
    // where nothing can be drawn.
    ASSERT_EQ(Draw(s, d), Ok);
    ASSERT_TRUE(s.GuardsIntact());
    // Counts the rounds that changed at least one pixel from its random fill.
    drawn += s.InkBox(fill).Width > 0;
  }
  EXPECT_GT(drawn, 30);  // the loop does reach the pixels
}

TEST(TextArguments, LengthCountsBytesAndBrokenUtf8StillDraws) {
  TDraw d;
  d.Layout = {0, 0, 100, 30};
  const TGPFont font("DejaVu Sans", 20, 0, UnitPixel);
  const TGPSolidBrush brush(0xFF000000);
  TGuardedSurface one(100, 30), prefix(100, 30), broken(100, 30);
  ASSERT_EQ(
      DrawStringOnSurface(one.Surface(), nullptr, d.Hint, "H", -1, font, d.Layout, nullptr, brush),
      Ok);
  ASSERT_EQ(DrawStringOnSurface(prefix.Surface(), nullptr, d.Hint, "HHHH", 1, font, d.Layout,
                                nullptr, brush),
            Ok);
  // A length of 1 must draw just the first of the four letters, with the same bytes as a
  // one-letter string.
  EXPECT_TRUE(one.SameAs(prefix));
  ASSERT_EQ(DrawStringOnSurface(broken.Surface(), nullptr, d.Hint, "H\xC3(H", -1, font, d.Layout,
                                nullptr, brush),
            Ok);
  // The byte C3 opens a two-byte sequence that the bracket does not complete. Ink wider than two
  // letters shows that drawing did not stop at the bad byte.
  EXPECT_GT(broken.InkBox().Width, 2 * one.InkBox().Width);
}

TEST(TextDirection, VerticalTextRunsDownTheRectangle) {
  TGuardedSurface s(60, 200);
  TDraw d;
  d.Text = "HHHHH";
  d.Layout = {0, 0, 60, 200};
  d.Flags = StringFormatFlagsDirectionVertical;
  ASSERT_EQ(Draw(s, d), Ok);
  const TGPRect ink = s.InkBox();
  // Five letters stacked downwards make the ink much taller than wide; a horizontal run would give
  // the reverse.
  EXPECT_GT(ink.Height, 3 * ink.Width);
  EXPECT_LT(ink.Y, 5);   // near: the top
  EXPECT_GT(ink.X, 30);  // first line at the right
}

TEST(StringFormat, RejectsAlignmentsOutsideTheThree) {
  TGPStringFormat f;
  EXPECT_EQ(f.SetAlignment(StringAlignmentFar), Ok);
  EXPECT_EQ(f.SetAlignment(StringAlignment(3)), InvalidParameter);
  // A refused value must leave the earlier setting in place. The line alignment was never set
  // successfully, so it still has its default, Near.
  EXPECT_EQ(f.GetAlignment(), StringAlignmentFar);
  EXPECT_EQ(f.SetLineAlignment(StringAlignment(-1)), InvalidParameter);
  EXPECT_EQ(f.GetLineAlignment(), StringAlignmentNear);
}

}  // namespace
}  // namespace vitrel
