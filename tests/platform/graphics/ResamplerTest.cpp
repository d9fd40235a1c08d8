/*
 * Checks which source pixels a resampling filter reads for a sample position, and with what
 * integer weights, where 16384 stands for one. Bilinear taps are compared with a slow reference
 * worked out in floating point. The other filters are held to general rules: weights add up
 * exactly, taps stay inside the given pixel range, and a sample on a pixel centre reads that pixel
 * alone. The last test checks that shrinking with the prefilter widens the kernel.
 */
#include "platform/graphics/raster/Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vitrel {
namespace {

using raster::TTapper;

// The tent filter straight from its definition: the two pixels around the
// sample, the right one weighing the distance past the left centre in
// 1/16384 (rounded half to even), folded onto the edge pixels, zero weights
// dropped.
std::vector<std::pair<int, int>> TentTaps(double c, int lo, int hi) {
  // Pixel k has its centre at k + 0.5. For c = 5.75 this gives t0 = 5.25, left = 5 and w1 = 4096,
  // so pixel 5 weighs 12288 and pixel 6 weighs 4096.
  const double t0 = c - 0.5;
  const double left = std::floor(t0);
  const int w1 = int(std::nearbyint((t0 - left) * 16384));
  const int k0 = int(std::clamp<double>(left, lo, hi)),
            k1 = int(std::clamp<double>(left + 1, lo, hi));
  // Both neighbours can clamp to one edge pixel, which then takes the full weight. Rounding can
  // also lift w1 to 16384 just below a centre: 5.5 - 0.4 / 16384 gives 16383.6, leaving only the
  // right pixel.
  if (k0 == k1 || w1 == 16384) return {{k1, 16384}};
  if (w1 == 0) return {{k0, 16384}};
  return {{k0, 16384 - w1}, {k1, w1}};
}

TEST(Resampler, BilinearTapsFollowTheDefinitionIncludingEdgeCases) {
  const TTapper tapper({raster::fiBilinear, false}, 1.0, 2, 9);
  // These sit on centres, on the borders of pixels 2 to 9 and around the rounding limits. 5.5 +
  // 1.0 / 32768 is exactly half a weight unit and rounds to 0, so one tap remains; 5.5 + 1.5 /
  // 32768 is 0.75 and rounds to 1, so two remain.
  std::vector<double> samples = {2.5,
                                 2.0,
                                 2.25,
                                 9.5,
                                 9.99,
                                 10.0,
                                 5.5,
                                 5.5 + 1e-17,
                                 5.5 - 1e-17,
                                 6.0 + 1e-15,
                                 2.0 + 1e-300,
                                 3.5 - 1e-16,
                                 5.5 + 1.0 / 32768,
                                 5.5 + 1.5 / 32768,
                                 5.5 - 0.4 / 16384};
  // The fixed seed repeats the same samples on each run.
  std::mt19937 rng(3);
  for (int i = 0; i < 2000; ++i)
    samples.push_back(std::uniform_real_distribution<double>(1.5, 10.5)(rng));
  for (double c : samples) {
    int32_t first;
    int16_t w[8];
    const int32_t n = tapper.Taps(c, &first, w);
    const auto expected = TentTaps(c, 2, 9);
    ASSERT_EQ(size_t(n), expected.size()) << c;
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(first + k, expected[size_t(k)].first) << c;
      EXPECT_EQ(w[k], expected[size_t(k)].second) << c;
    }
  }
}

TEST(Resampler, WeightsOfEveryFilterSumToExactlyOne) {
  const raster::TResampling filters[] = {
      {raster::fiBilinear, true}, {raster::fiBicubic, false}, {raster::fiBicubic, true}};
  std::mt19937 rng(11);
  for (const raster::TResampling& f : filters)
    for (double footprint : {1.0, 1.7, 3.3, 12.0}) {
      const TTapper tapper(f, footprint, 0, 40);
      std::vector<int16_t> w(size_t(tapper.MaxTaps()));
      for (int i = 0; i < 300; ++i) {
        // The range reaches past both ends of pixels 0 to 40, so taps folded onto the edges are
        // covered too.
        const double c = std::uniform_real_distribution<double>(-2, 43)(rng);
        int32_t first;
        const int32_t n = tapper.Taps(c, &first, w.data());
        int sum = 0;
        for (int32_t k = 0; k < n; ++k) sum += w[size_t(k)];
        ASSERT_EQ(sum, 16384) << int(f.Filter) << " " << footprint << " at " << c;
        ASSERT_GE(first, 0);
        ASSERT_LE(first + n - 1, 40);
        // Only the two outer weights must be nonzero; a zero between them is allowed.
        if (n > 1) {
          ASSERT_TRUE(w[0] != 0 && w[size_t(n - 1)] != 0) << "zero weights are trimmed";
        }
      }
    }
}

TEST(Resampler, UnscaledCentresAreSingleTapsForEveryFilter) {
  const raster::TResampling filters[] = {{raster::fiNearest, false},
                                         {raster::fiBilinear, false},
                                         {raster::fiBicubic, false},
                                         {raster::fiBicubic, true}};
  for (const raster::TResampling& f : filters) {
    const TTapper tapper(f, 1.0, 0, 20);
    for (int i = 0; i <= 20; ++i) {
      int32_t first;
      int16_t w[8];
      ASSERT_EQ(tapper.Taps(i + 0.5, &first, w), 1) << int(f.Filter) << " " << i;
      EXPECT_EQ(first, i);
      EXPECT_EQ(w[0], 16384);
    }
  }
}

TEST(Resampler, PrefilterWidensTheKernelWhenShrinking) {
  struct Case {
    raster::TResampling Filter;
    double Footprint;
    int MinTaps;
  };
  const Case cases[] = {{{raster::fiBilinear, true}, 3.0, 6},
                        {{raster::fiBicubic, true}, 3.0, 12},
                        {{raster::fiBicubic, false}, 1.0, 4}};
  for (const Case& c : cases) {
    const double footprint = raster::Footprint(c.Filter, c.Footprint, 0);
    const TTapper tapper(c.Filter, footprint, 0, 99);
    int32_t first;
    std::vector<int16_t> w(size_t(tapper.MaxTaps()));
    // 50.3 is off any centre and far from the edges, so no tap is trimmed or folded. A tent two
    // pixels wide stretched by 3 covers 6 pixels, a four-pixel cubic covers 12.
    const int32_t n = tapper.Taps(50.3, &first, w.data());
    EXPECT_GE(n, c.MinTaps);
  }
  // Without the prefilter a shrink keeps the plain kernel.
  EXPECT_EQ(raster::Footprint({raster::fiBicubic, false}, 3.0, 0), 1.0);
  // Enlarging doesn't narrow the kernel: 0.5 is raised to 1.
  EXPECT_EQ(raster::Footprint({raster::fiBilinear, true}, 0.5, 0), 1.0);
}

}  // namespace
}  // namespace vitrel
