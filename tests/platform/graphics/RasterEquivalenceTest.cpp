// The fast paths against the reference path: same draw, once with the fast
// paths switched off through the environment and once with them on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>

#include "GraphicsTestSupport.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/raster/ColorStage.h"
#include "platform/graphics/raster/PixelOps.h"
#include "platform/graphics/raster/RasterWorkers.h"
#include "platform/graphics/raster/Resampler.h"
#include "platform/graphics/raster/SpanKernels.h"

namespace vitrel {
namespace {

// Holds one draw as plain values, pixel contents included through the seed, so that RunDraw can
// repeat it exactly. The tables fill it by position, so adding or moving a field shifts every row;
// Target and Clear have defaults and come last, which lets the rows stop at Seed.
struct TDraw {
  int SrcW, SrcH, DstW, DstH;
  TGPRectF Dest;
  // The source rectangle in source pixels. It may start outside the bitmap, and the random draws
  // also give it zero and negative sizes.
  float SX, SY, SW, SH;
  InterpolationMode Mode;
  CompositingMode Compositing;
  // Any negative value makes RunDraw pass null attributes, and MatrixKind then has no effect. From
  // 0 to 255 it becomes the factor Alpha / 255 on the matrix's alpha.
  int Alpha;       // -1: no attributes
  int MatrixKind;  // 0 none, 1 alpha, 2 diagonal, 3 mixing, 4 skip greys
  float Transform[6];
  // Fills the source; Seed + 1 fills the target bitmap and Seed + 2 a device context's surface.
  // The table tests name a failing case by its seed alone, so seeds within one table have to
  // differ.
  uint32_t Seed;
  int Target = 0;  // 0 bitmap, 1 32-bit device context, 2 24-bit device context
  // Source pixels made fully transparent (colours kept), as skins have them:
  // this many columns at the left, twice as many at the right, rows at the
  // top and every seventh row.
  int Clear = 0;
};

// Writes only the alpha byte, the fourth of each pixel, so random colours remain under alpha 0 and
// a path that lets them through shows up. With clear 3 and a width of 64, columns 0 to 2 and 58 to
// 63 go clear, as do rows 0 to 2 and rows 3, 10, 17 and so on.
void MakeClearMargins(const TGPSurface& s, int clear) {
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x)
      if (x < clear || x >= s.Width - 2 * clear || y < clear || y % 7 == 3) s.Row(y)[4 * x + 3] = 0;
}

// The kinds build on each other: 2 scales the colours and adds an offset to one, 3 adds terms that
// mix channels, and 4 has the same matrix as 3 and differs only in the flag RunDraw passes. Kinds
// 0 and 1 give the same matrix, with alpha as its only change. An Alpha of 128 gives m[3][3] =
// 0.502.
ColorMatrix MatrixFor(const TDraw& d) {
  ColorMatrix m;
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  m.m[3][3] = d.Alpha / 255.0f;
  if (d.MatrixKind >= 2) {
    m.m[0][0] = 0.7f, m.m[1][1] = 1.3f, m.m[2][2] = 0.2f, m.m[4][0] = 0.05f;
  }
  if (d.MatrixKind >= 3) m.m[1][0] = 0.25f, m.m[3][2] = -0.4f;
  return m;
}

// Performs the draw from scratch and returns a copy of the target's pixels. Each call sets the
// environment for itself, so two calls may be evaluated in either order inside one EXPECT_EQ. The
// environment belongs to the whole process, so two calls must not run at the same time on
// different threads.
std::vector<uint8_t> RunDraw(const TDraw& d, bool fast) {
  if (fast)
    unsetenv("VITREL_NO_FAST_PATHS");
  else
    setenv("VITREL_NO_FAST_PATHS", "1", 1);
  TGPBitmap source(d.SrcW, d.SrcH), dest(d.DstW, d.DstH);
  testing::FillRandom(source.Surface(), d.Seed);
  if (d.Clear) MakeClearMargins(source.Surface(), d.Clear);
  // The target starts with random pixels instead of zeros because blending reads it. Both runs use
  // the same seeds, so a difference in the result can only come from the drawing.
  testing::FillRandom(dest.Surface(), d.Seed + 1);
  // Device contexts at 32 and 24 bits take the same draws as bitmaps.
  HDC dc = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ old = nullptr;
  // Stands for whichever surface is drawn on: the bitmap's here, replaced by GetDCSurface below
  // for a device context. The filling and the final read then need no case of their own.
  TGPSurface target = dest.Surface();
  if (d.Target != 0) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    info.bmiHeader.biWidth = d.DstW;
    // A negative height asks for a top-down bitmap, whose first row in memory is the top one, as
    // in GDI.
    info.bmiHeader.biHeight = -d.DstH;
    info.bmiHeader.biBitCount = d.Target == 1 ? 32 : 24;
    void* bits = nullptr;
    dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, dib);
    GetDCSurface(dc, target);
    testing::FillRandom(target, d.Seed + 2);
  }
  TGPGraphics g = d.Target ? TGPGraphics(dc) : TGPGraphics(&dest);
  g.SetInterpolationMode(d.Mode);
  g.SetCompositingMode(d.Compositing);
  TGPMatrix t(d.Transform[0], d.Transform[1], d.Transform[2], d.Transform[3], d.Transform[4],
              d.Transform[5]);
  g.SetTransform(&t);
  TGPImageAttributes attributes;
  const ColorMatrix m = MatrixFor(d);
  // Set for every draw, but handed to DrawImage only when Alpha is not negative.
  attributes.SetColorMatrix(
      &m, d.MatrixKind == 4 ? ColorMatrixFlagsSkipGrays : ColorMatrixFlagsDefault);
  g.DrawImage(&source, d.Dest, d.SX, d.SY, d.SW, d.SH, UnitPixel,
              d.Alpha < 0 ? nullptr : &attributes);
  // Cleared after either kind of run, so that a reference run does not leave the fast paths
  // switched off for whatever the process draws next.
  unsetenv("VITREL_NO_FAST_PATHS");
  // Must come before the clean-up: for a device context the target's pixels are the memory of the
  // DIB section, which goes away with DeleteObject.
  std::vector<uint8_t> pixels = testing::Bytes(target);
  if (dc) {
    // GDI wants a bitmap selected out of its device context before it is deleted, so the old
    // object goes back in first.
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
  }
  return pixels;
}

// Elements in the order the TGPMatrix constructor takes them, the last two being the shift.
// Changing the first to -1 and the fifth to 40, as a mirrored row in the table does, sends x to 40
// - x, so a 40 pixel wide image lands on itself reversed.
constexpr float Identity[6] = {1, 0, 0, 1, 0, 0};

