// Files written by ImageMagick in every layout the decoders must handle. Each
// case checks the header bytes that prove the file has the intended layout,
// then our pixels against what ImageMagick itself reads from the file (its
// writers may adjust the image, e.g. merge palette entries).
#include <gtest/gtest.h>

#include <utility>

#include "CodecTestSupport.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {
namespace {

using namespace vitrel::testing;

TImage Opaque() {
  TImage img = PatternImage();
  for (size_t i = 3; i < img.Pixels.size(); i += 4) img.Pixels[i] = 255;
  return img;
}
TImage Rgba() {
  return PatternImage();
}
TImage HighAlpha() {  // alpha 128..255: premultiplied files keep the colours closely
  TImage img = PatternImage();
  for (size_t i = 3; i < img.Pixels.size(); i += 4)
    img.Pixels[i] = uint8_t(128 + img.Pixels[i] / 2);
  return img;
}
TImage Grey(bool alpha, int levels) {
  TImage img = PatternImage();
  for (size_t i = 0; i < img.Pixels.size(); i += 4) {
    uint8_t v = uint8_t(img.Pixels[i] * 3 + img.Pixels[i + 1]);
    if (levels) v = uint8_t((v % levels) * (255 / (levels - 1)));
    img.Pixels[i] = img.Pixels[i + 1] = img.Pixels[i + 2] = v;
    if (!alpha) img.Pixels[i + 3] = 255;
  }
  return img;
}
TImage Grey8() {
  return Grey(false, 0);
}
TImage GreyAlpha() {
  return Grey(true, 0);
}
TImage Grey4Levels() {
  return Grey(false, 4);
}
TImage Palette50() {
  return PaletteImage(50, false);
}
TImage Palette50Alpha() {
  TImage img = PaletteImage(50, false);
  for (size_t i = 0; i < img.Pixels.size(); i += 4) {
    const int c = img.Pixels[i + 2];  // the colour number
    img.Pixels[i + 3] = c % 5 == 0 ? 0 : c % 5 == 1 ? 128 : 255;
  }
  return img;
}
TImage Palette50Binary() {
  return PaletteImage(50, true);
}
TImage Palette10() {
  return PaletteImage(10, false);
}
TImage Palette4() {
  return PaletteImage(4, false);
}
TImage Palette2() {
  return PaletteImage(2, false);
}
TImage Smooth() {
  return SmoothImage();
}
TImage SmoothGrey() {
  TImage img = SmoothImage();
  for (size_t i = 0; i < img.Pixels.size(); i += 4)
    img.Pixels[i] = img.Pixels[i + 1] = img.Pixels[i + 2] = img.Pixels[i + 1];
  return img;
}
TImage BinaryAlpha() {
  TImage img = Opaque();
  for (size_t i = 0; i < img.Pixels.size(); i += 4)
    if ((i / 4) % 3 == 0) img.Pixels[i + 3] = 0;
  return img;
}

struct TForeign {
  const char* Name;
  TImage (*Input)();
  const char* Options;
  const char* Format;  // ImageMagick's output format prefix, or ""
  const char* File;
  std::vector<std::pair<size_t, uint8_t>> Header;  // offset, expected byte
  int Tolerance;
  int Frame = 0;  // the frame ImageMagick reads for comparison
  // Compare with the image given to ImageMagick instead, where its reader is
  // known to be wrong (it reads a 1-bit alpha of 1 as 128).
  bool AgainstInput = false;
};

// PNG IHDR: bit depth at 24, colour type at 25, interlace at 28.
std::vector<std::pair<size_t, uint8_t>> Ihdr(uint8_t depth, uint8_t type, uint8_t interlace) {
  return {{24, depth}, {25, type}, {28, interlace}};
}
// BMP: info header size at 14, bit count at 28, compression at 30.
std::vector<std::pair<size_t, uint8_t>> Dib(uint8_t headerSize, uint8_t bits, uint8_t compression) {
  return {{14, headerSize}, {28, bits}, {30, compression}};
}

const std::vector<TForeign>& Cases() {
  static const std::vector<TForeign> cases = {
      // PNG: every colour type, low and high depths, interlaced or not.
      {"png_palette_trns", Palette50Alpha, "-define png:color-type=3", "", "a.png", Ihdr(8, 3, 0),
       0},
      {"png_palette_4bit", Palette4, "-define png:color-type=3 -define png:bit-depth=4", "",
       "a.png", Ihdr(4, 3, 0), 0},
      {"png_grey8", Grey8, "-define png:color-type=0 -define png:bit-depth=8", "", "a.png",
       Ihdr(8, 0, 0), 0},
      {"png_grey2", Grey4Levels, "-define png:color-type=0 -define png:bit-depth=2", "", "a.png",
       Ihdr(2, 0, 0), 0},
      {"png_grey_alpha", GreyAlpha, "-define png:color-type=4", "", "a.png", Ihdr(8, 4, 0), 0},
      {"png_grey16", Grey8, "-depth 16 -define png:color-type=0 -define png:bit-depth=16", "",
       "a.png", Ihdr(16, 0, 0), 0},
      {"png_rgb8", Opaque, "-define png:color-type=2", "", "a.png", Ihdr(8, 2, 0), 0},
      {"png_rgb16", Opaque, "-depth 16 -define png:color-type=2 -define png:bit-depth=16", "",
       "a.png", Ihdr(16, 2, 0), 0},
      {"png_rgba16", Rgba, "-depth 16 -define png:color-type=6 -define png:bit-depth=16", "",
       "a.png", Ihdr(16, 6, 0), 0},
      {"png_interlaced_rgba", Rgba, "-interlace PNG -define png:color-type=6", "", "a.png",
       Ihdr(8, 6, 1), 0},
      {"png_interlaced_rgb", Opaque, "-interlace PNG -define png:color-type=2", "", "a.png",
       Ihdr(8, 2, 1), 0},
      {"png_interlaced_palette", Palette50Alpha, "-interlace PNG -define png:color-type=3", "",
       "a.png", Ihdr(8, 3, 1), 0},
      {"png_interlaced_grey16", Grey8,
       "-interlace PNG -depth 16 -define png:color-type=0 -define png:bit-depth=16", "", "a.png",
       Ihdr(16, 0, 1), 0},
      // BMP: palettes of every depth, run lengths, bit fields, alpha.
      {"bmp_24", Opaque, "-type TrueColor", "BMP3", "a.bmp", Dib(40, 24, 0), 0},
      {"bmp_8", Palette50, "-type Palette -compress None", "BMP3", "a.bmp", Dib(40, 8, 0), 0},
      {"bmp_4", Palette10, "-type Palette", "BMP3", "a.bmp", Dib(40, 4, 0), 0},
      {"bmp_1", Palette2, "-type Palette", "BMP3", "a.bmp", Dib(40, 1, 0), 0},
      {"bmp_rle8", Palette50, "-type Palette -compress RLE", "BMP3", "a.bmp", Dib(40, 8, 1), 0},
      {"bmp_32_alpha_v5", Rgba, "", "BMP", "a.bmp", Dib(124, 32, 3), 0},
      {"bmp_565", Opaque, "-alpha off -define bmp:subtype=RGB565", "BMP", "a.bmp", Dib(124, 16, 3),
       4},
      {"bmp_1555", BinaryAlpha, "-define bmp:subtype=ARGB1555", "BMP", "a.bmp", Dib(124, 16, 3), 9,
       0, true},
      // GIF: transparency, interlacing.
      {"gif", Palette50Binary, "", "", "a.gif", {{0, 'G'}, {4, '9'}}, 0},
      {"gif_interlaced", Palette50Binary, "-interlace GIF", "", "a.gif", {{0, 'G'}}, 0},
      // JPEG: colour, grey, CMYK, progressive.
      {"jpeg_rgb", Smooth, "-quality 95", "", "a.jpg", {{0, 0xFF}, {1, 0xD8}}, 8},
      {"jpeg_grey", SmoothGrey, "-colorspace Gray -quality 95", "", "a.jpg", {{0, 0xFF}}, 8},
      {"jpeg_cmyk", Smooth, "-colorspace CMYK -quality 95", "", "a.jpg", {{0, 0xFF}}, 10},
      {"jpeg_progressive", Smooth, "-interlace JPEG -quality 95", "", "a.jpg", {{0, 0xFF}}, 8},
      // TIFF: alpha of both kinds, grey, palette, 16 bits, tiles, other compressions, CMYK.
      {"tiff_rgba", Rgba, "", "", "a.tif", {{0, 'I'}}, 0},
      {"tiff_rgba_msb", Rgba, "-define tiff:endian=msb", "", "a.tif", {{0, 'M'}}, 0},
      {"tiff_associated", HighAlpha, "-define tiff:alpha=associated", "", "a.tif", {}, 2},
      {"tiff_rgb", Opaque, "-type TrueColor", "", "a.tif", {}, 0},
      {"tiff_grey", Grey8, "-type Grayscale", "", "a.tif", {}, 0},
      {"tiff_palette", Palette50, "-type Palette", "", "a.tif", {}, 0},
      {"tiff_16bit", Rgba, "-depth 16", "", "a.tif", {}, 0},
      {"tiff_tiled", Rgba, "-define tiff:tile-geometry=16x16", "", "a.tif", {}, 0},
      // Tiles larger than the image, whose byte counts ImageMagick overstates.
      {"tiff_tiled_rgb16",
       Opaque,
       "-alpha off -depth 16 -define tiff:tile-geometry=64x64",
       "",
       "a.tif",
       {},
       0},
      {"tiff_zip", Rgba, "-compress Zip", "", "a.tif", {}, 0},
      {"tiff_jpeg", Smooth, "-compress JPEG -quality 95", "", "a.tif", {}, 8},
      {"tiff_cmyk", Opaque, "-colorspace CMYK", "", "a.tif", {}, 2},
      // WebP: lossless with alpha, lossy.
      {"webp_lossless",
       Rgba,
       "-define webp:lossless=true -define webp:exact=true",
       "",
       "a.webp",
       {{0, 'R'}, {8, 'W'}},
       0},
      {"webp_lossy", Smooth, "-quality 95", "", "a.webp", {{8, 'W'}}, 12},
      // ICO: several sizes (the largest wins); a 256 entry is stored as PNG.
      {"ico_sizes", Rgba, "-define icon:auto-resize=16,37", "", "a.ico", {{2, 1}}, 0, 1},
      {"ico_png_entry", Rgba, "-define icon:auto-resize=256,16", "", "a.ico", {{2, 1}}, 0},
  };
  return cases;
}

class ForeignFile : public ::testing::TestWithParam<size_t> {};

TEST_P(ForeignFile, DecodesLikeImageMagick) {
  if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const TForeign& c = Cases()[GetParam()];
  const TImage input = c.Input();
  TScratch dir;
  const std::vector<uint8_t> file = ConvertWithImageMagick(dir, input, c.Options, c.Format, c.File);
  ASSERT_FALSE(file.empty());
  for (const auto& [offset, value] : c.Header) {
    ASSERT_LT(offset, file.size());
    EXPECT_EQ(file[offset], value) << "header byte " << offset;
  }
  const TImage decoded = Decode(file);
  const TImage theirs = c.AgainstInput ? input
                                       : ReadWithImageMagick(dir, file, c.File, decoded.Width,
                                                             decoded.Height, c.Frame);
  EXPECT_LE(MaxVisibleError(theirs, decoded), c.Tolerance) << FirstVisibleMismatch(theirs, decoded);
}

TEST(ForeignFileGrey, GreyFilesDecodeToEqualChannels) {
  if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  for (const TForeign& c : Cases()) {
    if (c.Input != Grey8 && c.Input != SmoothGrey && c.Input != Grey4Levels) continue;
    SCOPED_TRACE(c.Name);
    TScratch dir;
    const TImage decoded =
        Decode(ConvertWithImageMagick(dir, c.Input(), c.Options, c.Format, c.File));
    ASSERT_FALSE(decoded.Pixels.empty());
    for (size_t i = 0; i < decoded.Pixels.size(); i += 4) {
      ASSERT_EQ(decoded.Pixels[i], decoded.Pixels[i + 1]);
      ASSERT_EQ(decoded.Pixels[i], decoded.Pixels[i + 2]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ImageMagick, ForeignFile, ::testing::Range(size_t(0), Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].Name); });

}  // namespace
}  // namespace vitrel
