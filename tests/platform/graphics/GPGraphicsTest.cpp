/*
 * Pins down what drawing an image does to a bitmap or device context: which settings are accepted,
 * how alpha and colour matrices act, how filters and transforms place pixels, and what clipping
 * and locks prevent. The tests typically fill a source with seeded noise or one flat colour, draw
 * it on a fresh target and compare the pixels with values worked out separately. Source-copy mode
 * is set where geometry or filtering should show without blending. New targets are all zero, so a
 * pixel that is still zero counts as not drawn. Loops over modes 0 to 7 cover the whole accepted
 * range of interpolation modes.
 */
#include "platform/graphics/GPGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "GraphicsTestSupport.h"
#include "platform/graphics/Gdi.h"

namespace vitrel {
namespace {

using testing::FillRandom;
using testing::PixelAt;
using testing::PutPixel;

TEST(GPGraphics, SurfaceNeedsPixels) {
  TGPBitmap empty;
  // A bitmap that failed to be created is refused like an empty one, since what counts is whether
  // there are pixels.
  TGPBitmap failed(-3, 4);
  TGPBitmap good(2, 2);
  // The cast picks the bitmap constructor, as a graphics object can also be built from an HDC.
  EXPECT_EQ(TGPGraphics(static_cast<TGPBitmap*>(nullptr)).GetLastStatus(), InvalidParameter);
  EXPECT_EQ(TGPGraphics(&empty).GetLastStatus(), InvalidParameter);
  EXPECT_EQ(TGPGraphics(&failed).GetLastStatus(), InvalidParameter);
  EXPECT_EQ(TGPGraphics(&good).GetLastStatus(), Ok);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(TGPGraphics(dc).GetLastStatus(), InvalidParameter);  // no bitmap selected
  DeleteDC(dc);

  TGPGraphics g(&empty);
  TGPBitmap source(1, 1);
  // An object whose constructor failed can still be called; its draws must report an error even
  // with a good source.
  EXPECT_NE(g.DrawImage(&source, 0, 0), Ok);
  EXPECT_NE(TGPGraphics(&good).DrawImage(&empty, 0, 0), Ok);  // a source without pixels
}

TEST(GPGraphics, SettingsAcceptTheirRangesOnly) {
  TGPBitmap b(1, 1);
  TGPGraphics g(&b);
  EXPECT_EQ(g.GetCompositingMode(), CompositingModeSourceOver);
  EXPECT_EQ(g.GetInterpolationMode(), InterpolationModeDefault);
  for (int mode = 0; mode <= 7; ++mode) {
    EXPECT_EQ(g.SetInterpolationMode(InterpolationMode(mode)), Ok);
    EXPECT_EQ(g.GetInterpolationMode(), mode);
  }
  for (int bad : {-1, 8, 100}) {
    EXPECT_EQ(g.SetInterpolationMode(InterpolationMode(bad)), InvalidParameter) << bad;
    // The loop above ended at mode 7, so a refused value must leave that mode in force.
    EXPECT_EQ(g.GetInterpolationMode(), InterpolationModeHighQualityBicubic);
  }
  for (int hint = 0; hint <= 5; ++hint)
    EXPECT_EQ(g.SetTextRenderingHint(TextRenderingHint(hint)), Ok);
  EXPECT_EQ(g.SetTextRenderingHint(TextRenderingHint(6)), InvalidParameter);
  // Hint 5 was the last one accepted and must survive the refusal of 6.
  EXPECT_EQ(g.GetTextRenderingHint(), TextRenderingHintClearTypeGridFit);
  EXPECT_EQ(g.SetCompositingMode(CompositingMode(2)), InvalidParameter);
  EXPECT_EQ(g.GetCompositingMode(), CompositingModeSourceOver);

  TGPMatrix shift(1, 0, 0, 1, 3, 4);
  ASSERT_EQ(g.SetTransform(&shift), Ok);
  // The second matrix has determinant 1 * 4 - 2 * 2 = 0 and so no inverse, although no element
  // looks odd. After each refusal the shift set above must still be current.
  for (const TGPMatrix& bad :
       {TGPMatrix(0, 0, 0, 0, 0, 0), TGPMatrix(1, 2, 2, 4, 0, 0), TGPMatrix(NAN, 0, 0, 1, 0, 0)}) {
    EXPECT_EQ(g.SetTransform(&bad), InvalidParameter);
    TGPMatrix now;
    g.GetTransform(&now);
    EXPECT_TRUE(now == shift);
  }
  EXPECT_EQ(g.SetTransform(nullptr), InvalidParameter);
  // A zero factor would make the current transform singular, so the relative call is held to the
  // same rule as SetTransform.
  EXPECT_EQ(g.ScaleTransform(0, 1), InvalidParameter);
  EXPECT_EQ(g.ResetTransform(), Ok);
  TGPMatrix now;
  g.GetTransform(&now);
  EXPECT_TRUE(now.IsIdentity());
}

// The straight-alpha over operator in real numbers.
double ExactOver(double cs, double as, double cd, double ad, bool alpha) {
  as /= 255, ad /= 255;
  // Only the alphas are scaled to 0..1; colours stay in 0..255. For colour 200 at alpha 128 over
  // colour 0 at alpha 128, ao is about 0.752 and the result is 200 * 0.502 / 0.752, about 133.5.
  const double ao = as + ad * (1 - as);
  if (alpha) return ao * 255;
  // Dividing by ao turns the weighted sum back into a straight colour. ao is 0 only when both
  // alphas are 0, and then there is no colour to recover.
  return ao == 0 ? 0 : (cs * as + cd * ad * (1 - as)) / ao;
}

TEST(GPGraphics, OverIsWithinOneOfTheExactFormulaForEveryAlphaPair) {
  // Source alpha runs along x, destination alpha along y: all 65536 pairs.
  TGPBitmap source(256, 256), dest(256, 256);
  const TGPSurface s = source.Surface(), d = dest.Surface();
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // The products in the colour channels wrap at 256 through the casts, which spreads the
      // colours in a repeatable way while alpha stays exactly x.
      PutPixel(s, x, y,
               MakeARGB(uint8_t(x), uint8_t(y * 7 + 3), uint8_t(x * 13), uint8_t(255 - y)));
      PutPixel(d, x, y, MakeARGB(uint8_t(y), uint8_t(x * 5), uint8_t(y * 11 + x), uint8_t(x ^ y)));
    }
  // Drawing overwrites the destination, so its old pixels are kept as input for the formula.
  const std::vector<uint8_t> before = testing::Bytes(d);
  TGPGraphics g(&dest);
  ASSERT_EQ(g.DrawImage(&source, 0, 0), Ok);
  int worst = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const uint8_t* sp = s.Row(y) + 4 * x;
      const uint8_t* dp = before.data() + (y * 256 + x) * 4;
      const uint8_t* rp = d.Row(y) + 4 * x;
      // The two end values are compared byte for byte and not with the formula. With both alphas 0
      // ExactOver returns colour 0, yet the destination must keep the colour bytes it had.
      if (sp[3] == 0) {
        ASSERT_EQ(std::memcmp(rp, dp, 4), 0) << "alpha 0 must keep the destination at " << x;
        continue;
      }
      if (sp[3] == 255) {
        ASSERT_EQ(std::memcmp(rp, sp, 4), 0) << "an opaque source must replace at " << y;
        continue;
      }
      for (int c = 0; c < 4; ++c) {
        const double exact = ExactOver(sp[c], sp[3], dp[c], dp[3], c == 3);
        // The small offset stops floating-point noise from lifting a difference such as
        // 1.0000000001 to 2.
        const int error = int(std::ceil(std::fabs(rp[c] - exact) - 1e-9));
        worst = std::max(worst, error);
        ASSERT_LE(std::fabs(rp[c] - exact), 1.0) << x << "," << y << " channel " << c;
      }
    }
  EXPECT_LE(worst, 1);
}