TEST(RasterEquivalence, FastPathsGiveTheReferencePixelsInTheTable) {
  // Rows read as source size, target size, destination rectangle, source rectangle, mode,
  // compositing, alpha, matrix kind, transform and seed. All of them draw to a bitmap without
  // clear margins. The scale follows from the two rectangles: 40 x 30 into 60 x 45 is 1.5 and into
  // 12 x 9 is 0.3.
  const TDraw table[] = {
      // 1:1 copies and blends, with and without global alpha, at odd offsets.
      {40,
       30,
       40,
       30,
       {0, 0, 40, 30},
       0,
       0,
       40,
       30,
       InterpolationModeDefault,
       CompositingModeSourceCopy,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       1},
      {40,
       30,
       50,
       35,
       {3, -4, 40, 30},
       0,
       0,
       40,
       30,
       InterpolationModeDefault,
       CompositingModeSourceOver,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       2},
      {33,
       21,
       50,
       35,
       {-7, 5, 33, 21},
       0,
       0,
       33,
       21,
       InterpolationModeBicubic,
       CompositingModeSourceOver,
       128,
       1,
       {1, 0, 0, 1, 0, 0},
       3},
      {33,
       21,
       50,
       35,
       {9, 5, 20, 10},
       4,
       6,
       20,
       10,
       InterpolationModeHighQualityBicubic,
       CompositingModeSourceOver,
       1,
       1,
       {1, 0, 0, 1, 0, 0},
       4},
      {33,
       21,
       50,
       35,
       {9, 5, 20, 10},
       4,
       6,
       20,
       10,
       InterpolationModeDefault,
       CompositingModeSourceCopy,
       77,
       1,
       {1, 0, 0, 1, 0, 0},
       5},
      {33,
       21,
       50,
       35,
       {0, 0, 33, 21},
       0,
       0,
       33,
       21,
       InterpolationModeDefault,
       CompositingModeSourceOver,
       255,
       2,
       {1, 0, 0, 1, 2, 3},
       6},
      {33,
       21,
       50,
       35,
       {0, 0, 33, 21},
       0,
       0,
       33,
       21,
       InterpolationModeDefault,
       CompositingModeSourceOver,
       200,
       3,
       {1, 0, 0, 1, 0, 0},
       7},
      {33,
       21,
       50,
       35,
       {0, 0, 33, 21},
       0,
       0,
       33,
       21,
       InterpolationModeDefault,
       CompositingModeSourceOver,
       200,
       4,
       {1, 0, 0, 1, 0, 0},
       8},
      // Scaling up 1.5x and down to 0.3x in every mode.
      {40,
       30,
       70,
       50,
       {0, 0, 60, 45},
       0,
       0,
       40,
       30,
       InterpolationModeBilinear,
       CompositingModeSourceOver,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       9},
      {40,
       30,
       70,
       50,
       {0, 0, 60, 45},
       0,
       0,
       40,
       30,
       InterpolationModeHighQualityBicubic,
       CompositingModeSourceOver,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       10},
      {40,
       30,
       70,
       50,
       {0, 0, 12, 9},
       0,
       0,
       40,
       30,
       InterpolationModeHighQualityBicubic,
       CompositingModeSourceOver,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       11},
      {40,
       30,
       70,
       50,
       {0, 0, 12, 9},
       0,
       0,
       40,
       30,
       InterpolationModeHighQualityBilinear,
       CompositingModeSourceCopy,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       12},
      {40,
       30,
       70,
       50,
       {0, 0, 12, 9},
       0,
       0,
       40,
       30,
       InterpolationModeNearestNeighbor,
       CompositingModeSourceOver,
       90,
       1,
       {1, 0, 0, 1, 0, 0},
       13},
      {40,
       30,
       70,
       50,
       {1.5f, 2.25f, 61.3f, 40.1f},
       0.5f,
       0.75f,
       38,
       28,
       InterpolationModeBicubic,
       CompositingModeSourceOver,
       255,
       2,
       {1, 0, 0, 1, 0, 0},
       14},
      // Shrinking takes few pixels of each row.
      {90,
       30,
       70,
       50,
       {0, 0, 27, 9},
       0,
       0,
       90,
       30,
       InterpolationModeBilinear,
       CompositingModeSourceCopy,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       20},
      {90,
       30,
       70,
       50,
       {1, 2, 27, 9},
       0,
       0,
       90,
       30,
       InterpolationModeBicubic,
       CompositingModeSourceOver,
       200,
       1,
       {1, 0, 0, 1, 0, 0},
       21},
      // Mirrors and scales through the world transform.
      {40,
       30,
       40,
       30,
       {0, 0, 40, 30},
       0,
       0,
       40,
       30,
       InterpolationModeDefault,
       CompositingModeSourceOver,
       -1,
       0,
       {-1, 0, 0, 1, 40, 0},
       15},
      {40,
       30,
       40,
       30,
       {0, 0, 40, 30},
       0,
       0,
       40,
       30,
       InterpolationModeHighQualityBicubic,
       CompositingModeSourceOver,
       -1,
       0,
       {-1, 0, 0, -1, 40, 30},
       16},
      {40,
       30,
       70,
       50,
       {0, 0, 40, 30},
       0,
       0,
       40,
       30,
       InterpolationModeHighQualityBilinear,
       CompositingModeSourceOver,
       -1,
       0,
       {1.7f, 0, 0, 0.45f, 3, 1},
       17},
      // Partly outside both bitmaps.
      {40,
       30,
       30,
       20,
       {-10, -10, 60, 45},
       -5,
       -5,
       50,
       40,
       InterpolationModeBilinear,
       CompositingModeSourceCopy,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       18},
      {40,
       30,
       30,
       20,
       {-10, -10, 40, 30},
       -5,
       -5,
       40,
       30,
       InterpolationModeNearestNeighbor,
       CompositingModeSourceCopy,
       -1,
       0,
       {1, 0, 0, 1, 0, 0},
       19},
  };
  for (const TDraw& d : table)
    EXPECT_EQ(RunDraw(d, true), RunDraw(d, false)) << "case seed " << d.Seed;
  (void)Identity;
}

