/*
 * Checks the palette quantizer by its results: images with few enough colours must come back
 * exactly, alpha below 128 must map to the transparent index, and an image with thousands of
 * colours must fill the palette with a small error. Each test builds a 4-byte pixel image, runs it
 * through Quantize and holds palette and indices against the source pixels. Pixel bytes lie in the
 * order blue, green, red, alpha, while palette entries are 0xRRGGBB.
 */
#include "platform/graphics/codecs/PaletteQuantizer.h"

#include <gtest/gtest.h>

#include "CodecTestSupport.h"

namespace vitrel {
namespace {

using namespace vitrel::testing;

// Leaves the alpha byte out, because palette entries carry none: bytes {0, 0, 200, 255} give
// 0xC80000.
uint32_t RgbAt(const TImage& img, size_t i) {
  const uint8_t* p = img.Pixels.data() + 4 * i;
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

TQuantizedImage Quantize(const TImage& img) {
  return QuantizePalette(img.Pixels.data(), img.Width, img.Height, img.Width * 4);
}

TEST(PaletteQuantizer, FewColoursAreKeptExactly) {
  // Indices are bytes, so colours and the transparent entry share 256 values: 255 colours plus
  // transparency fit, as do 256 without. The transparent index follows the last colour and is not
  // counted in Palette.
  const struct {
    int32_t Colors;
    bool Transparent;
  } cases[] = {{1, false}, {2, true}, {255, true}, {256, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Colors);
    const TImage img = PaletteImage(c.Colors, c.Transparent, 40, 30);
    const TQuantizedImage q = Quantize(img);
    EXPECT_EQ(q.Palette.size(), size_t(c.Colors));
    EXPECT_EQ(q.TransparentIndex, c.Transparent ? c.Colors : -1);
    for (size_t i = 0; i < q.Indices.size(); ++i) {
      if (img.Pixels[4 * i + 3] < 128) {
        ASSERT_EQ(q.Indices[i], q.TransparentIndex);
      } else {
        ASSERT_LT(q.Indices[i], q.Palette.size());
        ASSERT_EQ(q.Palette[q.Indices[i]], RgbAt(img, i));
      }
    }
  }
}

TEST(PaletteQuantizer, AlphaBelowHalfIsTransparent) {
  TImage img = MakeImage(4, 1);
  const uint8_t alphas[4] = {0, 127, 128, 255};
  for (int x = 0; x < 4; ++x) {
    img.At(x, 0)[2] = 200;
    img.At(x, 0)[3] = alphas[x];
  }
  const TQuantizedImage q = Quantize(img);
  ASSERT_EQ(q.Palette, std::vector<uint32_t>{0xC80000});
  EXPECT_EQ(q.Indices, (std::vector<uint8_t>{1, 1, 0, 0}));
}

TEST(PaletteQuantizer, ManyColoursFillThePaletteDeterministicallyAndStayClose) {
  TImage img = MakeImage(128, 96);  // 12288 colours on a smooth surface
  for (int32_t y = 0; y < 96; ++y)
    for (int32_t x = 0; x < 128; ++x) {
      uint8_t* p = img.At(x, y);
      p[0] = uint8_t(2 * x);
      p[1] = uint8_t(2 * y + 30);
      p[2] = uint8_t((x + y) / 2 + (x * y) % 7);
      // The transparent pixels claim one index, which leaves 255 for colours.
      p[3] = x % 5 == 0 && y == 0 ? 0 : 255;  // some transparency as well
    }
  const TQuantizedImage q = Quantize(img);
  EXPECT_EQ(q.Palette.size(), 255u);
  EXPECT_EQ(q.TransparentIndex, 255);
  const TQuantizedImage again = Quantize(img);
  EXPECT_EQ(again.Palette, q.Palette);
  EXPECT_EQ(again.Indices, q.Indices);

  uint64_t total = 0, visible = 0;
  for (size_t i = 0; i < q.Indices.size(); ++i) {
    if (img.Pixels[4 * i + 3] < 128) continue;
    ASSERT_LT(q.Indices[i], 255);
    const uint32_t got = q.Palette[q.Indices[i]], want = RgbAt(img, i);
    for (int s = 0; s < 24; s += 8) {
      const int d = std::abs(int((got >> s) & 0xFF) - int((want >> s) & 0xFF));
      EXPECT_LE(d, 16);
      total += uint64_t(d);
    }
    // Transparent pixels are left out of the mean.
    ++visible;
  }
  EXPECT_LT(double(total) / double(3 * visible), 4.0);  // mean channel error
}

}  // namespace
}  // namespace vitrel