// Builds a diagonal matrix that keeps red, green and blue and multiplies alpha by alpha / 255, so
// it acts as an overall opacity.
ColorMatrix AlphaMatrix(uint8_t alpha) {
  ColorMatrix m;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[4][4] = 1;
  m.m[3][3] = alpha / 255.0f;
  return m;
}

TEST(GPGraphics, GlobalAlphaZeroKeepsAndFullAlphaEqualsNoAttributes) {
  TGPBitmap source(37, 9), a(37, 9), b(37, 9);
  FillRandom(source.Surface(), 1);
  // The same seed gives a and b the same pixels, so their results can be compared as a whole.
  FillRandom(a.Surface(), 2);
  FillRandom(b.Surface(), 2);
  const std::vector<uint8_t> before = testing::Bytes(a.Surface());
  TGPImageAttributes zero, full;
  const ColorMatrix m0 = AlphaMatrix(0), m255 = AlphaMatrix(255);
  zero.SetColorMatrix(&m0);
  full.SetColorMatrix(&m255);
  const TGPRect r{0, 0, 37, 9};
  // This draw must leave a as it was, which also makes a a fair start for the full-alpha draw that
  // is compared with b.
  ASSERT_EQ(TGPGraphics(&a).DrawImage(&source, r, 0, 0, 37, 9, UnitPixel, &zero), Ok);
  EXPECT_EQ(testing::Bytes(a.Surface()), before);
  ASSERT_EQ(TGPGraphics(&a).DrawImage(&source, r, 0, 0, 37, 9, UnitPixel, &full), Ok);
  ASSERT_EQ(TGPGraphics(&b).DrawImage(&source, r, 0, 0, 37, 9, UnitPixel), Ok);
  EXPECT_EQ(testing::Bytes(a.Surface()), testing::Bytes(b.Surface()));
}