// Runs eight modes at five scales with two margins, 80 draws with seeds 100 to 179. Whole clear
// rows and columns matter here because a filter near their edges mixes clear pixels, whose colours
// must not count, with visible ones.
TEST(RasterEquivalence, ScaledSourcesWithClearMarginsGiveTheReferencePixels) {
  struct TScale {
    float X, Y;
  };
  const TScale scales[] = {{1.5f, 1.5f}, {0.3f, 0.3f}, {-1.7f, 0.6f}, {0.45f, -2.2f}, {3.1f, 0.8f}};
  int index = 0;
  for (int mode = InterpolationModeDefault; mode <= InterpolationModeHighQualityBicubic; ++mode)
    for (const TScale& k : scales)
      for (int clear : {3, 9}) {
        TDraw d{};
        d.SrcW = 64, d.SrcH = 45, d.DstW = 90, d.DstH = 80;
        d.SX = 0, d.SY = 0, d.SW = 64, d.SH = 45;
        const float w = 64 * k.X, h = 45 * k.Y;
        // A negative size draws towards lower coordinates, so the origin moves to the far end to
        // keep the image on the target. With k.X = -1.7, w is -108.8 and X is 109.8, so the image
        // covers 1 to 109.8 and the 90 pixel wide target cuts it.
        d.Dest = {w < 0 ? -w + 1 : 2, h < 0 ? -h + 1 : 3, w, h};
        d.Mode = InterpolationMode(mode);
        // The index goes up once per margin, and there are two margins, so it is even for margin 3
        // and odd for margin 9. The narrow margin therefore runs with SourceCopy and the wide one
        // with SourceOver.
        d.Compositing = index % 2 ? CompositingModeSourceOver : CompositingModeSourceCopy;
        d.Alpha = -1;
        for (int i = 0; i < 6; ++i) d.Transform[i] = Identity[i];
        d.Seed = uint32_t(100 + index++);
        d.Clear = clear;
        EXPECT_EQ(RunDraw(d, true), RunDraw(d, false))
            << "mode " << mode << " scale " << k.X << " x " << k.Y << " clear " << clear;
      }
}

// Builds each draw completely before running it twice, so both paths get the same one even where
// the library's distributions or the order of evaluating arguments differ between compilers. For
// the same reason the two checksums are compared with each other and not with a stored number. An
// added or removed rng call changes every draw after it.
TEST(RasterEquivalence, SeededRandomDrawsHaveOneChecksum) {
  std::mt19937 rng(20261218);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  // Gives 0 to n - 1. It divides by n, so n must be at least 1, which is why sizes are written as
  // 1 + pick(...).
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  uint64_t fastSum = 1469598103934665603ull, referenceSum = fastSum;
  int mismatches = 0;
  for (int i = 0; i < 400; ++i) {
    TDraw d;
    d.SrcW = 1 + pick(48), d.SrcH = 1 + pick(40), d.DstW = 1 + pick(56), d.DstH = 1 + pick(44);
    // Whole-number rectangles for about half the draws. Together with unscaled below they give 1:1
    // draws on the pixel grid, which fractional values would practically never hit.
    const bool integral = pick(2) == 0;
    // For a source 10 wide the whole-number case gives SX from -2 to 11 and SW from -1 to 12, so
    // rectangles that are empty, negative or outside the source occur along with ordinary ones.
    d.SX = integral ? float(pick(d.SrcW + 4) - 2) : uni(-3, float(d.SrcW));
    d.SY = integral ? float(pick(d.SrcH + 4) - 2) : uni(-3, float(d.SrcH));
    d.SW = integral ? float(pick(d.SrcW + 4) - 1) : uni(-10, float(d.SrcW) + 5);
    d.SH = integral ? float(pick(d.SrcH + 4) - 1) : uni(-10, float(d.SrcH) + 5);
    const bool unscaled = pick(3) == 0;
    d.Dest = {integral ? float(pick(d.DstW + 20) - 10) : uni(-10, float(d.DstW)),
              integral ? float(pick(d.DstH + 20) - 10) : uni(-10, float(d.DstH)),
              unscaled ? d.SW : uni(-20, 80), unscaled ? d.SH : uni(-20, 70)};
    d.Mode = InterpolationMode(pick(8));
    d.Compositing = CompositingMode(pick(2));
    d.Alpha = pick(3) == 0 ? -1 : pick(256);
    // Favours the plain global alpha: three in five take kind 1 at once and the rest choose among
    // all five kinds, so kind 1 comes to 17 in 25 and each other kind to 2 in 25.
    d.MatrixKind = pick(5) < 3 ? 1 : pick(5);
    for (int k = 0; k < 6; ++k) d.Transform[k] = Identity[k];
    switch (pick(5)) {
      case 0:
        d.Transform[0] = uni(0.2f, 3) * (pick(2) ? 1 : -1);
        d.Transform[3] = uni(0.2f, 3) * (pick(2) ? 1 : -1);
        d.Transform[4] = uni(-20, 40), d.Transform[5] = uni(-20, 40);
        break;
      case 1:
        // Shifts by whole pixels, -10 to 9, so a 1:1 draw on the pixel grid stays one after the
        // transform.
        d.Transform[4] = float(pick(20) - 10), d.Transform[5] = float(pick(20) - 10);
        break;
      case 2: {  // turned, sheared and scaled
        TGPMatrix t;
        t.Translate(uni(-10, 30), uni(-10, 30));
        // Half the time the angle is an exact multiple of 90 degrees, and otherwise up to 60
        // degrees off one.
        t.Rotate(float(pick(4)) * 90 + (pick(2) ? uni(-60, 60) : 0));
        t.Shear(uni(-0.5f, 0.5f), uni(-0.5f, 0.5f));
        t.Scale(uni(0.2f, 2.5f), uni(0.2f, 2.5f));
        t.GetElements(d.Transform);
        break;
      }
      // Values 3 and 4 land here and keep the identity, so two draws in five have no transform.
      default:
        break;
    }
    d.Seed = rng();
    // One draw in four goes to a device context, at 32 or 24 bits with equal chance.
    d.Target = pick(4) == 0 ? 1 + pick(2) : 0;
    const std::vector<uint8_t> fast = RunDraw(d, true), reference = RunDraw(d, false);
    // Each checksum continues from the one before, so the final pair covers the pixels of all 400
    // draws in order.
    fastSum = testing::Fnv(fast, fastSum);
    referenceSum = testing::Fnv(reference, referenceSum);
    // The count goes up only when the pixels differ, because && stops at the first false operand.
    // Only the first five differing draws are described; any further ones still show in the
    // checksums at the end.
    if (fast != reference && ++mismatches <= 5)
      ADD_FAILURE() << "draw " << i << ": src " << d.SrcW << "x" << d.SrcH << " rect " << d.SX
                    << "," << d.SY << " " << d.SW << "x" << d.SH << " dest " << d.Dest.X << ","
                    << d.Dest.Y << " " << d.Dest.Width << "x" << d.Dest.Height << " mode " << d.Mode
                    << " compositing " << d.Compositing << " alpha " << d.Alpha << " matrix "
                    << d.MatrixKind;
  }
  EXPECT_EQ(fastSum, referenceSum);
}

