// Damaged and hostile files: truncations, garbage after a signature, huge
// declared sizes (refused before the pixels are allocated), the pixel limit
// at its edge, and silence of the libraries on standard error.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CodecTestSupport.h"
#include "FileBuilders.h"
#include "platform/graphics/codecs/Codec.h"

// The largest single operator new request, to prove that a refused size was
// never allocated. Every C++ allocation in this test program passes here.
namespace {
// Tests reset this to 0 just before the call they measure. Memory that a C library takes directly
// from malloc is not counted.
std::atomic<size_t> LargestRequest{0};
}
#if defined(__GNUC__) && !defined(__clang__)
// GCC pairs the inlined malloc/free below with new/delete and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t n) {
  // Raises the maximum without a lock. A failed exchange reloads seen with the current value, so
  // the loop ends as soon as another thread has stored something at least as large.
  size_t seen = LargestRequest.load();
  while (n > seen && !LargestRequest.compare_exchange_weak(seen, n)) {
  }
  // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The memory came from malloc, so it has to go back through free.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace vitrel {
namespace {

using namespace vitrel::testing;

// Make builds a new file on each call, so a test may damage its copy freely.
struct TFormat {
  const char* Name;
  TBytes (*Make)();
};

TBytes OurFile(const CLSID& clsid) {
  return Encode(clsid, PatternImage(40, 30));
}
TBytes Png() {
  return OurFile(ClsidPngCodec);
}
TBytes Jpeg() {
  return OurFile(ClsidJpegCodec);
}
TBytes Gif() {
  return OurFile(ClsidGifCodec);
}
TBytes Tiff() {
  return OurFile(ClsidTiffCodec);
}
TBytes Bmp() {
  return OurFile(ClsidBmpCodec);
}
TBytes Webp() {
  return OurFile(ClsidWebpCodec);
}
TBytes IcoWithBmp() {
  // An icon's bitmap declares twice its real height, 32 for 16 rows, because a mask follows the
  // colours. The data is 16 * 16 * 4 = 1024 bytes of colour and 16 mask rows of 4 bytes, 1088 in
  // all.
  TDibSpec dib{16, 32, 32, 0, 40, {}, {}, TBytes(16 * 16 * 4 + 16 * 4, 0x7F)};
  return MakeIco({{16, 16, 32, MakeDib(dib)}});
}
TBytes IcoWithPng() {
  return MakeIco({{40, 30, 32, Png()}});
}

const TFormat Formats[] = {
    {"png", Png},   {"jpeg", Jpeg},          {"gif", Gif},           {"tiff", Tiff}, {"bmp", Bmp},
    {"webp", Webp}, {"ico_bmp", IcoWithBmp}, {"ico_png", IcoWithPng}};

Status DecodeStatus(const TBytes& file, uint64_t maxPixels = BitmapLimits().MaxPixels) {
  TDecodedImage d;
  const Status s = DecodeImage(file.data(), file.size(), d, maxPixels);
  if (s == Ok) {
    EXPECT_GT(d.Width, 0);
    EXPECT_GT(d.Height, 0);
    EXPECT_EQ(d.Pixels.size(), size_t(d.Width) * size_t(d.Height) * 4);
  } else {
    EXPECT_TRUE(d.Pixels.empty());
    EXPECT_EQ(d.Width, 0);
  }
  return s;
}

TEST(BrokenInput, TruncatedFilesFailWithAGenericError) {
  for (const TFormat& f : Formats) {
    SCOPED_TRACE(f.Name);
    const TBytes whole = f.Make();
    // Shows first that the whole file decodes, so that the failures below come from the cut.
    ASSERT_EQ(DecodeStatus(whole), Ok);
    // Cuts that lose image data; every format keeps its signature intact.
    for (const size_t keep : {whole.size() / 2, whole.size() * 3 / 4, whole.size() - 20}) {
      SCOPED_TRACE(keep);
      EXPECT_EQ(DecodeStatus(TBytes(whole.begin(), whole.begin() + std::ptrdiff_t(keep))),
                GenericError);
    }
    // Cuts this short may destroy the signature too, so the exact error is left open and only
    // success is ruled out.
    for (size_t keep = 0; keep < 40; ++keep)
      EXPECT_NE(DecodeStatus(TBytes(whole.begin(), whole.begin() + std::ptrdiff_t(keep))), Ok);
  }
}

TEST(BrokenInput, GarbageAfterASignatureIsAGenericError) {
  const std::vector<TBytes> signatures = {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
                                          {0xFF, 0xD8, 0xFF},
                                          {'G', 'I', 'F', '8', '9', 'a'},
                                          {'I', 'I', 42, 0},
                                          {'M', 'M', 0, 42},
                                          {'B', 'M'},
                                          {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'},
                                          {0, 0, 1, 0, 1, 0}};
  // With the signature intact the format is recognised, so the answer must be GenericError rather
  // than UnknownImageFormat. The three fills stand for zero lengths, huge lengths and plain noise.
  for (const TBytes& sig : signatures) {
    for (const uint8_t fill : {0x00, 0xFF, 0x5A}) {
      TBytes file = sig;
      file.resize(200, fill);
      SCOPED_TRACE(int(file[0]));
      EXPECT_EQ(DecodeStatus(file), GenericError);
    }
  }
}

TEST(BrokenInput, FlippedBytesNeverBreakTheInvariants) {
  // A fixed nonzero seed makes the sequence of flips the same on each run, so a failure can be
  // repeated. The state carries on from one format to the next, so adding or reordering formats
  // changes the later files.
  uint64_t state = 0x2545F4914F6CDD1DULL;
  for (const TFormat& f : Formats) {
    SCOPED_TRACE(f.Name);
    const TBytes whole = f.Make();
    for (int round = 0; round < 200; ++round) {
      TBytes file = whole;
      for (int k = 0; k < 3; ++k) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Flips a single bit. The shift binds before the mask, so the bit number comes from the
        // top of the state: a top nibble of 13 gives 13 & 7 = 5 and flips 0x20.
        file[state % file.size()] ^= uint8_t(1u << (state >> 60 & 7));
      }
      // Ok is allowed, since a flip in pixel data may still decode. DecodeStatus checks the size
      // and the pixels either way.
      const Status s = DecodeStatus(file);
      EXPECT_TRUE(s == Ok || s == GenericError || s == ValueOverflow || s == UnknownImageFormat)
          << s;
    }
  }
}

// ---- huge declared sizes ----

void PatchBe32(TBytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
void PatchLe32(TBytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PatchLe16(TBytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

TBytes HugePng() {
  TBytes f = Png();
  PatchBe32(f, 16, 100000);
  PatchBe32(f, 20, 100000);
  // The chunk's checksum covers its type and 13 data bytes, 17 in all from offset 12. Without a
  // new one the file could be refused as damaged before its size is considered.
  PatchBe32(f, 29, Crc32(f.data() + 12, 17));
  return f;
}
TBytes HugeBmp() {
  TBytes f = Bmp();
  PatchLe32(f, 18, 100000);
  PatchLe32(f, 22, 100000);
  return f;
}
TBytes HugeGif() {
  TBytes f = Gif();
  // Only the logical screen grows, and the descriptor of the image inside keeps its small size.
  PatchLe16(f, 6, 65535);
  PatchLe16(f, 8, 65535);
  return f;
}
TBytes HugeJpeg() {
  TBytes f = Jpeg();
  // Scans for the marker bytes instead of walking the segments. If they were not found the file
  // would stay valid, and the caller's expectation of ValueOverflow would fail.
  for (size_t i = 2; i + 9 < f.size(); ++i)
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {  // start of frame: height, then width
      f[i + 5] = f[i + 7] = 0xFD;            // 65000, within what the format allows
      f[i + 6] = f[i + 8] = 0xE8;
      break;
    }
  return f;
}
TBytes HugeTiff() {
  TBytes f = Tiff();
  const auto le32 = [&](size_t at) {
    return uint32_t(f[at]) | (uint32_t(f[at + 1]) << 8) | (uint32_t(f[at + 2]) << 16) |
           (uint32_t(f[at + 3]) << 24);
  };
  // The directory starts at the offset stored at byte 4, as a 16 bit count followed by entries of
  // 12 bytes. This reads little-endian files only.
  const size_t ifd = le32(4);
  const size_t count = size_t(f[ifd]) | (size_t(f[ifd + 1]) << 8);
  for (size_t e = 0; e < count; ++e) {
    const size_t at = ifd + 2 + 12 * e;
    const unsigned tag = f[at] | (f[at + 1] << 8), type = f[at + 2] | (f[at + 3] << 8);
    if (tag != 256 && tag != 257) continue;
    // Tags 256 and 257 are width and height. Type 3 is a 16 bit value, so it gets 65535, as 100000
    // would not fit.
    if (type == 3)
      PatchLe16(f, at + 8, 65535);
    else
      PatchLe32(f, at + 8, 100000);
  }
  return f;
}
TBytes HugeWebp() {
  TBytes f = Webp();
  // VP8L: 14 bits of width - 1 and 14 of height - 1 after the 0x2F signature.
  EXPECT_EQ(std::memcmp(f.data() + 12, "VP8L", 4), 0);
  // Both fields at their maximum of 16383 mean 16384 by 16384. The top four bits of byte 24 belong
  // to other header fields and are kept.
  const uint32_t bits = (16383u) | (16383u << 14) | (uint32_t(f[24] & 0xF0) << 24);
  PatchLe32(f, 21, bits);
  return f;
}
TBytes HugeIco() {
  TBytes f = IcoWithBmp();
  // The bitmap header follows the 6 byte icon header and one 16 byte entry, at 22. The height is
  // twice the width because it includes the mask.
  PatchLe32(f, 22 + 4, 100000);
  PatchLe32(f, 22 + 8, 200000);
  return f;
}

TEST(BrokenInput, HugeDeclaredSizesAreRefusedBeforeAllocating) {
  const TFormat cases[] = {{"png", HugePng},   {"bmp", HugeBmp},   {"gif", HugeGif},
                           {"jpeg", HugeJpeg}, {"tiff", HugeTiff}, {"webp", HugeWebp},
                           {"ico", HugeIco}};
  for (const TFormat& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes file = c.Make();
    // Reset after the file is built, so only decoding is measured.
    LargestRequest = 0;
    // A limit of 16777216 pixels is below all the declared sizes. The smallest, WebP's 16384
    // squared, is 268435456.
    EXPECT_EQ(DecodeStatus(file, uint64_t(1) << 24), ValueOverflow);
    EXPECT_LT(LargestRequest.load(), size_t(1) << 20);
  }
}

TEST(BrokenInput, PngDeclaring100000Squared) {
  LargestRequest = 0;
  EXPECT_EQ(DecodeStatus(HugePng()), ValueOverflow);
  EXPECT_LT(LargestRequest.load(), size_t(1) << 20);
}

// 8000 x 8000 is within the limit, but no deflate stream of a few bytes can
// hold its rows: refused without allocating them.
TEST(BrokenInput, PngTooShortForItsSizeIsRefusedBeforeAllocating) {
  // At four bytes a pixel the decoded picture would take 256000000 bytes, while the file is built
  // from 8001 bytes of raw data.
  const TBytes file = MakePng(8000, 8000, 8, 6, TBytes(8001, 0));
  LargestRequest = 0;
  EXPECT_EQ(DecodeStatus(file), GenericError);
  EXPECT_LT(LargestRequest.load(), size_t(1) << 20);
  // A real file that compresses about as well as deflate can still decodes.
  const TBytes flat = Encode(ClsidPngCodec, MakeImage(2000, 1000));
  // The bound is 8000000 / 900 = 8888 bytes. Deflate can reach roughly 1000 to 1, so this file
  // shows that the refusal above is not too eager.
  EXPECT_LT(flat.size(), 2000u * 1000 * 4 / 900);
  EXPECT_EQ(DecodeStatus(flat), Ok);
}

// Offset of the first image descriptor of a GIF file.
size_t GifImageAt(const TBytes& f) {
  size_t at = 13 + ((f[10] & 0x80) ? 3 * (size_t(2) << (f[10] & 7)) : 0);
  while (at < f.size() && f[at] == 0x21) {
    at += 2;
    while (at < f.size() && f[at]) at += f[at] + 1u;
    ++at;
  }
  EXPECT_LT(at, f.size());
  EXPECT_EQ(f[at], 0x2C);
  return at;
}
// A frame of 8000 x 8000 (within the limit) on a screen as large, with the
// few bytes of data of a 40 x 30 picture.
TBytes GifFrameTooLargeForItsData() {
  TBytes f = Gif();
  PatchLe16(f, 6, 8000);
  PatchLe16(f, 8, 8000);
  PatchLe16(f, GifImageAt(f) + 5, 8000);
  PatchLe16(f, GifImageAt(f) + 7, 8000);
  return f;
}
// A 40 x 30 frame on a screen of 2048 x 2048 (which it may have) that breaks
// off in its data: the frame is decoded before the screen is allocated.
TBytes GifScreenWithTruncatedFrame() {
  TBytes f = Gif();
  PatchLe16(f, 6, 2048);
  PatchLe16(f, 8, 2048);
  f.resize(GifImageAt(f) + 14);
  return f;
}
// A 40 x 30 frame on a screen of 8000 x 8000: 256 MiB of nothing from a few
// hundred bytes.
TBytes GifScreenFarBeyondItsFrame() {
  TBytes f = Gif();
  PatchLe16(f, 6, 8000);
  PatchLe16(f, 8, 8000);
  return f;
}
// 8000 x 8000 baseline, with the few hundred bytes of a 40 x 30 picture.
TBytes JpegTooLargeForItsData() {
  TBytes f = Jpeg();
  for (size_t i = 2; i + 9 < f.size(); ++i)
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {
      f[i + 5] = f[i + 7] = 0x1F;  // 8000
      f[i + 6] = f[i + 8] = 0x40;
      break;
    }
  return f;
}

TEST(BrokenInput, SizesTheDataCannotHoldAreRefusedBeforeAllocating) {
  const struct {
    const char* Name;
    TBytes (*Make)();
    Status Expected;
  } cases[] = {{"gif frame", GifFrameTooLargeForItsData, ValueOverflow},
               {"gif truncated", GifScreenWithTruncatedFrame, GenericError},
               {"gif screen", GifScreenFarBeyondItsFrame, ValueOverflow},
               {"jpeg", JpegTooLargeForItsData, ValueOverflow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes file = c.Make();
    LargestRequest = 0;
    EXPECT_EQ(DecodeStatus(file), c.Expected);
    EXPECT_LT(LargestRequest.load(), size_t(1) << 20);
  }
}

// The decoders' default limit is the system's largest bitmap, side and
// pixel count both.
TEST(BrokenInput, TheDefaultLimitIsTheLargestBitmap) {
  const TBitmapLimits saved = BitmapLimits();
  for (const TFormat& f : Formats) {
    SCOPED_TRACE(f.Name);
    const TBytes file = f.Make();
    TDecodedImage d;
    ASSERT_EQ(DecodeImage(file.data(), file.size(), d), Ok);
    SetBitmapLimits({d.Width - 1, saved.MaxPixels});
    EXPECT_EQ(DecodeStatus(file), ValueOverflow);
    SetBitmapLimits({saved.MaxSide, uint64_t(d.Width) * uint64_t(d.Height) - 1});
    EXPECT_EQ(DecodeStatus(file), ValueOverflow);
    SetBitmapLimits(saved);
    EXPECT_EQ(DecodeStatus(file), Ok);
  }
}

TEST(BrokenInput, TheLimitCountsPixels) {
  for (const TFormat& f : Formats) {
    SCOPED_TRACE(f.Name);
    const TBytes file = f.Make();
    TDecodedImage d;
    ASSERT_EQ(DecodeImage(file.data(), file.size(), d), Ok);
    // The limit is inclusive: a 40 by 30 picture has 1200 pixels and passes at 1200 but fails at
    // 1199.
    const uint64_t pixels = uint64_t(d.Width) * uint64_t(d.Height);
    EXPECT_EQ(DecodeStatus(file, pixels), Ok);
    EXPECT_EQ(DecodeStatus(file, pixels - 1), ValueOverflow);
  }
}

TEST(BrokenInput, LibrariesStayQuietOnStandardError) {
  ::testing::internal::CaptureStderr();
  for (const TFormat& f : Formats) {
    TBytes file = f.Make();
    // Damage starts a third of the way in, so the headers mostly survive and the libraries get far
    // enough to have something to complain about.
    for (size_t i = file.size() / 3; i < file.size(); i += 7) file[i] ^= 0x55;
    DecodeStatus(file);
    DecodeStatus(TBytes(file.begin(), file.begin() + std::ptrdiff_t(file.size() / 2)));
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vitrel