TEST(GPGraphics, GlobalAlphaScalesTheSourceAlphaBeforeOver) {
  TGPBitmap source(1, 1), dest(1, 1);
  source.SetPixel(0, 0, MakeARGB(200, 255, 0, 0));
  dest.SetPixel(0, 0, MakeARGB(255, 0, 0, 255));
  TGPImageAttributes half;
  // The source alpha becomes 200 * 128 / 255, about 100 of 255. Over opaque blue this leaves red
  // near 100 and blue near 155, while the target stays opaque.
  const ColorMatrix m = AlphaMatrix(128);
  half.SetColorMatrix(&m);
  ASSERT_EQ(
      TGPGraphics(&dest).DrawImage(&source, TGPRect{0, 0, 1, 1}, 0, 0, 1, 1, UnitPixel, &half), Ok);
  ARGB c;
  dest.GetPixel(0, 0, &c);
  const double as = 200 * 128 / 255.0 / 255.0;  // about 0.394
  EXPECT_NEAR((c >> 16) & 0xff, 255 * as, 1.0);
  EXPECT_NEAR(c & 0xff, 255 * (1 - as), 1.0);
  EXPECT_EQ(c >> 24, 255u);
}

TEST(GPGraphics, SourceCopyReplacesAlphaIncluded) {
  TGPBitmap source(4, 4), dest(6, 6);
  FillRandom(source.Surface(), 5);
  source.SetPixel(1, 1, 0x00abcdef);  // transparent with colour
  TGPGraphics g(&dest);
  g.Clear(0xffff0000);
  // With this mode the transparent pixel must replace the red and keep its colour bytes,
  // 0x00abcdef. Source-over would leave the red there.
  g.SetCompositingMode(CompositingModeSourceCopy);
  ASSERT_EQ(g.DrawImage(&source, TGPRect{1, 1, 4, 4}, 0, 0, 4, 4, UnitPixel), Ok);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      ARGB c;
      dest.GetPixel(x, y, &c);
      // Target (1, 1) shows source (0, 0), and the frame one pixel wide around the image must keep
      // the clear colour.
      const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
      ARGB expected = 0xffff0000;
      if (inside) source.GetPixel(x - 1, y - 1, &expected);
      EXPECT_EQ(c, expected) << x << "," << y;
    }
}

TEST(GPGraphics, ScalingByOneIsTheIdentityForEveryInterpolationMode) {
  TGPBitmap source(23, 17);
  FillRandom(source.Surface(), 9);
  for (int mode = 0; mode <= 7; ++mode) {
    TGPBitmap dest(30, 20);
    TGPGraphics g(&dest);
    g.SetInterpolationMode(InterpolationMode(mode));
    g.SetCompositingMode(CompositingModeSourceCopy);
    // Both rectangles are 20 x 15, so samples fall on pixel centres and no filter may mix
    // neighbours. The offsets differ, so swapping them would show: target (3, 2) must equal source
    // (2, 1).
    ASSERT_EQ(g.DrawImage(&source, TGPRect{3, 2, 20, 15}, 2, 1, 20, 15, UnitPixel), Ok);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(PixelAt(dest.Surface(), x + 3, y + 2), PixelAt(source.Surface(), x + 2, y + 1))
            << "mode " << mode << " at " << x << "," << y;
  }
}