// Draws large enough to run in bands of rows on the raster workers, with
// row counts no band count divides evenly: resampled, and 1:1 from
// raster::BandedPassPixels.
TEST(RasterBands, LargeResamplingDrawsGiveTheReferencePixels) {
  // Takes the whole source as the source rectangle, with no attributes and an identity transform,
  // so the scale is dest over the source size. The wrappers below change a copy of the result,
  // which keeps each table row down to what is special about it.
  auto large = [](int srcW, int srcH, int dstW, int dstH, TGPRectF dest, InterpolationMode mode,
                  CompositingMode compositing, int target, uint32_t seed) {
    TDraw d{srcW,        srcH, dstW,        dstH, dest, 0,  0,   float(srcW),
            float(srcH), mode, compositing, -1,   0,    {}, seed};
    for (int k = 0; k < 6; ++k) d.Transform[k] = Identity[k];
    d.Target = target;
    return d;
  };
  // Replaces the whole transform, and works from the target's size, so it has to wrap a finished
  // draw. Since faded touches only the alpha and the matrix kind, the two may be nested either way
  // round.
  auto turned = [](TDraw d, float degrees) {
    TGPMatrix t;
    t.Translate(d.DstW * 0.5f, d.DstH * 0.5f);
    t.Rotate(degrees);
    t.Shear(0.2f, 0.1f);
    t.Translate(-d.DstW * 0.5f, -d.DstH * 0.5f);
    t.GetElements(d.Transform);
    return d;
  };
  auto faded = [](TDraw d, int alpha, int matrixKind) {
    d.Alpha = alpha, d.MatrixKind = matrixKind;
    return d;
  };
  const TDraw table[] = {
      // Up 1.5 and down to 0.3 and 0.45, filtered and nearest.
      large(300, 201, 460, 305, {0, 0, 450, 301.5f}, InterpolationModeBilinear,
            CompositingModeSourceOver, 0, 31),
      large(260, 180, 400, 277, {0, 0, 390, 270}, InterpolationModeHighQualityBicubic,
            CompositingModeSourceCopy, 1, 32),
      faded(large(1100, 900, 360, 300, {2, 3, 350, 290}, InterpolationModeHighQualityBicubic,
                  CompositingModeSourceOver, 0, 33),
            200, 1),
      large(900, 700, 410, 317, {0, 0, 405, 315}, InterpolationModeBilinear,
            CompositingModeSourceCopy, 0, 34),
      large(300, 250, 515, 430, {0, 0, 510, 425}, InterpolationModeNearestNeighbor,
            CompositingModeSourceOver, 2, 35),
      // Reaching past every edge of the target.
      large(260, 190, 380, 290, {-37, -55, 600, 420}, InterpolationModeBicubic,
            CompositingModeSourceOver, 1, 36),
      // A source narrower than the padded scaling taps goes pixel by pixel.
      large(3, 260, 420, 400, {0, 0, 420, 390}, InterpolationModeBicubic, CompositingModeSourceOver,
            0, 40),
      // Turned and sheared, with a colour matrix, down with prefiltering.
      faded(turned(large(300, 220, 310, 233, {0, 0, 300, 220}, InterpolationModeBilinear,
                         CompositingModeSourceOver, 0, 37),
                   30),
            255, 2),
      turned(large(280, 190, 280, 190, {0, 0, 280, 190}, InterpolationModeBicubic,
                   CompositingModeSourceCopy, 1, 38),
             -20),
      turned(large(700, 500, 330, 251, {10, 5, 300, 230}, InterpolationModeHighQualityBilinear,
                   CompositingModeSourceOver, 0, 39),
             75),
      // 1:1, shifted and cut by the target, with the rows of source and
      // target lying end to end or not.
      faded(large(1000, 700, 1000, 700, {0, 0, 1000, 700}, InterpolationModeBilinear,
                  CompositingModeSourceOver, 0, 41),
            180, 1),
      large(1000, 700, 1013, 640, {7, -9, 1000, 700}, InterpolationModeBicubic,
            CompositingModeSourceOver, 1, 42),
      faded(large(900, 700, 950, 701, {23, 1, 900, 700}, InterpolationModeNearestNeighbor,
                  CompositingModeSourceCopy, 0, 43),
            255, 2),
      large(900, 650, 910, 660, {5, 5, 900, 650}, InterpolationModeBilinear,
            CompositingModeSourceCopy, 2, 44),
  };
  for (const TDraw& d : table)
    EXPECT_EQ(RunDraw(d, true), RunDraw(d, false)) << "case seed " << d.Seed;
}

// Works out the expected count from the same inputs instead of naming a number, so the test holds
// on machines with any number of cores. RasterThreadCount has to cope with a null string, which
// getenv returns for an unset variable, and with 0, which hardware_concurrency may return when it
// cannot tell.
TEST(RasterBands, ThreadCountComesFromTheEnvironment) {
  EXPECT_EQ(raster::RasterWorkers().Threads(),
            raster::RasterThreadCount(std::getenv("VITREL_RASTER_THREADS"),
                                      std::thread::hardware_concurrency()));
}

