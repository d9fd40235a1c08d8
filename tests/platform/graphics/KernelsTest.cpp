/*
 * Checks the pixel kernels on small buffers whose contents are known, and two of them also on
 * large ones. Each test fills memory with a marker value, runs a kernel and then looks both at the
 * pixels it should have changed and at the bytes around them. Surfaces are views on vectors owned
 * by the test, so the vector must outlive the surface. Expected results come from a simple formula
 * or a written table, independent of how a kernel splits its work.
 */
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
  // Right and Bottom are exclusive: a rectangle starting at 6 lies outside a width of 6, and 2 to
  // 2 is empty. From {-3, -3, 2, 2} the 2 x 2 corner remains, 4 pixels. In the last case the
  // width, Right minus Left, would overflow an int32, so clipping has to come before any such
  // subtraction.
  const Case cases[] = {{{0, 0, 6, 4}, 24},  {{-3, -3, 2, 2}, 4},
                        {{5, 3, 50, 50}, 1}, {{6, 0, 9, 4}, 0},
                        {{2, 2, 2, 3}, 0},   {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 24}};
  for (uint32_t pixel : {0u, 0x80ff0010u})
    for (const Case& c : cases) {
      std::vector<uint32_t> memory(6 * 4 + 8, 0x5a5a5a5a);  // guard words around the rows
      // The surface starts after four guard words; 24 is its stride, six pixels of four bytes.
      TGPSurface s{reinterpret_cast<uint8_t*>(memory.data() + 4), 6, 4, 24, sfStraightARGB};
      raster::FillRect(s, c.Rect, pixel);
      int filled = 0;
      for (int i = 0; i < 24; ++i) filled += memory[size_t(4 + i)] == pixel;
      EXPECT_EQ(filled, c.Filled) << c.Rect.Left << "," << c.Rect.Top;
      // The first and last four words must be untouched, also for rectangles that reach far
      // outside.
      for (int i : {0, 1, 2, 3, 28, 29, 30, 31}) EXPECT_EQ(memory[size_t(i)], 0x5a5a5a5au);
    }
}

TEST(Kernels, FillRectOnOpaqueSurfacesWritesThreeBytes) {
  // Nine bytes for three pixels and one guard byte. Writing the last pixel as a 32-bit word would
  // overwrite it.
  std::vector<uint8_t> memory(3 * 3 + 1, 0xee);
  TGPSurface s{memory.data(), 3, 1, 9, sfBGR24};
  raster::FillRect(s, TRect{1, 0, 3, 1}, 0xff112233);
  // 0xff112233 is stored as 33 22 11, blue first, and its alpha byte is dropped.
  const std::vector<uint8_t> expected = {0xee, 0xee, 0xee, 0x33, 0x22,
                                         0x11, 0x33, 0x22, 0x11, 0xee};
  EXPECT_EQ(memory, expected);
}

// Small passes, and passes large enough to run in bands on the raster
// workers, with rows that lie end to end or are padded.
struct TPassSize {
  int W, H, Pad;  // Pad: bytes after each row
};
// The stride is W * 4 + Pad. With 801 pixels and a padding of 12 it is 3216 bytes; with no padding
// the rows form one unbroken block.
constexpr TPassSize PassSizes[] = {{2, 3, 8}, {256, 3, 4}, {800, 700, 0}, {801, 690, 12}};

TEST(Kernels, ClearRowsLeavesTheStridePadding) {
  for (const TPassSize& size : PassSizes) {
    const int stride = size.W * 4 + size.Pad;
    std::vector<uint8_t> memory(size_t(stride) * size.H, 0xff);
    raster::ClearRows(memory.data(), stride, size.W * 4, size.H);
    // Mismatches are counted and checked once, so a failure in a large pass gives one message, not
    // millions.
    size_t wrong = 0;
    for (int y = 0; y < size.H; ++y)
      for (int x = 0; x < stride; ++x)
        wrong += memory[size_t(y * stride + x)] != (x < size.W * 4 ? 0 : 0xff);
    EXPECT_EQ(wrong, 0u) << size.W << "x" << size.H;
  }
}

