/*
 * Tests the row kernels that blend one colour into a row of pixels through a coverage mask. The
 * scalar kernels serve as the reference: the SSE2 and AVX2 versions must give the same bytes on
 * random rows, and the straight scalar one is itself held against the floating-point formula. A
 * table of edge cases then fixes exact results for coverage 0 and 255, also for kernels picked by
 * surface format.
 */
#include "platform/graphics/text/CoverageBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vitrel {
namespace {

// Both kernels share one signature, so they can be run on equal copies of a row.
struct TKernelPair {
  const char* Name;
  TCoverageBlendRow Reference;
  TCoverageBlendRow Fast;
};

const TKernelPair kPairs[] = {
    {"straight sse2", BlendCoverageStraightScalar, BlendCoverageStraightSse2},
    {"premultiplied sse2", BlendCoveragePremultipliedScalar, BlendCoveragePremultipliedSse2},
    {"straight avx2", BlendCoverageStraightScalar, BlendCoverageStraightAvx2},
    {"premultiplied avx2", BlendCoveragePremultipliedScalar, BlendCoveragePremultipliedAvx2},
};

// Coverage with runs of 0 and 255 between random values, like glyph masks.
std::vector<uint8_t> Coverage(std::mt19937& rng, int32_t n) {
  std::vector<uint8_t> c(n);
  for (auto& v : c) {
    const uint32_t r = rng() % 4;
    // About a quarter of the values are 0 and a quarter 255, the cases a kernel may treat apart
    // from partial coverage.
    v = r == 0 ? 0 : r == 1 ? 255 : uint8_t(rng());
  }
  return c;
}

TEST(CoverageBlend, FastKernelsMatchTheReferenceByteForByte) {
  // The fixed seed repeats the same rows on each run, so a failing round can be reproduced.
  std::mt19937 rng(20261218);
  for (const TKernelPair& k : kPairs) {
    SCOPED_TRACE(k.Name);
    if (k.Fast == BlendCoverageStraightAvx2 || k.Fast == BlendCoveragePremultipliedAvx2) {
      if (!HasAvx2()) continue;  // nothing to compare on this processor
    }
    for (int round = 0; round < 400; ++round) {
      const int32_t n = int32_t(rng() % 75);  // odd tails included
      // Shifts the destination off its 4-byte pixel boundary, so kernels also meet unaligned rows.
      const int32_t offset = int32_t(rng() % 4);
      const ARGB color = round % 5 == 0 ? (rng() | 0xFF000000u) : ARGB(rng());
      std::vector<uint8_t> cov = Coverage(rng, n);
      // Has room for one pixel more than n. The whole buffers are compared, so a write past the
      // row by just one kernel fails too. With an offset one pixel fewer is blended: n = 10 and
      // offset 3 touch bytes 3 to 38 of 44.
      std::vector<uint8_t> a((n + 1) * 4), b;
      for (auto& v : a) v = uint8_t(rng());
      b = a;
      k.Reference(a.data() + offset, cov.data(), n - (offset ? 1 : 0), color);
      k.Fast(b.data() + offset, cov.data(), n - (offset ? 1 : 0), color);
      ASSERT_EQ(a, b) << "round " << round;
    }
  }
}

TEST(CoverageBlend, StraightOverIsWithinOneOfTheExactFormula) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    uint8_t px[4] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    // Makes the destination fully transparent now and then, where the result must take its colour
    // from the source alone.
    if (i % 7 == 0) px[3] = 0;
    const uint8_t before[4] = {px[0], px[1], px[2], px[3]};
    const uint8_t cov = uint8_t(rng());
    const ARGB color = ARGB(rng());
    BlendCoverageStraightScalar(px, &cov, 1, color);
    // Source alpha is the colour's alpha scaled by coverage: alpha 128 with coverage 255 gives
    // about 0.502.
    const double as = (color >> 24) / 255.0 * cov / 255.0;
    const double ad = before[3] / 255.0;
    const double ao = as + ad * (1 - as);
    // With no source the pixel must stay exactly as it was. Skipping the formula also avoids
    // dividing by zero when the destination is transparent too.
    if (as == 0) {
      for (int c = 0; c < 4; ++c) ASSERT_EQ(px[c], before[c]);
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      const double cs = (color >> (8 * c)) & 0xFF;
      ASSERT_NEAR(px[c], (cs * as + before[c] * ad * (1 - as)) / ao, 1.0);
    }
    ASSERT_NEAR(px[3], ao * 255, 1.0);
  }
}

TEST(CoverageBlend, EdgeCoveragesAreExactInEveryFormat) {
  // Only the first Bpp bytes of Dst and Expected are used, so the fourth value means nothing for
  // the 3-byte format. In the premultiplied case 0x80FF0000 the red byte is scaled by alpha, 255 *
  // 128 / 255 = 0x80, whereas the straight kernel stores colour bytes unscaled.
  struct {
    TCoverageBlendRow Kernel;
    int32_t Bpp;
    uint8_t Coverage;
    ARGB Color;
    uint8_t Dst[4];
    uint8_t Expected[4];
  } cases[] = {
      // No coverage: the destination is untouched, even a transparent one.
      {BlendCoverageStraightSse2, 4, 0, 0xFF112233, {9, 8, 7, 0}, {9, 8, 7, 0}},
      {BlendCoveragePremultipliedSse2, 4, 0, 0xFF112233, {9, 8, 7, 10}, {9, 8, 7, 10}},
      {BlendCoverageBgr24Scalar, 3, 0, 0xFF112233, {9, 8, 7, 0}, {9, 8, 7, 0}},
      // Full coverage with an opaque colour replaces the pixel.
      {BlendCoverageStraightSse2, 4, 255, 0xFF112233, {9, 8, 7, 50}, {0x33, 0x22, 0x11, 255}},
      {BlendCoveragePremultipliedSse2, 4, 255, 0xFF112233, {9, 8, 7, 50}, {0x33, 0x22, 0x11, 255}},
      {BlendCoverageBgr24Scalar, 3, 255, 0xFF112233, {9, 8, 7, 0}, {0x33, 0x22, 0x11, 0}},
      // Over transparent, straight alpha keeps the colour and takes the alpha.
      {BlendCoverageStraightSse2, 4, 255, 0x40112233, {0, 0, 0, 0}, {0x33, 0x22, 0x11, 0x40}},
      {BlendCoveragePremultipliedSse2, 4, 255, 0x80FF0000, {0, 0, 0, 0}, {0, 0, 0x80, 0x80}},
      {CoverageBlendFor(sfStraightARGB),
       4,
       255,
       0x40112233,
       {0, 0, 0, 0},
       {0x33, 0x22, 0x11, 0x40}},
      {CoverageBlendFor(sfPremultipliedBGRA), 4, 0, 0xFF112233, {9, 8, 7, 10}, {9, 8, 7, 10}},
  };
  for (const auto& c : cases) {
    // Eight identical pixels so the vector bodies, not only their tails, run.
    uint8_t row[32];
    uint8_t cov[8];
    std::fill_n(cov, 8, c.Coverage);
    for (int p = 0; p < 8; ++p)
      for (int ch = 0; ch < c.Bpp; ++ch) row[p * c.Bpp + ch] = c.Dst[ch];
    c.Kernel(row, cov, 8, c.Color);
    for (int p = 0; p < 8; ++p)
      for (int ch = 0; ch < c.Bpp; ++ch) ASSERT_EQ(row[p * c.Bpp + ch], c.Expected[ch]) << p;
  }
}

}  // namespace
}  // namespace vitrel