TEST(RasterEquivalence, SpanKernelsMatchThePixelFunctionsOnEveryAlphaPair) {
  // 65536 pixel pairs: source alpha and destination alpha take every value;
  // then every source alpha over an opaque destination, and runs of 1 to 80
  // transparent, opaque and partial pixels over runs of such destinations,
  // so that whole blocks of each kind occur at every offset; and all of it
  // repeated in one long span.
  constexpr int32_t Pairs = 65536, Opaque = 256, Total = Pairs + Opaque + 2048;
  std::vector<uint8_t> src(Total * 4), dst(Total * 4);
  std::mt19937 rng(7);
  for (uint8_t& b : src) b = uint8_t(rng());
  for (uint8_t& b : dst) b = uint8_t(rng());
  // The low byte of the index is the source alpha and the high byte the destination alpha: pixel
  // 4736, which is 18 * 256 + 128, gets 128 over 18.
  for (int i = 0; i < Pairs; ++i) {
    src[4 * i + 3] = uint8_t(i & 255);
    dst[4 * i + 3] = uint8_t(i >> 8);
  }
  for (int i = Pairs; i < Pairs + Opaque; ++i) {
    src[4 * i + 3] = uint8_t(i - Pairs);
    dst[4 * i + 3] = 255;
  }
  // Every run is at least one pixel long, so the loop always moves on, and is cut off at Total.
  // Source and destination are filled by separate calls, so their runs begin and end at unrelated
  // places. Only alpha is written; the colours are random already.
  auto runs = [&](std::vector<uint8_t>& pixels) {
    for (int i = Pairs + Opaque; i < Total;) {
      const int kind = int(rng() % 3), end = std::min(Total, i + 1 + int(rng() % 80));
      for (; i < end; ++i)
        pixels[size_t(4 * i + 3)] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
    }
  };
  runs(src);
  runs(dst);
  // Half of the destination shuffled, so that vectors mix opaque,
  // transparent and partial destination pixels.
  for (int i = 32768; i < 65536; ++i) {
    // Swaps whole pixels, all four bytes, so that a colour stays with its alpha. Before this the
    // destination alpha is the same for 256 pixels in a row, and a vector would hardly ever see
    // two different ones.
    const int j = 32768 + int(rng() % 32768);
    for (int c = 0; c < 4; ++c) std::swap(dst[4 * i + c], dst[4 * j + c]);
  }
  std::vector<const raster::TSpanKernels*> levels = {raster::SpanKernelsFor(raster::slSse2)};
  // SpanKernelsFor returns null for a level the processor does not have, so the test then covers
  // SSE2 alone.
  if (raster::SpanKernelsFor(raster::slAvx2))
    levels.push_back(raster::SpanKernelsFor(raster::slAvx2));
  for (uint32_t scale : {255u, 254u, 128u, 1u, 0u}) {
    std::vector<uint8_t> straight = dst, premul = dst, copy(src.size());
    for (int i = 0; i < Total; ++i) {
      uint8_t px[4];
      std::memcpy(px, &src[4 * i], 4);
      // Fixes the rounding the kernels must reproduce: the scale goes into the source alpha first,
      // as a rounded byte, and only then is the pixel blended. Folding both into one
      // multiplication could differ in the last bit. Premultiply takes no scale and so reads the
      // unscaled source.
      px[3] = uint8_t(raster::ScaleAlpha(px[3], scale));
      raster::StraightOver(&straight[4 * i], px);
      raster::PremultipliedOver(&premul[4 * i], px);
      raster::Premultiply(&copy[4 * i], &src[4 * i]);
    }
    for (const raster::TSpanKernels* k : levels) {
      // Total is 67840, a multiple of 8, so vectors of four or eight pixels come out even. Total -
      // 3 leaves one pixel over after fours and five after eights. The comparison covers just the
      // n pixels asked for.
      for (int32_t n : {Total, Total - 3}) {  // with and without a ragged tail
        std::vector<uint8_t> a = dst, b = dst, c(src.size());
        k->StraightOver(a.data(), src.data(), n, scale);
        k->PremultipliedOver(b.data(), src.data(), n, scale);
        k->Premultiply(c.data(), src.data(), n);
        const size_t bytes = size_t(n) * 4;
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + bytes, straight.begin()))
            << k->Name << " " << scale;
        EXPECT_TRUE(std::equal(b.begin(), b.begin() + bytes, premul.begin()))
            << k->Name << " " << scale;
        EXPECT_TRUE(std::equal(c.begin(), c.begin() + bytes, copy.begin())) << k->Name;
      }
      // The whole table four times over in one span, as long as a large
      // window's rows end to end.
      std::vector<uint8_t> longSrc, longDst, longWant;
      // The expected pixels can simply be repeated as well, because each result depends on nothing
      // but its own source and destination pixel.
      for (int t = 0; t < 4; ++t) {
        longSrc.insert(longSrc.end(), src.begin(), src.end());
        longDst.insert(longDst.end(), dst.begin(), dst.end());
        longWant.insert(longWant.end(), straight.begin(), straight.end());
      }
      k->StraightOver(longDst.data(), longSrc.data(), 4 * Total, scale);
      EXPECT_TRUE(longDst == longWant) << k->Name << " " << scale << " long span";
    }
  }
}

// Rows as the layers of a skin are: every length from 1 to 96 pixels, whose
// ends fall in every position of a block, over runs of transparent, opaque
// and partial pixels of either side, so that a row's last groups meet every
// kind.
TEST(RasterEquivalence, SpanKernelsMatchThePixelFunctionsOnRowsOfEveryLength) {
  std::mt19937 rng(11);
  constexpr int32_t Longest = 96;
  // The rows start out zeroed, so this fills the colours along with the alphas. A pixel with alpha
  // 0 or 255 still has random colours, which a shortcut for clear or opaque groups has to treat as
  // the pixel functions do.
  auto runs = [&](std::vector<uint8_t>& pixels) {
    for (int32_t i = 0; i < int32_t(pixels.size() / 4);) {
      const int kind = int(rng() % 3);
      const int32_t end = std::min(int32_t(pixels.size() / 4), i + 1 + int32_t(rng() % 40));
      for (; i < end; ++i) {
        for (int c = 0; c < 3; ++c) pixels[size_t(4 * i + c)] = uint8_t(rng());
        pixels[size_t(4 * i + 3)] = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
      }
    }
  };
  std::vector<const raster::TSpanKernels*> levels = {raster::SpanKernelsFor(raster::slSse2)};
  if (raster::SpanKernelsFor(raster::slAvx2))
    levels.push_back(raster::SpanKernelsFor(raster::slAvx2));
  for (uint32_t scale : {255u, 180u}) {
    for (int32_t n = 1; n <= Longest; ++n) {
      for (int trial = 0; trial < 6; ++trial) {
        std::vector<uint8_t> src(size_t(n) * 4), dst(size_t(n) * 4);
        runs(src);
        runs(dst);
        std::vector<uint8_t> want = dst;
        for (int32_t i = 0; i < n; ++i) {
          uint8_t px[4];
          std::memcpy(px, &src[size_t(4 * i)], 4);
          px[3] = uint8_t(raster::ScaleAlpha(px[3], scale));
          raster::StraightOver(&want[size_t(4 * i)], px);
        }
        for (const raster::TSpanKernels* k : levels) {
          std::vector<uint8_t> got = dst;
          k->StraightOver(got.data(), src.data(), n, scale);
          ASSERT_EQ(got, want) << k->Name << " scale " << scale << " n " << n;
          // The same row three times as the rows of a rectangle inside
          // wider bitmaps: the pixels between the rows stay as they are.
          const int32_t srcStride = 4 * n + 12, dstStride = 4 * n + 20;
          // The gaps hold different bytes on each side, so blending or copying even one pixel too
          // many changes the 0xa5 that the check below looks for. The buffers span three full
          // strides, so the gap after the last row is checked too.
          std::vector<uint8_t> srcRows(size_t(3 * srcStride), 0x5a),
              dstRows(size_t(3 * dstStride), 0xa5);
          for (int r = 0; r < 3; ++r) {
            std::copy(src.begin(), src.end(), srcRows.begin() + r * srcStride);
            std::copy(dst.begin(), dst.end(), dstRows.begin() + r * dstStride);
          }
          k->StraightOverRect(dstRows.data(), dstStride, srcRows.data(), srcStride, n, 3, scale);
          for (int r = 0; r < 3; ++r) {
            const auto row = dstRows.begin() + r * dstStride;
            ASSERT_TRUE(std::equal(want.begin(), want.end(), row))
                << k->Name << " rect row " << r << " scale " << scale << " n " << n;
            ASSERT_TRUE(
                std::all_of(row + 4 * n, row + dstStride, [](uint8_t b) { return b == 0xa5; }))
                << k->Name << " past row " << r << " n " << n;
          }
        }
      }
    }
  }
}