TEST(GPGraphics, NearestNeighbourNeverMixesColours) {
  TGPBitmap source(13, 11);
  FillRandom(source.Surface(), 4);
  std::set<uint32_t> colours;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 13; ++x) colours.insert(PixelAt(source.Surface(), x, y));
  // Fractional sizes and origins put the samples off the pixel grid. The third target has a
  // negative width and runs from x = 40 back to 13.
  const TGPRectF targets[] = {{0, 0, 35.1f, 29.7f}, {0.3f, 0.6f, 4.8f, 3.9f}, {40, 0, -27, 31}};
  for (const TGPRectF& r : targets) {
    TGPBitmap dest(40, 31);
    TGPGraphics g(&dest);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    g.SetCompositingMode(CompositingModeSourceCopy);
    dest.SetPixel(0, 0, 0x12345678);  // a colour not in the source, for uncovered pixels
    ASSERT_EQ(g.DrawImage(&source, r, 0, 0, 13, 11, UnitPixel), Ok);
    int covered = 0;
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 40; ++x) {
        const uint32_t c = PixelAt(dest.Surface(), x, y);
        // Zero and the marker colour mean that nothing was drawn here. The count of the others
        // keeps the test from passing when no pixel was drawn at all.
        if (c == 0 || c == 0x12345678) continue;
        ++covered;
        ASSERT_TRUE(colours.count(c)) << x << "," << y;
      }
    EXPECT_GT(covered, 0);
  }
}

TEST(GPGraphics, QuarterTurnWithNearestIsAnExactPermutation) {
  const int w = 19, h = 7;
  TGPBitmap source(w, h), dest(h, w);
  FillRandom(source.Surface(), 11);
  TGPGraphics g(&dest);
  g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  g.SetCompositingMode(CompositingModeSourceCopy);
  TGPMatrix m;
  // The turn alone sends (x, y) to (-y, x), left of the target; the shift by h appended next
  // brings the image back into view.
  m.Rotate(90);
  m.Translate(float(h), 0, MatrixOrderAppend);  // (x, y) -> (h - y, x)
  ASSERT_EQ(g.SetTransform(&m), Ok);
  ASSERT_EQ(g.DrawImage(&source, 0, 0), Ok);
  // Width and height trade places, so y runs to 19 and x to 7. Target (0, 0) takes source (0, 6),
  // and target (6, 0) takes source (0, 0).
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < h; ++x)
      ASSERT_EQ(PixelAt(dest.Surface(), x, y), PixelAt(source.Surface(), y, h - 1 - x))
          << x << "," << y;
}

TEST(GPGraphics, MirrorTransformsGiveExactMirrorsInEveryMode) {
  const int w = 5, h = 3;
  TGPBitmap source(w, h);
  FillRandom(source.Surface(), 17);
  struct Case {
    float M[6];
    bool Horizontal, Vertical;
  };
  // The offsets w and h bring the mirrored image back onto the target. With w = 5 the centre 0.5
  // maps to 4.5, another centre, so even smooth filters have nothing to mix. The last row is the
  // unmirrored control.
  const Case cases[] = {{{-1, 0, 0, 1, w, 0}, true, false},
                        {{1, 0, 0, -1, 0, h}, false, true},
                        {{-1, 0, 0, -1, w, h}, true, true},
                        {{1, 0, 0, 1, 0, 0}, false, false}};
  for (const Case& c : cases)
    for (int mode = 0; mode <= 7; ++mode) {
      TGPBitmap dest(w, h);
      TGPGraphics g(&dest);
      g.SetInterpolationMode(InterpolationMode(mode));
      g.SetCompositingMode(CompositingModeSourceCopy);
      const TGPMatrix m(c.M[0], c.M[1], c.M[2], c.M[3], c.M[4], c.M[5]);
      ASSERT_EQ(g.SetTransform(&m), Ok);
      ASSERT_EQ(g.DrawImage(&source, TGPRect{0, 0, w, h}, 0, 0, w, h, UnitPixel), Ok);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // With w = 5 a horizontal mirror makes target column 0 read source column 4.
          const int sx = c.Horizontal ? w - 1 - x : x, sy = c.Vertical ? h - 1 - y : y;
          ASSERT_EQ(PixelAt(dest.Surface(), x, y), PixelAt(source.Surface(), sx, sy))
              << "mode " << mode << " at " << x << "," << y;
        }
    }
}

