#include "platform/graphics/raster/Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vitrel {
namespace {

using raster::TTapper;

// The tent filter straight from its definition: taps around the sample,
// folded onto the edge pixels, normalised, zero weights at the ends dropped.
std::vector<std::pair<int, float>> TentTaps(double c, int lo, int hi) {
  const double t0 = c - 0.5;
  std::vector<double> acc(size_t(hi - lo + 1), 0.0);
  double sum = 0;
  for (int64_t i = int64_t(std::ceil(t0 - 1)); i <= int64_t(std::floor(t0 + 1)); ++i) {
    const double x = std::fabs(double(i) - t0);
    const double w = x < 1 ? 1 - x : 0;
    acc[size_t(std::clamp<int64_t>(i, lo, hi) - lo)] += w;
    sum += w;
  }
  size_t a = 0, b = acc.size() - 1;
  while (a < b && acc[a] == 0) ++a;
  while (b > a && acc[b] == 0) --b;
  if (a == b) return {{int(a) + lo, 1.0f}};
  std::vector<std::pair<int, float>> out;
  for (size_t i = a; i <= b; ++i) out.push_back({int(i) + lo, float(acc[i] / sum)});
  return out;
}

TEST(Resampler, BilinearTapsFollowTheDefinitionIncludingEdgeCases) {
  const TTapper tapper({raster::fiBilinear, false}, 1.0, 2, 9);
  std::vector<double> samples = {2.5,         2.0,         2.25,         9.5,
                                 9.99,        10.0,        5.5,          5.5 + 1e-17,
                                 5.5 - 1e-17, 6.0 + 1e-15, 2.0 + 1e-300, 3.5 - 1e-16};
  std::mt19937 rng(3);
  for (int i = 0; i < 2000; ++i)
    samples.push_back(std::uniform_real_distribution<double>(1.5, 10.5)(rng));
  for (double c : samples) {
    int32_t first;
    float w[8];
    const int32_t n = tapper.Taps(c, &first, w);
    const auto expected = TentTaps(c, 2, 9);
    ASSERT_EQ(size_t(n), expected.size()) << c;
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(first + k, expected[size_t(k)].first) << c;
      EXPECT_EQ(w[k], expected[size_t(k)].second) << c;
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
      float w[8];
      ASSERT_EQ(tapper.Taps(i + 0.5, &first, w), 1) << int(f.Filter) << " " << i;
      EXPECT_EQ(first, i);
      EXPECT_EQ(w[0], 1.0f);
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
    std::vector<float> w(size_t(tapper.MaxTaps()));
    const int32_t n = tapper.Taps(50.3, &first, w.data());
    EXPECT_GE(n, c.MinTaps);
    double sum = 0;
    for (int32_t k = 0; k < n; ++k) sum += w[size_t(k)];
    EXPECT_NEAR(sum, 1.0, 1e-6);
  }
  // Without the prefilter a shrink keeps the plain kernel.
  EXPECT_EQ(raster::Footprint({raster::fiBicubic, false}, 3.0, 0), 1.0);
  EXPECT_EQ(raster::Footprint({raster::fiBilinear, true}, 0.5, 0), 1.0);
}

}  // namespace
}  // namespace vitrel
