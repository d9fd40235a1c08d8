/*
 * Checks the table of image codecs and the rules that EncodeImage and DecodeImage apply whatever
 * the format. Encoding is chosen by identifier, which callers find from a MIME type, while
 * decoding looks only at the first bytes of the data. Output parameters are part of the contract:
 * a failed lookup or encode leaves them as they were, and a failed decode clears them.
 */
#include <gtest/gtest.h>

#include "CodecTestSupport.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {
namespace {

using testing::PatternImage;

TEST(CodecRegistry, EncodersComeInLookupOrderWithTheirIdentifiers) {
  struct Row {
    const char* Mime;
    CLSID Clsid;
    CLSID Format;
  };
  // The order is fixed because a position in this list is also the index that FindImageEncoder
  // returns.
  const Row expected[] = {{"image/png", ClsidPngCodec, ImageFormatPNG},
                          {"image/jpeg", ClsidJpegCodec, ImageFormatJPEG},
                          {"image/gif", ClsidGifCodec, ImageFormatGIF},
                          {"image/tiff", ClsidTiffCodec, ImageFormatTIFF},
                          {"image/bmp", ClsidBmpCodec, ImageFormatBMP},
                          {"image/webp", ClsidWebpCodec, ImageFormatWEBP}};
  const auto& encoders = ImageEncoders();
  // Stops the test on a different count, so the loop cannot read past the expected rows.
  ASSERT_EQ(encoders.size(), std::size(expected));
  for (size_t i = 0; i < encoders.size(); ++i) {
    SCOPED_TRACE(expected[i].Mime);
    EXPECT_EQ(encoders[i].MimeType, expected[i].Mime);
    EXPECT_TRUE(encoders[i].Clsid == expected[i].Clsid);
    EXPECT_TRUE(encoders[i].FormatID == expected[i].Format);
    EXPECT_FALSE(encoders[i].CodecName.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(encoders[i].FilenameExtension.rfind("*.", 0), 0u);
  }
  EXPECT_EQ(encoders[0].CodecName, "Built-in PNG Codec");
  EXPECT_EQ(encoders[0].FormatDescription, "PNG");
  EXPECT_EQ(encoders[0].FilenameExtension, "*.PNG");
}

TEST(CodecRegistry, WellKnownIdentifiersKeepTheirValues) {
  // {557CF406-1A04-11D3-9A73-0000F81EF32E} and {557CF400-...}.
  EXPECT_EQ(ClsidPngCodec.Data1, 0x557CF406u);
  EXPECT_EQ(ClsidBmpCodec.Data1, 0x557CF400u);
  // These identifiers differ in Data1 alone and share the rest, the icon codec included.
  for (const CLSID& c : {ClsidBmpCodec, ClsidJpegCodec, ClsidGifCodec, ClsidTiffCodec,
                         ClsidPngCodec, ClsidIcoCodec}) {
    EXPECT_EQ(c.Data2, 0x1A04);
    EXPECT_EQ(c.Data3, 0x11D3);
    const uint8_t tail[8] = {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E};
    EXPECT_EQ(std::memcmp(c.Data4, tail, 8), 0);
  }
}

TEST(CodecRegistry, DecodersAreTheEncodersPlusIcons) {
  const auto& decoders = ImageDecoders();
  // The icon decoder comes last, so an encoder's index names the same format in both lists.
  ASSERT_EQ(decoders.size(), ImageEncoders().size() + 1);
  for (size_t i = 0; i < ImageEncoders().size(); ++i)
    EXPECT_EQ(decoders[i].MimeType, ImageEncoders()[i].MimeType);
  EXPECT_EQ(decoders.back().MimeType, "image/x-icon");
  EXPECT_TRUE(decoders.back().Clsid == ClsidIcoCodec);
}

TEST(CodecRegistry, LookupMatchesTheMimeTypeExactly) {
  const struct {
    const char* Mime;
    int32_t Index;
  } cases[] = {{"image/png", 0},    {"image/jpeg", 1},  {"image/gif", 2},  {"image/tiff", 3},
               {"image/bmp", 4},    {"image/webp", 5},  {"image/jpg", -1}, {"image/tif", -1},
               {"IMAGE/PNG", -1},   {"image/png ", -1}, {"image/", -1},    {"", -1},
               {"image/x-icon", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mime);
    CLSID clsid{};
    // A marker value shows whether the lookup wrote to its output. Another letter case, a trailing
    // space, or the icon type, which has a decoder but no encoder, all give -1.
    clsid.Data1 = 0xDEADBEEF;
    EXPECT_EQ(FindImageEncoder(c.Mime, &clsid), c.Index);
    if (c.Index >= 0)
      EXPECT_TRUE(clsid == ImageEncoders()[size_t(c.Index)].Clsid);
    else
      EXPECT_EQ(clsid.Data1, 0xDEADBEEFu);  // untouched when nothing matches
  }
}

TEST(CodecRegistry, EncodeRefusesBadArgumentsAndKeepsTheOutput) {
  const testing::TImage img = PatternImage(8, 4);
  const uint8_t* px = img.Pixels.data();
  // The oversized cases get real memory, so that a missing size check would show up as a wrong
  // status and not as a read out of bounds. The widest needs 70000 * 4 = 280000 bytes.
  const std::vector<uint8_t> wide(70000 * 4);  // enough for every oversized case below
  // A row of 8 pixels takes 32 bytes, so strides of 31 and -28 are too short. With a negative
  // stride the pointer names the last row in memory, which for 4 rows is at 3 * 32 = 96. The WebP
  // width of 16384 is one more than the format can hold.
  const struct {
    const char* Name;
    CLSID Clsid;
    const uint8_t* Pixels;
    int32_t W, H, Stride;
    Status Expected;
  } cases[] = {
      {"ico has no encoder", ClsidIcoCodec, px, 8, 4, 32, UnknownImageFormat},
      {"unknown identifier", CLSID{1, 2, 3, {}}, px, 8, 4, 32, UnknownImageFormat},
      {"null pixels", ClsidPngCodec, nullptr, 8, 4, 32, InvalidParameter},
      {"zero width", ClsidPngCodec, px, 0, 4, 32, InvalidParameter},
      {"negative height", ClsidBmpCodec, px, 8, -4, 32, InvalidParameter},
      {"short stride", ClsidTiffCodec, px, 8, 4, 31, InvalidParameter},
      {"short negative stride", ClsidWebpCodec, px + 96, 8, 4, -28, InvalidParameter},
      {"gif too wide", ClsidGifCodec, wide.data(), 70000, 1, 280000, ValueOverflow},
      {"webp too wide", ClsidWebpCodec, wide.data(), 16384, 1, 65536, ValueOverflow},
      {"jpeg too tall", ClsidJpegCodec, wide.data(), 1, 65501, 4, ValueOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The output starts with content, so that a refused call which clears it or appends to it is
    // noticed.
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_EQ(EncodeImage(c.Clsid, c.Pixels, c.W, c.H, c.Stride, out), c.Expected);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
  }
}

TEST(CodecRegistry, EncodeAppendsAndDecodeSniffsTheContent) {
  const testing::TImage img = PatternImage(5, 3);
  for (const TImageCodecInfo& e : ImageEncoders()) {
    SCOPED_TRACE(e.MimeType);
    // One byte is already present and must survive, as the encoder appends. Decoding then starts
    // one byte later, because the signature has to be at the very beginning.
    std::vector<uint8_t> out = {0xAB};
    ASSERT_EQ(EncodeImage(e.Clsid, img.Pixels.data(), 5, 3, 20, out), Ok);
    ASSERT_GT(out.size(), 1u);
    EXPECT_EQ(out[0], 0xAB);
    TDecodedImage d;
    ASSERT_EQ(DecodeImage(out.data() + 1, out.size() - 1, d), Ok);
    EXPECT_EQ(d.Width, 5);
    EXPECT_EQ(d.Height, 3);
  }
}

TEST(CodecRegistry, DecodeWithoutAKnownSignatureIsUnknownFormat) {
  // Near misses as well as plain noise: a PNG signature cut short, a GIF version that does not
  // exist, and a RIFF container that holds sound instead of WebP.
  const std::vector<std::vector<uint8_t>> inputs = {
      {},
      {0x89, 'P', 'N'},
      {'G', 'I', 'F', '8', '8', 'a'},
      std::vector<uint8_t>(64, 0x20),
      {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}};
  for (const auto& in : inputs) {
    TDecodedImage d;
    // A leftover width shows that the decoder resets the result even when it recognises nothing.
    d.Width = 9;
    EXPECT_EQ(DecodeImage(in.data(), in.size(), d), UnknownImageFormat);
    EXPECT_EQ(d.Width, 0);
    EXPECT_TRUE(d.Pixels.empty());
  }
  TDecodedImage d;
  // A null pointer with a nonzero length must be answered without being read.
  EXPECT_EQ(DecodeImage(nullptr, 10, d), UnknownImageFormat);
}

}  // namespace
}  // namespace vitrel
