#include "platform/graphics/raster/Kernels.h"

#include <gtest/gtest.h>

#include <vector>

#include "GraphicsTestSupport.h"
#include "platform/graphics/raster/PixelOps.h"

namespace vitrel {
namespace {

TEST(Kernels, FillRectClipsToTheSurface) {
  struct Case {
    TRect Rect;
    int Filled;
  };
  const Case cases[] = {{{0, 0, 6, 4}, 24},  {{-3, -3, 2, 2}, 4},
                        {{5, 3, 50, 50}, 1}, {{6, 0, 9, 4}, 0},
                        {{2, 2, 2, 3}, 0},   {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 24}};
  for (uint32_t pixel : {0u, 0x80ff0010u})
    for (const Case& c : cases) {
      std::vector<uint32_t> memory(6 * 4 + 8, 0x5a5a5a5a);  // guard words around the rows
      TGPSurface s{reinterpret_cast<uint8_t*>(memory.data() + 4), 6, 4, 24, sfStraightARGB};
      raster::FillRect(s, c.Rect, pixel);
      int filled = 0;
      for (int i = 0; i < 24; ++i) filled += memory[size_t(4 + i)] == pixel;
      EXPECT_EQ(filled, c.Filled) << c.Rect.Left << "," << c.Rect.Top;
      for (int i : {0, 1, 2, 3, 28, 29, 30, 31}) EXPECT_EQ(memory[size_t(i)], 0x5a5a5a5au);
    }
}

TEST(Kernels, FillRectOnOpaqueSurfacesWritesThreeBytes) {
  std::vector<uint8_t> memory(3 * 3 + 1, 0xee);
  TGPSurface s{memory.data(), 3, 1, 9, sfBGR24};
  raster::FillRect(s, TRect{1, 0, 3, 1}, 0xff112233);
  const std::vector<uint8_t> expected = {0xee, 0xee, 0xee, 0x33, 0x22,
                                         0x11, 0x33, 0x22, 0x11, 0xee};
  EXPECT_EQ(memory, expected);
}

TEST(Kernels, ClearRowsLeavesTheStridePadding) {
  std::vector<uint8_t> memory(3 * 10, 0xff);
  raster::ClearRows(memory.data(), 10, 8, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(memory[size_t(y * 10 + x)], x < 8 ? 0 : 0xff);
}

TEST(Kernels, StraightToPremultipliedRoundsEveryChannel) {
  const int w = 256, h = 3;
  std::vector<uint8_t> src(size_t(w) * h * 4), dst(size_t(w + 1) * h * 4, 0x77);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &src[size_t(y * w + x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(255 - x), p[2] = uint8_t(y * 100),
      p[3] = uint8_t(x ^ (y * 37));
    }
  raster::StraightToPremultiplied(src.data(), w * 4, dst.data(), (w + 1) * 4, w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* s = &src[size_t(y * w + x) * 4];
      const uint8_t* d = &dst[size_t(y * (w + 1) + x) * 4];
      for (int c = 0; c < 3; ++c) ASSERT_EQ(d[c], (s[c] * s[3] + 127) / 255) << x << "," << y;
      ASSERT_EQ(d[3], s[3]);
    }
    EXPECT_EQ(dst[size_t(y * (w + 1) + w) * 4], 0x77);  // padding untouched
  }
}

TEST(Kernels, CopyFlippedMirrorsAsAsked) {
  // 2 x 2 pixels A B / C D.
  const uint32_t src[4] = {0xA, 0xB, 0xC, 0xD};
  struct Case {
    bool Horizontal, Vertical;
    uint32_t Expected[4];
  };
  const Case cases[] = {{false, false, {0xA, 0xB, 0xC, 0xD}},
                        {true, false, {0xB, 0xA, 0xD, 0xC}},
                        {false, true, {0xC, 0xD, 0xA, 0xB}},
                        {true, true, {0xD, 0xC, 0xB, 0xA}}};
  for (const Case& c : cases) {
    uint32_t dst[4] = {};
    raster::CopyFlipped(reinterpret_cast<const uint8_t*>(src), 8, reinterpret_cast<uint8_t*>(dst),
                        8, 2, 2, c.Horizontal, c.Vertical);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i], c.Expected[i]) << c.Horizontal << c.Vertical;
  }
}

TEST(Kernels, Div255IsExactRounding) {
  for (uint32_t x = 0; x <= 65025; ++x)
    ASSERT_EQ(raster::Div255(x), uint32_t(x / 255.0 + 0.5)) << x;
}

}  // namespace
}  // namespace vitrel