TEST(GPGraphics, ColourMatricesActOnStraightChannels) {
  TGPBitmap source(3, 1);
  source.SetPixel(0, 0, MakeARGB(128, 200, 100, 50));
  source.SetPixel(1, 0, MakeARGB(255, 90, 90, 90));  // grey
  source.SetPixel(2, 0, MakeARGB(0, 10, 20, 30));
  struct Case {
    ColorMatrixFlags Flags;
    ARGB Expected[3];
  };
  // Keep red and alpha only (a colour tint of 255, 0, 0), plus 0.1 of blue.
  ColorMatrix m;
  // The fifth row holds constants to add: 0.1 of 255 is 25.5, which rounds to 26, and blue takes
  // nothing from the source. Nothing feeds green, so it becomes 0.
  m.m[0][0] = 1, m.m[3][3] = 1, m.m[4][4] = 1, m.m[4][2] = 0.1f;
  // Skipping greys spares only the pixel whose red, green and blue are equal, 90 each. The
  // transparent pixel is still recoloured, from (10, 20, 30) to (10, 0, 26), as the matrix works
  // on straight channels.
  const Case cases[] = {
      {ColorMatrixFlagsDefault,
       {MakeARGB(128, 200, 0, 26), MakeARGB(255, 90, 0, 26), MakeARGB(0, 10, 0, 26)}},
      {ColorMatrixFlagsSkipGrays,
       {MakeARGB(128, 200, 0, 26), MakeARGB(255, 90, 90, 90), MakeARGB(0, 10, 0, 26)}},
  };
  for (const Case& c : cases) {
    TGPBitmap dest(3, 1);
    TGPGraphics g(&dest);
    // Without blending the target shows the matrix result itself, even for the pixel with alpha 0.
    g.SetCompositingMode(CompositingModeSourceCopy);
    TGPImageAttributes attributes;
    ASSERT_EQ(attributes.SetColorMatrix(&m, c.Flags), Ok);
    ASSERT_EQ(g.DrawImage(&source, TGPRect{0, 0, 3, 1}, 0, 0, 3, 1, UnitPixel, &attributes), Ok);
    for (int x = 0; x < 3; ++x) {
      ARGB got;
      dest.GetPixel(x, 0, &got);
      EXPECT_EQ(got, c.Expected[x]) << c.Flags << " " << x;
    }
  }
  TGPImageAttributes attributes;
  EXPECT_EQ(attributes.SetColorMatrix(&m, ColorMatrixFlagsAltGray), InvalidParameter);
  EXPECT_EQ(attributes.SetColorMatrix(nullptr), InvalidParameter);
  // Neither refused call may leave a matrix behind.
  EXPECT_EQ(attributes.BitmapMatrix(), nullptr);
  ASSERT_EQ(attributes.SetColorMatrix(&m, ColorMatrixFlagsDefault, ColorAdjustTypeText), Ok);
  EXPECT_EQ(attributes.BitmapMatrix(), nullptr);  // text matrices do not touch bitmaps
}

TEST(GPGraphics, ScaledEdgesHaveNoFringe) {
  // A uniform opaque image scaled by any filter stays that colour to the edges.
  TGPBitmap source(5, 4);
  TGPGraphics(&source).Clear(0xff2080c0);
  for (int mode = 0; mode <= 7; ++mode)
    for (const TGPRect& r : {TGPRect{0, 0, 23, 17}, TGPRect{0, 0, 2, 3}}) {
      TGPBitmap dest(23, 17);
      TGPGraphics g(&dest);
      g.SetInterpolationMode(InterpolationMode(mode));
      // Source-over is in force here. A filter that took in transparent samples from beyond the
      // border would leave edge pixels with alpha below 255 and fail the comparison.
      ASSERT_EQ(g.DrawImage(&source, r, 0, 0, 5, 4, UnitPixel), Ok);
      for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x)
          ASSERT_EQ(PixelAt(dest.Surface(), x, y), 0xff2080c0u) << mode << " " << x << "," << y;
      // For the 2 x 3 target this looks at (2, 3), just outside, which must still be zero. The 23
      // x 17 target has no outside, so pixel (0, 0) is looked at again.
      EXPECT_EQ(PixelAt(dest.Surface(), r.Width < 23 ? r.Width : 0, r.Height < 17 ? r.Height : 0),
                r.Width < 23 ? 0u : 0xff2080c0u);
    }
}

