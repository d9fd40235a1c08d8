// Every encoder against our decoder and against ImageMagick's.
#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {
namespace {

using namespace vitrel::testing;

// Decides three things for a format: which test picture it gets, what should come back, and how
// strictly the two are compared.
enum TFidelity {
  Exact,         // every byte, alpha 0 pixels included
  PaletteExact,  // alpha >= 128 -> 255 with the colour, below -> 0
  Lossy,         // alpha dropped, colours within a tolerance
};

struct TRoundTrip {
  const char* Name;
  CLSID Clsid;
  // Names the scratch file that ImageMagick reads.
  const char* Extension;
  TFidelity Fidelity;
};

TImage ImageFor(TFidelity f) {
  if (f == Lossy) return SmoothImage();
  // A GIF palette has 256 entries, so 255 colours leave one for the transparent pixels.
  if (f == PaletteExact) return PaletteImage(255, true);
  return PatternImage();
}

// What a decoder must return for the image.
TImage Expected(const TImage& img, TFidelity f) {
  TImage e = img;
  if (f == Exact) return e;
  // For a palette, a pixel of 10, 20, 30 with alpha 128 becomes opaque with its colour kept, and
  // with alpha 127 all four bytes become 0. For a lossy format only the alpha changes, to 255.
  for (size_t i = 0; i < e.Pixels.size(); i += 4) {
    if (f == Lossy || e.Pixels[i + 3] >= 128)
      e.Pixels[i + 3] = 255;
    else
      std::fill_n(e.Pixels.begin() + std::ptrdiff_t(i), 4, 0);
  }
  return e;
}

void ExpectFidelity(const TImage& expected, const TImage& actual, TFidelity f) {
  // The sizes are compared first, and a mismatch leaves this helper before any pixels are
  // compared. It does not stop the calling test.
  ASSERT_EQ(actual.Width, expected.Width);
  ASSERT_EQ(actual.Height, expected.Height);
  if (f == Lossy) {
    EXPECT_LE(MaxVisibleError(expected, actual), 12);
    for (size_t i = 3; i < actual.Pixels.size(); i += 4) ASSERT_EQ(actual.Pixels[i], 255);
  } else if (f == PaletteExact) {
    EXPECT_EQ(MaxVisibleError(expected, actual), 0);
  } else {
    EXPECT_EQ(actual.Pixels, expected.Pixels);
  }
}

// Each TEST_P below runs once for each format listed in the instantiation.
class CodecRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(CodecRoundTrip, OurDecoderGivesThePixelsBack) {
  const TRoundTrip& c = GetParam();
  const TImage img = ImageFor(c.Fidelity);
  const TImage back = Decode(Encode(c.Clsid, img));
  ExpectFidelity(Expected(img, c.Fidelity), back, c.Fidelity);
}

TEST_P(CodecRoundTrip, BottomUpInputEncodesTheSameAsTopDown) {
  const TRoundTrip& c = GetParam();
  const TImage img = ImageFor(c.Fidelity);
  // The same picture stored upside down in memory, handed over with a negative stride.
  TImage flipped = img;
  // Row y is stored at Height - 1 - y, so the top of the picture ends up last in memory. The
  // encoder gets a pointer to that last row and a negative stride. For a picture of 37 by 23 that
  // is byte 22 * 148 = 3256 and a stride of -148.
  const size_t row = size_t(img.Width) * 4;
  for (int32_t y = 0; y < img.Height; ++y)
    std::copy_n(img.Pixels.begin() + std::ptrdiff_t(y * row), row,
                flipped.Pixels.begin() + std::ptrdiff_t((img.Height - 1 - y) * row));
  std::vector<uint8_t> fromBottomUp;
  ASSERT_EQ(EncodeImage(c.Clsid, flipped.Pixels.data() + (img.Height - 1) * row, img.Width,
                        img.Height, -int32_t(row), fromBottomUp),
            Ok);
  // Comparing whole files works only because encoding the same pixels twice gives the same bytes,
  // which EncodingIsDeterministic checks.
  EXPECT_EQ(fromBottomUp, Encode(c.Clsid, img));
}

TEST_P(CodecRoundTrip, ImageMagickReadsWhatWeWrite) {
  if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const TRoundTrip& c = GetParam();
  const TImage img = ImageFor(c.Fidelity);
  TScratch dir;
  const TImage theirs = ReadWithImageMagick(
      dir, Encode(c.Clsid, img), std::string("ours.") + c.Extension, img.Width, img.Height);
  // Other readers may change the colour under alpha 0; only visible pixels count.
  const TImage expected = Expected(img, c.Fidelity);
  // The lossy tolerance of 12 is the one used for our own decoder, so both readers are held to the
  // same measure.
  EXPECT_LE(MaxVisibleError(expected, theirs), c.Fidelity == Lossy ? 12 : 0);
}

TEST_P(CodecRoundTrip, EncodingIsDeterministic) {
  const TRoundTrip& c = GetParam();
  const TImage img = ImageFor(c.Fidelity);
  // Would catch a time stamp or uninitialised memory that finds its way into the file.
  EXPECT_EQ(Encode(c.Clsid, img), Encode(c.Clsid, img));
}

// The last argument names each case after its format. Test names may hold only letters, digits and
// underscores, which a new row has to respect.
INSTANTIATE_TEST_SUITE_P(Encoders, CodecRoundTrip,
                         ::testing::Values(TRoundTrip{"png", ClsidPngCodec, "png", Exact},
                                           TRoundTrip{"bmp", ClsidBmpCodec, "bmp", Exact},
                                           TRoundTrip{"tiff", ClsidTiffCodec, "tif", Exact},
                                           TRoundTrip{"webp", ClsidWebpCodec, "webp", Exact},
                                           TRoundTrip{"gif", ClsidGifCodec, "gif", PaletteExact},
                                           TRoundTrip{"jpeg", ClsidJpegCodec, "jpg", Lossy}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CodecRoundTripEdges, FullyTransparentAndSinglePixelImagesSurviveLosslessFormats) {
  // Alpha is 0 throughout but the colours are not, so an encoder that cleans up invisible pixels
  // would fail. The values wrap at 256: byte 8 is 320 - 256 = 64.
  TImage clear = MakeImage(3, 2);
  for (size_t i = 0; i < clear.Pixels.size(); ++i)
    clear.Pixels[i] = (i % 4 == 3) ? 0 : uint8_t(i * 40);
  TImage single = MakeImage(1, 1);
  // With alpha 6, multiplying the colours by alpha would round 9, 8 and 7 down to 0, and they
  // could not be recovered.
  single.Pixels = {9, 8, 7, 6};
  for (const CLSID& clsid : {ClsidPngCodec, ClsidBmpCodec, ClsidTiffCodec, ClsidWebpCodec}) {
    EXPECT_EQ(Decode(Encode(clsid, clear)).Pixels, clear.Pixels);
    EXPECT_EQ(Decode(Encode(clsid, single)).Pixels, single.Pixels);
  }
}

TEST(CodecRoundTripEdges, GifKeepsExactly256OpaqueColours) {
  // All 256 palette entries are taken by colours, so the encoder must not reserve one for
  // transparency when no pixel needs it.
  const TImage img = PaletteImage(256, false, 32, 32);
  EXPECT_EQ(Decode(Encode(ClsidGifCodec, img)).Pixels, img.Pixels);
}

TEST(CodecRoundTripEdges, GifWithTooManyColoursStaysClose) {
  const TImage img = SmoothImage(64, 64);  // about 2000 colours
  const TImage back = Decode(Encode(ClsidGifCodec, img));
  // Reducing to 256 colours has to move some pixels, so the tolerance is double that of the lossy
  // round trip.
  EXPECT_LE(MaxVisibleError(img, back), 24);
}

// The PNG written for stored bitmaps: one IHDR of truecolour with alpha at 8
// bits, not interlaced, checked by pngcheck as well.
TEST(CodecRoundTripEdges, PngIsTruecolourWithAlphaAt8BitsAndValid) {
  const std::vector<uint8_t> png = Encode(ClsidPngCodec, PatternImage());
  // The signature takes 8 bytes and the first chunk 25, so a longer file makes the fixed offsets
  // below valid.
  ASSERT_GT(png.size(), 33u);
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
  EXPECT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
  EXPECT_EQ(png[19], 37);  // width, big-endian
  EXPECT_EQ(png[23], 23);  // height
  EXPECT_EQ(png[24], 8);   // bit depth
  EXPECT_EQ(png[25], 6);   // colour type: RGBA
  EXPECT_EQ(png[28], 0);   // no interlace
  // The last chunk is empty, so its name is followed only by a 4 byte checksum and sits 8 bytes
  // before the end.
  EXPECT_EQ(std::memcmp(png.data() + png.size() - 8, "IEND", 4), 0);
  // Comes after the byte checks, so those still count on a machine without the tool.
  if (!HaveTool("pngcheck")) GTEST_SKIP() << "pngcheck is not installed";
  TScratch dir;
  WriteFile(dir / "ours.png", png);
  EXPECT_EQ(RunCommand("pngcheck -q " + (dir / "ours.png").string() + " >/dev/null"), 0);
}

}  // namespace
}  // namespace vitrel