// Tests the stages of scaling one by one: premultiplying a row, filtering it across, and resolving
// several rows into pixels. Each kernel gets the expected output of the stage before, not the
// kernel's own, so a mistake in one does not show up as a failure of the next.
TEST(RasterEquivalence, ScalingKernelsFollowTheIntegerDefinitionsAtEveryLevel) {
  std::vector<const raster::TSpanKernels*> levels = {raster::SpanKernelsFor(raster::slSse2)};
  if (raster::SpanKernelsFor(raster::slAvx2))
    levels.push_back(raster::SpanKernelsFor(raster::slAvx2));
  std::mt19937 rng(5);
  const int32_t n = 101;
  std::vector<uint8_t> src(4 * n);
  for (uint8_t& b : src) b = uint8_t(rng());
  for (int i = 0; i < n; i += 7) src[size_t(4 * i + 3)] = uint8_t(i % 2 ? 0 : 255);
  // Premultiplied, less 32768.
  std::vector<int16_t> expectedRow(4 * n);
  for (int i = 0; i < n; ++i) {
    int32_t p[4];
    raster::Premultiply16(&src[size_t(4 * i)], p);
    // Premultiplied values need all of 0 to 65535; taking off 32768 fits them into a signed 16-bit
    // number. Every sum over such rows has to add it back first.
    for (int c = 0; c < 4; ++c) expectedRow[size_t(4 * i + c)] = int16_t(p[c] - 32768);
  }
  // Columns of two, four and six taps (some zero), weights summing to one,
  // some wider ones with overshooting negative lobes.
  const int32_t width = 61;
  // Appends one start and taps weights per column. Starts go up to n - taps - 1, so the last tap
  // stays inside the row. The weights are fixed point with 16384 for one, and w has room for six
  // taps, the most the test uses.
  auto makeColumns = [&](int32_t taps, std::vector<int32_t>& starts,
                         std::vector<int16_t>& weights) {
    for (int i = 0; i < width; ++i) {
      starts.push_back(int32_t(rng() % uint32_t(n - taps)));
      int16_t w[6];
      int rest = 16384;
      for (int t = 0; t < taps - 1; ++t) {
        // With four taps this draws 0 to 8999, and every third column takes 2500 off, giving -2500
        // to 6499. Two-tap columns get 0 to 16384 with nothing taken off, so neither of their
        // weights is negative.
        w[t] = int16_t(int(rng() % uint32_t(taps == 2 ? 16385 : 36000 / taps)) -
                       (i % 3 == 0 && taps > 2 ? 10000 / taps : 0));
        rest -= w[t];
      }
      // The last tap takes what is left, which makes the sum exactly 16384 whatever was drawn. The
      // line after it moves the first weight onto the last in every fifth column, leaving a zero
      // tap without changing the sum.
      w[taps - 1] = int16_t(rest);
      if (i % 5 == 0) w[taps - 1] = int16_t(w[taps - 1] + w[0]), w[0] = 0;
      weights.insert(weights.end(), w, w + taps);
    }
  };
  // The definition the kernels are held to: restore the offset, add up the weighted taps exactly,
  // round once with Narrow, clamp to the range of a row and take the offset off again. The sum is
  // 64 bits wide because one full 16-bit weight times 65535 already comes close to 2^31.
  auto filtered = [&](int32_t taps, const std::vector<int32_t>& starts,
                      const std::vector<int16_t>& weights) {
    std::vector<int16_t> h(4 * width);
    for (int i = 0; i < width; ++i)
      for (int c = 0; c < 4; ++c) {
        int64_t sum = 0;
        for (int t = 0; t < taps; ++t)
          sum += int64_t(weights[size_t(i * taps + t)]) *
                 (expectedRow[size_t(4 * (starts[size_t(i)] + t) + c)] + 32768);
        h[size_t(4 * i + c)] = int16_t(raster::ClampRow(raster::Narrow(sum)) - 32768);
      }
    return h;
  };
  struct TColumns {
    int32_t Taps;
    std::vector<int32_t> Starts;
    std::vector<int16_t> Weights;
    std::vector<int16_t> Expected;
  };
  std::vector<TColumns> tables;
  // Four taps come first because tables[0] supplies the rows for the vertical step below.
  for (int32_t taps : {4, 2, 6}) {
    TColumns c{taps, {}, {}, {}};
    makeColumns(taps, c.Starts, c.Weights);
    c.Expected = filtered(taps, c.Starts, c.Weights);
    tables.push_back(std::move(c));
  }
  const std::vector<int16_t>& expectedH = tables[0].Expected;
  // Six rows cut from one by starting 0, 2, 10, 5, 3 and 9 pixels in; the offsets must be
  // multiples of 4 to start on a whole pixel. The furthest start plus the 51 pixels of outWidth
  // reaches exactly the 61 pixels there are, so a larger offset or width would read past the end.
  const int16_t* rows[6] = {expectedH.data(),      expectedH.data() + 8,  expectedH.data() + 40,
                            expectedH.data() + 20, expectedH.data() + 12, expectedH.data() + 36};
  // Both sets of weights add up to 16384, and their negative ends can push a sum below zero or
  // above the full value, which Resolve has to bring back into range.
  const int16_t wy[4] = {-1200, 9000, 9584, -1000};
  const int16_t wy6[6] = {-900, 5000, 7000, 6184, -500, -400};
  const int32_t outWidth = 51;
  for (const raster::TSpanKernels* k : levels) {
    std::vector<int16_t> row(4 * n), h(4 * width);
    k->PremultiplyRow16(src.data(), n, row.data());
    EXPECT_EQ(row, expectedRow) << k->Name;
    for (const TColumns& c : tables) {
      // SpreadWeights needs four output values for each weight, one per channel of a pixel.
      std::vector<int16_t> spread(4 * c.Weights.size());
      raster::SpreadWeights(c.Weights.data(), c.Taps, width, spread.data());
      k->FilterRow16(expectedRow.data(), c.Starts.data(), spread.data(), c.Taps, width, h.data());
      EXPECT_EQ(h, c.Expected) << k->Name << " taps " << c.Taps;
      // This kernel starts from the straight source pixels and must still match premultiplying the
      // row first and filtering it afterwards, to the last bit.
      std::vector<int16_t> fromStraight(4 * width);
      k->FilterRowStraight(src.data(), c.Starts.data(), spread.data(), c.Taps, width,
                           fromStraight.data());
      EXPECT_EQ(fromStraight, c.Expected) << k->Name << " taps " << c.Taps;
    }
    for (int32_t count : {2, 4, 6}) {
      const int16_t pair[2] = {int16_t(16384 - 7000), 7000};
      const int16_t* w = count == 2 ? pair : count == 4 ? wy : wy6;
      // 51 pixels are twelve groups of four and three over; a width of 3 has no whole group at all
      // and goes through the handling of leftovers alone.
      for (int32_t columns : {outWidth, 3}) {
        std::vector<uint32_t> got(static_cast<size_t>(columns));
        k->ResolveRows16(rows, w, count, columns, got.data());
        for (int32_t i = 0; i < columns; ++i) {
          int32_t o[4];
          for (int c = 0; c < 4; ++c) {
            int64_t sum = 0;
            for (int32_t j = 0; j < count; ++j) sum += int64_t(w[j]) * (rows[j][4 * i + c] + 32768);
            o[c] = raster::Narrow(sum);
          }
          uint32_t want;
          raster::Resolve(o, reinterpret_cast<uint8_t*>(&want));
          ASSERT_EQ(got[size_t(i)], want) << k->Name << " rows " << count << " pixel " << i;
        }
      }
    }
  }
}