TEST(GPGraphics, PixelsOutsideTheSourceRectangleAreTransparent) {
  // Only the 2 x 2 part is drawn, scaled 3x; its neighbours never bleed in.
  TGPBitmap source(6, 6);
  TGPGraphics(&source).Clear(0xff0000ff);
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) source.SetPixel(x, y, 0xffff0000);
  for (int mode = 0; mode <= 7; ++mode) {
    TGPBitmap dest(12, 12);
    TGPGraphics g(&dest);
    g.SetInterpolationMode(InterpolationMode(mode));
    // Enlarging 2 pixels to 6 makes the wider filters reach past the red part, where the image is
    // blue. Those samples must not count, so columns and rows 3 to 8 are pure red.
    ASSERT_EQ(g.DrawImage(&source, TGPRect{3, 3, 6, 6}, 2, 2, 2, 2, UnitPixel), Ok);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 3 && x < 9 && y >= 3 && y < 9;
        ASSERT_EQ(PixelAt(dest.Surface(), x, y), inside ? 0xffff0000u : 0u)
            << mode << " " << x << "," << y;
      }
  }
}

TEST(GPGraphics, BadRectanglesDrawOnlyWhatIsInside) {
  struct Case {
    TGPRectF Dest;
    float SrcX, SrcY, SrcW, SrcH;
    Status Expected;
    int Changed;  // target pixels that must change (-1: do not count)
  };
  // The counts follow from the overlap: a target from -5 with size 8 ends at 3 and leaves 3 x 3 =
  // 9 pixels, and a source from -4 has 4 x 4 = 16 pixels inside the image. Empty or far-off
  // rectangles succeed without drawing. NaN and infinity are errors, while huge finite values are
  // accepted.
  const Case cases[] = {
      {{-5, -5, 8, 8}, 0, 0, 8, 8, Ok, 9},    // hangs over the top-left
      {{6, 6, 8, 8}, 0, 0, 8, 8, Ok, 4},      // hangs over the bottom-right
      {{100, 100, 8, 8}, 0, 0, 8, 8, Ok, 0},  // wholly outside
      {{0, 0, 8, 8}, -4, -4, 8, 8, Ok, 16},   // source partly outside the image
      {{0, 0, 8, 8}, 50, 50, 8, 8, Ok, 0},    // source wholly outside
      {{0, 0, 0, 8}, 0, 0, 8, 8, Ok, 0},      // zero sizes
      {{0, 0, 8, 8}, 0, 0, 0, 8, Ok, 0},
      {{8, 0, -8, 8}, 0, 0, 8, 8, Ok, 64},         // negative width mirrors
      {{0, 0, 1e30f, 1e30f}, 0, 0, 8, 8, Ok, -1},  // huge
      {{-1e30f, 0, 2e30f, 8}, 0, 0, 8, 8, Ok, -1},
      {{0, 0, 8, 8}, 0, 0, 1e-30f, 8, Ok, -1},  // extreme shrink of the source
      {{NAN, 0, 8, 8}, 0, 0, 8, 8, InvalidParameter, 0},
      {{0, 0, 8, INFINITY}, 0, 0, 8, 8, InvalidParameter, 0},
      {{0, 0, 8, 8}, 0, NAN, 8, 8, InvalidParameter, 0},
  };
  TGPBitmap source(8, 8);
  TGPGraphics(&source).Clear(0xff00ff00);
  for (const Case& c : cases)
    for (int mode : {3, 5, 7}) {
      TGPBitmap dest(8, 8);
      TGPGraphics g(&dest);
      g.SetInterpolationMode(InterpolationMode(mode));
      EXPECT_EQ(g.DrawImage(&source, c.Dest, c.SrcX, c.SrcY, c.SrcW, c.SrcH, UnitPixel),
                c.Expected);
      // The source is opaque green, so a pixel that was drawn cannot be zero.
      int changed = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) changed += PixelAt(dest.Surface(), x, y) != 0;
      // For the extreme sizes only the status is fixed, not how many pixels they touch.
      if (c.Changed >= 0) {
        EXPECT_EQ(changed, c.Changed) << c.Dest.X << " " << c.Dest.Width << " mode " << mode;
      }
    }
}