TEST(Kernels, StraightToPremultipliedRoundsEveryChannel) {
  for (const TPassSize& size : PassSizes)
    for (const bool inPlace : {false, true}) {
      const int w = size.W, h = size.H, stride = w * 4 + size.Pad;
      std::vector<uint8_t> src(size_t(stride) * h, 0x77);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = &src[size_t(y * stride + x * 4)];
          // The casts wrap, so alpha runs through many values, and the same colour meets different
          // alphas from row to row.
          p[0] = uint8_t(x), p[1] = uint8_t(255 - x), p[2] = uint8_t(y * 100),
          p[3] = uint8_t(x ^ (y * 37));
        }
      // In place, dst starts as a copy and serves as source and target. src stays untouched, so
      // the expected values can still be worked out afterwards.
      std::vector<uint8_t> dst = inPlace ? src : std::vector<uint8_t>(src.size(), 0x77);
      raster::StraightToPremultiplied(inPlace ? dst.data() : src.data(), stride, dst.data(), stride,
                                      w, h);
      size_t wrong = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const uint8_t* s = &src[size_t(y * stride + x * 4)];
          const uint8_t* d = &dst[size_t(y * stride + x * 4)];
          // Rounds to the nearest value: colour 3 at alpha 128 is 384 / 255, about 1.5, and (384 +
          // 127) / 255 gives 2, where plain division would give 1.
          for (int c = 0; c < 3; ++c) wrong += d[c] != (s[c] * s[3] + 127) / 255;
          wrong += d[3] != s[3];
        }
        for (int x = w * 4; x < stride; ++x) wrong += dst[size_t(y * stride + x)] != 0x77;
      }
      EXPECT_EQ(wrong, 0u) << w << "x" << h << (inPlace ? " in place" : "");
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
    // Both strides are 8 bytes, two pixels of four. Whole pixels change places; the bytes within
    // one keep their order.
    raster::CopyFlipped(reinterpret_cast<const uint8_t*>(src), 8, reinterpret_cast<uint8_t*>(dst),
                        8, 2, 2, c.Horizontal, c.Vertical);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dst[i], c.Expected[i]) << c.Horizontal << c.Vertical;
  }
}

// One pixel short of opaque anywhere in the rectangle (in a group of four
// or in a row's last few pixels) makes it not opaque; pixels outside it do
// not count, and a rectangle outside the surface is never opaque.
TEST(Kernels, AllOpaqueFindsEveryPixelThatIsNot) {
  // A width of 11 is two groups of four and three pixels over, so both paths through a row are
  // used.
  constexpr int32_t W = 11, H = 5;
  struct Case {
    TRect Rect;
    int32_t X, Y;  // the pixel made 254 (-1: none)
    bool Opaque;
  };
  // The rectangle 1 to 9 ends before column 9: a flaw at x = 9 does not count, one at x = 8 does.
  // A rectangle reaching one pixel past any edge is not opaque even if the surface is, and neither
  // is an empty one.
  const Case cases[] = {
      {{0, 0, W, H}, -1, -1, true},   {{0, 0, W, H}, 0, 0, false},
      {{0, 0, W, H}, 10, 4, false},   {{0, 0, W, H}, 9, 2, false},
      {{0, 0, W, H}, 3, 3, false},    {{1, 1, 9, 4}, 0, 0, true},
      {{1, 1, 9, 4}, 9, 2, true},     {{1, 1, 9, 4}, 8, 3, false},
      {{1, 1, 9, 4}, 1, 1, false},    {{2, 0, 3, H}, 2, 4, false},
      {{2, 0, 3, H}, 3, 4, true},     {{0, 0, W + 1, H}, -1, -1, false},
      {{-1, 0, 4, 2}, -1, -1, false}, {{0, 0, 4, H + 1}, -1, -1, false},
      {{3, 3, 3, 4}, -1, -1, false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> memory(size_t(W) * H, 0xff102030u);
    // An alpha of 0xfe, 254, is the closest to opaque that must still be found.
    if (c.X >= 0) memory[size_t(c.Y) * W + size_t(c.X)] = 0xfe102030u;
    const TGPSurface s{reinterpret_cast<uint8_t*>(memory.data()), W, H, 4 * W, sfStraightARGB};
    EXPECT_EQ(raster::AllOpaque(s, c.Rect), c.Opaque)
        << c.Rect.Left << "," << c.Rect.Top << "," << c.Rect.Right << "," << c.Rect.Bottom << " at "
        << c.X << "," << c.Y;
  }
  // Colour bytes of 255 do not stand in for the alpha byte.
  std::vector<uint32_t> memory(8, 0x00ffffffu);
  const TGPSurface s{reinterpret_cast<uint8_t*>(memory.data()), 8, 1, 32, sfStraightARGB};
  EXPECT_FALSE(raster::AllOpaque(s, {0, 0, 8, 1}));
}

TEST(Kernels, Div255IsExactRounding) {
  // 65025 is 255 * 255, the largest product of two bytes. No quotient falls exactly halfway, since
  // 255 is odd, so adding 0.5 and cutting off gives the one nearest integer.
  for (uint32_t x = 0; x <= 65025; ++x)
    ASSERT_EQ(raster::Div255(x), uint32_t(x / 255.0 + 0.5)) << x;
}

}  // namespace
}  // namespace vitrel