TEST(RasterEquivalence, RowResolveTakesWholeOpaqueAndClearGroupsExactly) {
  // Rows whose groups of pixels are all opaque (every colour sum, also past
  // either end), all nearly clear, or mixed, combined with and without
  // negative weights; each pixel must equal Resolve of its sum.
  std::vector<int16_t> flat, ramp;
  // Appends one pixel in memory order, blue first, with the same offset of 32768 as the rows of
  // the scaling kernels. Values must lie within 0 to 65535.
  auto pixel = [](std::vector<int16_t>& row, int32_t b, int32_t g, int32_t r, int32_t a) {
    for (int32_t v : {b, g, r, a}) row.push_back(int16_t(v - 32768));
  };
  // Steps of 3 with v, v + 1 and v + 2 in the three colours bring in every value from 0 to 65535
  // once. The alpha 65025 is 255 * 255, an opaque pixel, so the colours above it exceed what full
  // alpha allows.
  for (int32_t v = 0; v < 65536; v += 3) {
    pixel(flat, v, std::min(v + 1, 65535), std::min(v + 2, 65535), 65025);
    pixel(ramp, 65535, 65535 - v, v / 2, 65025);
  }
  for (int32_t a = 0; a < 400; ++a) {
    pixel(flat, a, a / 2, 0, a % 2 ? a / 3 : a);
    pixel(ramp, a / 3, a, a, a);
  }
  const int32_t width = int32_t(flat.size() / 4);
  const int16_t* rows[2] = {ramp.data(), flat.data()};
  // Each pair adds up to 16384, so where both rows are opaque the result keeps an alpha of 65025.
  // The pair with -2000 drives colour sums below 0 and above 65535, and the pair with 0 gives the
  // flat row by itself.
  const int16_t pairs[][2] = {{9384, 7000}, {-2000, 18384}, {0, 16384}};
  std::vector<const raster::TSpanKernels*> levels = {raster::SpanKernelsFor(raster::slSse2)};
  if (raster::SpanKernelsFor(raster::slAvx2))
    levels.push_back(raster::SpanKernelsFor(raster::slAvx2));
  for (const raster::TSpanKernels* k : levels)
    for (const auto& w : pairs) {
      std::vector<uint32_t> got(static_cast<size_t>(width));
      k->ResolveRows16(rows, w, 2, width, got.data());
      for (int32_t i = 0; i < width; ++i) {
        int32_t o[4];
        for (int c = 0; c < 4; ++c)
          o[c] = raster::Narrow(int64_t(w[0]) * (rows[0][4 * i + c] + 32768) +
                                int64_t(w[1]) * (rows[1][4 * i + c] + 32768));
        uint32_t want;
        raster::Resolve(o, reinterpret_cast<uint8_t*>(&want));
        ASSERT_EQ(got[size_t(i)], want) << k->Name << " weights " << w[0] << " pixel " << i;
      }
    }
}

// Compares the two instruction sets with each other, not with a reference, so it needs both and is
// skipped on a processor without AVX2.
TEST(RasterEquivalence, TransformedBilinearSamplesAgreeAcrossInstructionSets) {
  const raster::TSpanKernels* avx2 = raster::SpanKernelsFor(raster::slAvx2);
  if (!avx2) GTEST_SKIP() << "no AVX2 on this processor";
  const raster::TSpanKernels& sse2 = *raster::SpanKernelsFor(raster::slSse2);
  struct Image {
    int W, H;
    bool Blocks;  // bands of transparent, opaque and random alphas, wide enough for whole groups
  };
  struct Map {
    double M[6];
  };
  const Map maps[] = {{{0.83, 0.41, -0.37, 0.9, -1.3, -0.8}},  // turned, reaching past every edge
                      {{1, 0, 0, 1, 0, 0}},                    // pixel centres: copies
                      {{0.5, 0, 0, 1, 0.25, 0}},               // single taps down, pairs across
                      {{1e-6, 0.7, -0.7, 1e-6, 5, -2}}};
  for (const Image& im : {Image{9, 7, false}, Image{48, 20, true}}) {
    const int w = im.W, h = im.H;
    std::vector<uint8_t> image(size_t(4 * w * h));
    std::mt19937 rng(9);
    for (uint8_t& b : image) b = uint8_t(rng());
    for (size_t i = 3; i < image.size(); i += 4) {
      // In the 48 pixel wide image columns 0 to 15 are clear, 16 to 31 opaque and the rest random.
      // In the small one every third pixel is set, by turns to 0 and 255, so the kinds are mixed
      // within a group.
      const int x = int(i / 4) % w;
      if (im.Blocks)
        image[i] = x < w / 3 ? 0 : x < 2 * w / 3 ? 255 : image[i];
      else if (i % 12 == 3)
        image[i] = i % 24 == 3 ? 0 : 255;
    }
    const int32_t range[4] = {1, w - 1, 0, h - 2};  // folds inside the image as well
    // Sampling starts at -3, so under the identity map each row runs three pixels past the image
    // on either side. The rows likewise begin two above it and end five below the last.
    const int32_t n = w + 6;
    for (const Map& map : maps)
      for (int y = -2; y < h + 5; ++y) {
        std::vector<uint32_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
        sse2.SampleBilinear(image.data(), 4 * w, range, map.M, -3, y + 0.5, n, a.data());
        avx2->SampleBilinear(image.data(), 4 * w, range, map.M, -3, y + 0.5, n, b.data());
        ASSERT_EQ(a, b) << w << "x" << h << " row " << y;
      }
  }
}