TEST(GPGraphics, DrawingABitmapOntoItselfReadsTheOriginal) {
  TGPBitmap b(10, 4), copy(10, 4), expected(10, 4);
  FillRandom(b.Surface(), 21);
  // 10 * 4 pixels of 4 bytes make 160. The copy has the same pixels in its own memory, so drawing
  // it shows what reading unchanged pixels gives.
  std::memcpy(copy.Surface().Bits, b.Surface().Bits, 160);
  std::memcpy(expected.Surface().Bits, b.Surface().Bits, 160);
  TGPGraphics(&expected).DrawImage(&copy, 3, 1);
  // Shifted by (3, 1), source and target overlap. Reading straight from b while writing it could
  // pick up pixels that were already blended, and the result would differ from expected.
  TGPGraphics(&b).DrawImage(&b, 3, 1);
  EXPECT_EQ(testing::Bytes(b.Surface()), testing::Bytes(expected.Surface()));
}

TEST(GPGraphics, LockedBitmapsCannotBeDrawn) {
  TGPBitmap source(2, 2), dest(2, 2);
  TBitmapData data;
  ASSERT_EQ(source.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
  TGPGraphics g(&dest);
  EXPECT_EQ(g.DrawImage(&source, 0, 0), WrongState);
  source.UnlockBits(&data);
  // This lock is taken after g was built, so the state has to be checked at each draw and clear,
  // not just in the constructor.
  ASSERT_EQ(dest.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
  EXPECT_EQ(g.DrawImage(&source, 0, 0), WrongState);
  EXPECT_EQ(g.Clear(0), WrongState);
  dest.UnlockBits(&data);
}

struct TDib {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = nullptr;
  // Holds what was selected before, so that the destructor can put it back.
  HGDIOBJ Old = nullptr;
  TGPSurface Surface;
  TDib(int w, int h, int bits) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    // A negative height stores the rows top down, so row 0 is the top one, as in the source
    // bitmap.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = uint16_t(bits);
    void* p = nullptr;
    Bitmap = CreateDIBSection(DC, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    Old = SelectObject(DC, Bitmap);
    // The surface is taken from the context, so the bitmap has to be selected first.
    GetDCSurface(DC, Surface);
  }
  ~TDib() {
    // The old object goes back first, because a bitmap should not be deleted while it is selected
    // into a context.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

TEST(GPGraphics, DeviceContextTargetsReceivePremultipliedOrOpaquePixels) {
  TGPBitmap source(9, 3);
  FillRandom(source.Surface(), 31);
  TDib premultiplied(9, 3, 32), opaque(9, 3, 24);
  ASSERT_EQ(TGPGraphics(premultiplied.DC).DrawImage(&source, 0, 0), Ok);
  TGPGraphics g24(opaque.DC);
  // The 24-bit target has no alpha channel, so it gets a grey backdrop of 128 in each channel to
  // blend with. The 32-bit one stays zero and takes over the source alpha.
  ASSERT_EQ(g24.Clear(0xff808080), Ok);
  ASSERT_EQ(g24.DrawImage(&source, 0, 0), Ok);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) {
      const uint8_t* s = source.Surface().Row(y) + 4 * x;
      const uint8_t* p = premultiplied.Surface.Row(y) + 4 * x;
      // Pixels are 3 bytes here, and a row of 27 bytes is padded to a multiple of four, so rows
      // are reached through Row and not by counting pixels.
      const uint8_t* o = opaque.Surface.Row(y) + 3 * x;
      for (int c = 0; c < 3; ++c) {
        // Adding 127 rounds to the nearest value. Channel 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100 here, and over the grey (25600 + 16256 + 127) / 255 = 164.
        EXPECT_EQ(p[c], (s[c] * s[3] + 127) / 255) << x << "," << y;
        EXPECT_EQ(o[c], (s[c] * s[3] + 128 * (255 - s[3]) + 127) / 255) << x << "," << y;
      }
      EXPECT_EQ(p[3], s[3]);
    }
}

TEST(GPGraphics, DrawStringNeedsFontAndBrush) {
  TGPBitmap b(4, 4);
  TGPGraphics g(&b);
  // The text and the rectangle are usable, so the refusal comes from the null font and brush.
  EXPECT_EQ(g.DrawString("x", -1, nullptr, TGPRectF{0, 0, 4, 4}, nullptr, nullptr),
            InvalidParameter);
}

}  // namespace
}  // namespace vitrel
