// Files assembled byte by byte for the layouts the decoders convert: PNG
// depths and transparency chunks, BMP orientations, masks and run lengths,
// icon entries with AND masks.
#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "FileBuilders.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {
namespace {

using namespace vitrel::testing;

struct THandBuilt {
  const char* Name;
  TBytes (*Build)();
  int32_t Width, Height;
  std::vector<ARGB> Expected;  // rows top to bottom
};

std::vector<ARGB> Argb(const TDecodedImage& d) {
  std::vector<ARGB> v;
  for (size_t i = 0; i + 3 < d.Pixels.size(); i += 4)
    v.push_back(MakeARGB(d.Pixels[i + 3], d.Pixels[i + 2], d.Pixels[i + 1], d.Pixels[i]));
  return v;
}

// ---- PNG ----

// 16-bit samples are scaled to 8 bits with rounding, not cut: 0x00FF is 1 and
// 0xFF00 is 254, where dropping the low byte would give 0 and 255.
TBytes PngGrey16() {
  return MakePng(4, 1, 16, 0, {0, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF});
}
TBytes PngGrey1() {
  return MakePng(10, 1, 1, 0, {0, 0b10110011, 0b10000000});
}
// Palette of four with a tRNS of two: the rest stays opaque.
TBytes PngPalette2Trns() {
  return MakePng(4, 1, 2, 3, {0, 0b00011011},
                 {{"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90, 255, 0, 0}}, {"tRNS", {0, 128}}});
}
// Grey with a tRNS colour key.
TBytes PngGreyKey() {
  return MakePng(2, 1, 8, 0, {0, 16, 17}, {{"tRNS", {0, 16}}});
}
// RGB 16-bit with a colour key matching the first pixel exactly.
TBytes PngRgb16Key() {
  return MakePng(2, 1, 16, 2, {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7},
                 {{"tRNS", {1, 2, 3, 4, 5, 6}}});
}
// Grey and alpha at 16 bits.
TBytes PngGreyAlpha16() {
  return MakePng(1, 1, 16, 4, {0, 0x80, 0x00, 0x40, 0x00});
}
// A Paeth-filtered RGBA row after an unfiltered one.
TBytes PngFiltered() {
  return MakePng(1, 2, 8, 6, {0, 10, 20, 30, 40, 4, 1, 1, 1, 1});
}

// ---- BMP ----

TBytes Bmp24(int32_t height) {
  // Two rows of two pixels, each row padded to 8 bytes: (red, green), (blue, white).
  return MakeBmp(
      {2, height, 24, 0, 40, {}, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}});
}
TBytes BmpTopDown() {
  return Bmp24(-2);
}
TBytes BmpBottomUp() {
  return Bmp24(2);
}
TBytes Bmp32ZeroAlpha() {
  return MakeBmp({2, 1, 32, 0, 40, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}});
}
TBytes Bmp32Alpha() {
  return MakeBmp({2, 1, 32, 0, 40, {}, {}, {1, 2, 3, 0, 4, 5, 6, 200}});
}
// A V4 header that declares an alpha mask means alpha, even when it is all 0.
TBytes BmpV4ClearAlpha() {
  return MakeBmp({1, 1, 32, 3, 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, {1, 2, 3, 0}});
}
TBytes Bmp565() {
  return MakeBmp({4,
                  1,
                  16,
                  3,
                  40,
                  {0xF800, 0x07E0, 0x001F},
                  {},
                  {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84}});
}
TBytes Bmp555Default() {
  return MakeBmp({1, 1, 16, 0, 40, {}, {}, {0x00, 0x7C, 0, 0}});
}
// Runs, an end of line, a delta and an absolute run; skipped pixels stay clear.
TBytes BmpRle4() {
  return MakeBmp({4,
                  2,
                  4,
                  2,
                  40,
                  {},
                  {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
                  {0x04, 0x12, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x02, 0x33, 0x00, 0x01}});
}
TBytes BmpRle8() {
  return MakeBmp({3,
                  1,
                  8,
                  1,
                  40,
                  {},
                  {0x111111, 0x222222, 0x333333},
                  {0x00, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01}});
}
// OS/2 core header with three-byte palette entries; index 3 is past the palette.
TBytes BmpCore8() {
  return MakeBmp({4, 1, 8, 0, 12, {}, {0x102030, 0x405060, 0x708090}, {0, 1, 2, 3}});
}
TBytes Bmp1Bit() {
  return MakeBmp({9, 1, 1, 0, 40, {}, {0x000000, 0xFFFFFF}, {0b10100000, 0b10000000, 0, 0}});
}

// ---- ICO ----

// 2 x 2, 4-bit palette, the AND mask clears the top-left pixel (rows bottom-up).
TBytes IcoAndMask() {
  TDibSpec dib{2, 4, 4, 0, 40, {}, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}, {}};
  dib.Bits = {0x23, 0, 0, 0, 0x01, 0, 0, 0,   // colour rows: bottom (2, 3), top (0, 1)
              0x00, 0, 0, 0, 0x80, 0, 0, 0};  // mask rows: bottom none, top first pixel
  return MakeIco({{2, 2, 4, MakeDib(dib)}});
}
// 32-bit entry with alpha: its AND mask (all set here) does not count.
TBytes IcoAlpha() {
  TDibSpec dib{1, 2, 32, 0, 40, {}, {}, {1, 2, 3, 100, 0x80, 0, 0, 0}};
  return MakeIco({{1, 1, 32, MakeDib(dib)}});
}
// 32-bit entry whose alpha is all 0: the AND mask gives the transparency.
TBytes IcoZeroAlpha() {
  TDibSpec dib{2, 2, 32, 0, 40, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0, 0x80, 0, 0, 0}};
  return MakeIco({{2, 1, 32, MakeDib(dib)}});
}
// Two entries of the same size: the deeper one wins; a larger one wins over both.
TBytes IcoChoice() {
  TDibSpec small4{
      1, 2, 4, 0, 40, {}, std::vector<uint32_t>(16, 0x123456), {0, 0, 0, 0, 0, 0, 0, 0}};
  TDibSpec small32{1, 2, 32, 0, 40, {}, {}, {9, 9, 9, 255, 0, 0, 0, 0}};
  TDibSpec big{2, 4, 32, 0, 40, {}, {}, {}};
  for (int i = 0; i < 4; ++i) big.Bits.insert(big.Bits.end(), {7, 7, 7, 255});
  big.Bits.insert(big.Bits.end(), 8, 0);
  return MakeIco(
      {{1, 1, 4, MakeDib(small4)}, {2, 2, 32, MakeDib(big)}, {1, 1, 32, MakeDib(small32)}});
}
TBytes IcoDeeper() {
  TDibSpec small4{
      1, 2, 4, 0, 40, {}, std::vector<uint32_t>(16, 0x123456), {0, 0, 0, 0, 0, 0, 0, 0}};
  TDibSpec small32{1, 2, 32, 0, 40, {}, {}, {9, 9, 9, 255, 0, 0, 0, 0}};
  return MakeIco({{1, 1, 4, MakeDib(small4)}, {1, 1, 32, MakeDib(small32)}});
}
TBytes IcoPngEntry() {
  return MakeIco({{1, 1, 32, MakePng(1, 1, 8, 6, {0, 10, 20, 30, 40})}});
}

const std::vector<THandBuilt>& Cases() {
  static const std::vector<THandBuilt> cases = {
      {"png_grey16_rounding", PngGrey16, 4, 1, {0xFF000000, 0xFF010101, 0xFFFEFEFE, 0xFFFFFFFF}},
      {"png_grey1",
       PngGrey1,
       10,
       1,
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}},
      {"png_palette2_short_trns",
       PngPalette2Trns,
       4,
       1,
       {0x000A141E, 0x8028323C, 0xFF46505A, 0xFFFF0000}},
      {"png_grey_key", PngGreyKey, 2, 1, {0x00101010, 0xFF111111}},
      {"png_rgb16_key", PngRgb16Key, 2, 1, {0x00010305, 0xFF010305}},
      {"png_grey_alpha16", PngGreyAlpha16, 1, 1, {0x40808080}},
      {"png_filtered", PngFiltered, 1, 2, {0x280A141E, 0x290B151F}},
      {"bmp_top_down", BmpTopDown, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
      {"bmp_bottom_up", BmpBottomUp, 2, 2, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}},
      {"bmp32_zero_alpha_is_opaque", Bmp32ZeroAlpha, 2, 1, {0xFF030201, 0xFF060504}},
      {"bmp32_alpha", Bmp32Alpha, 2, 1, {0x00030201, 0xC8060504}},
      {"bmp_v4_declared_alpha", BmpV4ClearAlpha, 1, 1, {0x00030201}},
      {"bmp_bitfields_565", Bmp565, 4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
      {"bmp_16_default_555", Bmp555Default, 1, 1, {0xFFFF0000}},
      {"bmp_rle4",
       BmpRle4,
       4,
       2,
       {0x00000000, 0xFF0000FF, 0xFF0000FF, 0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000,
        0xFF00FF00}},
      {"bmp_rle8_absolute", BmpRle8, 3, 1, {0xFF333333, 0xFF222222, 0xFF111111}},
      {"bmp_core_header", BmpCore8, 4, 1, {0xFF102030, 0xFF405060, 0xFF708090, 0xFF000000}},
      {"bmp_1bit_padded",
       Bmp1Bit,
       9,
       1,
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
        0xFF000000, 0xFFFFFFFF}},
      {"ico_and_mask", IcoAndMask, 2, 2, {0x00000000, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}},
      {"ico_alpha_ignores_mask", IcoAlpha, 1, 1, {0x64030201}},
      {"ico_zero_alpha_uses_mask", IcoZeroAlpha, 2, 1, {0x00000000, 0xFF060504}},
      {"ico_largest_entry", IcoChoice, 2, 2, {0xFF070707, 0xFF070707, 0xFF070707, 0xFF070707}},
      {"ico_deeper_entry", IcoDeeper, 1, 1, {0xFF090909}},
      {"ico_png_entry", IcoPngEntry, 1, 1, {0x280A141E}},
  };
  return cases;
}

class HandBuiltFile : public ::testing::TestWithParam<size_t> {};

TEST_P(HandBuiltFile, DecodesToTheExpectedPixels) {
  const THandBuilt& c = Cases()[GetParam()];
  const TBytes file = c.Build();
  TDecodedImage d;
  ASSERT_EQ(DecodeImage(file.data(), file.size(), d), Ok);
  EXPECT_EQ(d.Width, c.Width);
  EXPECT_EQ(d.Height, c.Height);
  EXPECT_EQ(Argb(d), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Files, HandBuiltFile, ::testing::Range(size_t(0), Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].Name); });

}  // namespace
}  // namespace vitrel