TEST(RasterEquivalence, ColourChannelKernelsGiveTheMatrixOnEveryByte) {
  struct Diagonal {
    float Scale[4], Offset[4];  // R, G, B, A as the matrix counts them
  };
  const Diagonal table[] = {
      {{0.9f, 0.8f, 0.7f, 1}, {0, 0, 0, 0}},
      {{0.7f, 1.3f, 0.2f, 0.5f}, {0.05f, 0, -0.1f, 0}},
      {{-0.5f, 1, 2, 1e30f}, {1, 0, -0.5f, 0}},  // clamped both ways
      {{1, 1, 1, 0.25f}, {0, 0, 0, 0.3f}},
  };
  // Every byte in every channel, a run of transparent black and a ragged tail.
  const int32_t n = 256 + 21;
  std::vector<uint8_t> src(size_t(4 * n));
  // Each channel runs through all 256 bytes, and the steps of 67 keep the four channels of a pixel
  // from being equal. The remaining 21 pixels stay zero, as the vector made them.
  for (int32_t i = 0; i < 4 * 256; ++i) src[size_t(i)] = uint8_t(i / 4 + 67 * (i % 4));
  for (const Diagonal& d : table) {
    ColorMatrix m;
    for (int c = 0; c < 4; ++c) m.m[c][c] = d.Scale[c], m.m[4][c] = d.Offset[c];
    m.m[4][4] = 1;
    std::vector<uint8_t> want = src;
    for (int32_t i = 0; i < n; ++i)
      raster::ApplyColorMatrix(m, ColorMatrixFlagsDefault, &want[size_t(4 * i)]);
    // Pixels are stored as blue, green, red, alpha while the matrix counts red first, so entries 0
    // and 2 change places.
    const float scale[4] = {d.Scale[2], d.Scale[1], d.Scale[0], d.Scale[3]};
    const float offset[4] = {d.Offset[2], d.Offset[1], d.Offset[0], d.Offset[3]};
    // The kernels do whole groups and return how many pixels they finished. At most 7 may be left,
    // the remainder of a group of eight, and only the finished ones are compared, since got is
    // still zero after them.
    auto check = [&](auto kernel, const char* name) {
      std::vector<uint8_t> got(src.size());
      const int32_t done = kernel(scale, offset, src.data(), got.data(), n);
      EXPECT_GE(done, n - 7) << name;
      EXPECT_TRUE(std::equal(got.begin(), got.begin() + 4 * done, want.begin())) << name;
    };
    check(raster::ApplyChannelsSse2, "sse2");
    if (raster::CpuHasAvx2()) check(raster::ApplyChannelsAvx2, "avx2");
    // The stage as a whole, tail included, in place.
    raster::TColorStage stage(&m, ColorMatrixFlagsDefault);
    // Makes sure the stage takes the channel kernels for these matrices. Otherwise the pixels
    // could match through some other route, and the check of the tail would say nothing about this
    // one.
    EXPECT_EQ(stage.Kind(), raster::TColorStage::ckChannels);
    std::vector<uint8_t> inPlace = src;
    stage.Apply(inPlace.data(), inPlace.data(), n);
    EXPECT_EQ(inPlace, want);
  }
}

// A matrix that only scales and offsets alpha gives what the matrix gives,
// for every alpha, whichever way the stage classifies it: every global
// opacity of a draw, and factors and offsets just off those, met in an order
// that reuses what the stage keeps and replaces it.
TEST(RasterEquivalence, AlphaOnlyMatricesGiveTheMatrixPixels) {
  std::vector<std::pair<float, float>> table;
  for (int k = 0; k < 256; ++k) table.push_back({k / 255.0f, 0});
  for (std::pair<float, float> odd : std::vector<std::pair<float, float>>{{1, 0.001f},
                                                                          {1, -0.001f},
                                                                          {0.999f, 0},
                                                                          {1.002f, 0},
                                                                          {2, -1},
                                                                          {0, 0.5f},
                                                                          {-1, 1},
                                                                          {1e30f, 0},
                                                                          {1, 1.0f / 510},
                                                                          {0.5f, 0.5f / 255},
                                                                          {-0.0f, 0},
                                                                          {1, -0.0f}})
    table.push_back(odd);
  std::mt19937 rng(3);
  // Repeats 300 entries in random order, so a matrix comes back after others have been used in
  // between. The table grows meanwhile, so a repeat may itself be repeated.
  for (int i = 0; i < 300; ++i) table.push_back(table[rng() % table.size()]);
  std::vector<uint8_t> src(4 * 256);
  for (int v = 0; v < 256; ++v)
    for (int c = 0; c < 4; ++c) src[size_t(4 * v + c)] = uint8_t(c == 3 ? v : v * 7 + c * 31);
  for (const auto& [scale, offset] : table) {
    ColorMatrix m;
    for (int c = 0; c < 5; ++c) m.m[c][c] = 1;
    m.m[3][3] = scale;
    m.m[4][3] = offset;
    std::vector<uint8_t> want = src;
    for (int v = 0; v < 256; ++v)
      raster::ApplyColorMatrix(m, ColorMatrixFlagsDefault, &want[size_t(4 * v)]);
    const raster::TColorStage stage(&m, ColorMatrixFlagsDefault);
    std::vector<uint8_t> got(src.size());
    stage.Apply(src.data(), got.data(), 256);
    // The kind is printed but not checked: the stage is free to classify a matrix as it likes as
    // long as the pixels are those of ApplyColorMatrix.
    ASSERT_EQ(got, want) << scale << " " << offset << " kind " << int(stage.Kind());
  }
}

TEST(RasterEquivalence, OpaqueAndTransparentSumsResolveExactly) {
  // A uniform area keeps its colour; alphas that round to 0 give transparent black.
  for (int a = 1; a < 256; ++a)
    for (int c = 0; c < 256; c += 3) {
      // The sums a filter gives over an area of one colour: colour times alpha, and 255 times
      // alpha. For c = 90 and a = 128 they are 11520 and 32640, and 11520 * 255 / 32640 is 90
      // again.
      const int32_t o[4] = {c * a, (255 - c) * a, (c * 7 % 256) * a, 255 * a};
      uint8_t out[4];
      raster::Resolve(o, out);
      ASSERT_EQ(out[0], c);
      ASSERT_EQ(out[1], 255 - c);
      ASSERT_EQ(out[2], c * 7 % 256);
      ASSERT_EQ(out[3], a);
    }
  // 127 / 255 is just under one half, so the alpha rounds to 0 and the colours have to become 0
  // too, although their sums are not. The output starts as ones so that a pixel left unwritten
  // would fail.
  const int32_t faint[4] = {9000, 9000, 9000, 127};
  uint8_t out[4] = {1, 1, 1, 1};
  raster::Resolve(faint, out);
  EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);
}

}  // namespace
}  // namespace vitrel
