/*
 * Checks a bitmap from creation to codec round trip: which sizes yield pixels, how a lock exposes
 * the bitmap's own memory, and how loading and saving behave over a stream held in memory.
 * Expected statuses sit in case tables that a loop walks. A bitmap that could not be created or
 * decoded is still an object that can be queried, with a failure status, zero size and no pixels,
 * so the loading tests look at the status. The PNG test writes to the stream, sets its position
 * back to the start and reads the same bytes again.
 */
#include "platform/graphics/GPBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/framework/ComStream.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {
namespace {

TEST(GPBitmap, CreationReportsSizeOrWhyThereAreNoPixels) {
  struct Case {
    int32_t Width, Height;
    Status Expected;
  };
  const Case cases[] = {
      {3, 2, Ok},
      {1, 1, Ok},
      {0, 10, InvalidParameter},
      {10, 0, InvalidParameter},
      {-1, 5, InvalidParameter},
      {5, INT32_MIN, InvalidParameter},
      {INT32_MAX, INT32_MAX, OutOfMemory},  // w * h * 4 overflows 64 bits of sense
      {1 << 16, 1 << 15, OutOfMemory},      // 2^31 pixels, above the limit
      {INT32_MAX / 2, 1, OutOfMemory},      // stride beyond 32 bits
  };
  for (const Case& c : cases) {
    TGPBitmap b(c.Width, c.Height);
    EXPECT_EQ(b.GetLastStatus(), c.Expected) << c.Width << " x " << c.Height;
    EXPECT_EQ(b.HasPixels(), c.Expected == Ok);
    // A failed bitmap reports 0 x 0 and not the size asked for, so {5, INT32_MIN} must not read
    // back a width of 5.
    EXPECT_EQ(b.GetWidth(), c.Expected == Ok ? uint32_t(c.Width) : 0u);
    EXPECT_EQ(b.GetHeight(), c.Expected == Ok ? uint32_t(c.Height) : 0u);
    EXPECT_EQ(b.GetPixelFormat(), PixelFormat32bppARGB);
  }
  // 4 x 4 is a size that would pass, so the refusal comes from the 24-bit format alone.
  TGPBitmap other(4, 4, PixelFormat24bppRGB);
  EXPECT_EQ(other.GetLastStatus(), InvalidParameter);
  EXPECT_FALSE(other.HasPixels());
}

TEST(GPBitmap, NewPixelsAreZeroAndEmptyBitmapIsZeroByZero) {
  TGPBitmap b(7, 5);
  const TGPSurface s = b.Surface();
  ASSERT_TRUE(s.Valid());
  // 7 pixels of 4 bytes make 28 with no padding, which lets the loop below walk all 140 bytes as
  // one run.
  EXPECT_EQ(s.Stride, 28);
  for (int i = 0; i < 7 * 5 * 4; ++i) ASSERT_EQ(s.Bits[i], 0);
  // A default bitmap has status Ok and still no pixels, so the status alone does not tell whether
  // there is a surface to draw on.
  TGPBitmap empty;
  EXPECT_EQ(empty.GetLastStatus(), Ok);
  EXPECT_EQ(empty.GetWidth(), 0u);
  EXPECT_FALSE(empty.Surface().Valid());
}

TEST(GPBitmap, LockBitsAcceptsOnlyRectanglesInsideAndOneLockAtATime) {
  struct Case {
    TGPRect Rect;
    uint32_t Flags;
    PixelFormat Format;
    Status Expected;
  };
  // In the 10 x 8 bitmap {9, 7, 1, 1} is the last pixel and passes, while {9, 0, 2, 1} would end
  // at column 11 and fails. For X = INT32_MAX and width 2 the sum X + Width does not fit in 32
  // bits, so the bounds check must not rely on it.
  const Case cases[] = {
      {{0, 0, 10, 8}, ImageLockModeRead, PixelFormat32bppARGB, Ok},
      {{9, 7, 1, 1}, ImageLockModeWrite, PixelFormat32bppARGB, Ok},
      {{2, 3, 4, 5}, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, Ok},
      {{0, 0, 11, 8}, ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {{-1, 0, 2, 2}, ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {{9, 0, 2, 1}, ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {{0, 0, 0, 1}, ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {{0, 0, 1, -1}, ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {{INT32_MAX, 0, 2, 1}, ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter},
      {{0, 0, 1, 1}, 0, PixelFormat32bppARGB, InvalidParameter},
      {{0, 0, 1, 1},
       ImageLockModeUserInputBuf | ImageLockModeRead,
       PixelFormat32bppARGB,
       InvalidParameter},
      {{0, 0, 1, 1}, ImageLockModeRead, PixelFormat32bppPARGB, InvalidParameter},
  };
  TGPBitmap b(10, 8);
  for (const Case& c : cases) {
    TBitmapData data;
    EXPECT_EQ(b.LockBits(&c.Rect, c.Flags, c.Format, &data), c.Expected)
        << c.Rect.X << "," << c.Rect.Y << " " << c.Rect.Width << "x" << c.Rect.Height;
    if (c.Expected != Ok) continue;
    EXPECT_EQ(data.Width, uint32_t(c.Rect.Width));
    EXPECT_EQ(data.Height, uint32_t(c.Rect.Height));
    // The view points into the bitmap, so its stride is that of a whole row, 10 * 4 = 40, even for
    // a lock one pixel wide. For {2, 3, 4, 5} Scan0 lies 3 * 40 + 2 * 4 = 128 bytes past the first
    // pixel.
    EXPECT_EQ(data.Stride, 40);
    EXPECT_EQ(static_cast<uint8_t*>(data.Scan0), b.Surface().Bits + c.Rect.Y * 40 + c.Rect.X * 4);
    TBitmapData second;
    // A second lock is refused while the first is held, even if both only read. After the first
    // UnlockBits there is nothing left to release, so the next one fails too.
    EXPECT_EQ(b.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &second), WrongState);
    EXPECT_EQ(b.UnlockBits(&data), Ok);
    EXPECT_EQ(b.UnlockBits(&data), WrongState);
  }
  TGPBitmap empty;
  TBitmapData data;
  EXPECT_EQ(empty.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data),
            InvalidParameter);
}

TEST(GPBitmap, WritesThroughALockLandInTheBitmap) {
  TGPBitmap b(4, 3);
  const TGPRect r{1, 1, 2, 2};
  TBitmapData data;
  ASSERT_EQ(b.LockBits(&r, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
  // Scan0 is pixel (1, 1) of the bitmap, so one stride down and one pixel to the right is (2, 2),
  // which GetPixel reads below.
  auto* row1 = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + data.Stride);
  row1[1] = 0x80112233;
  ASSERT_EQ(b.UnlockBits(&data), Ok);
  ARGB c = 0;
  ASSERT_EQ(b.GetPixel(2, 2, &c), Ok);
  EXPECT_EQ(c, 0x80112233u);
  EXPECT_EQ(b.GetPixel(4, 0, &c), InvalidParameter);
}

// A memory IStream for the codec round trips.
class TMemoryStream : public IStream {
 public:
  // Position is kept apart from the bytes and may lie past their end, where a read finds nothing
  // and a write first grows the vector.
  std::vector<uint8_t> Bytes;
  uint64_t Position = 0;
  // The tests keep these streams on the stack, so the count is a constant and Release must not
  // delete.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  HRESULT Read(void* pv, uint32_t cb, uint32_t* read) override {
    // The inner minimum keeps the subtraction from wrapping when Position is past the end. With 5
    // bytes, Position 3 and cb 4, n is 2 and S_FALSE reports the short read.
    const uint64_t n =
        std::min<uint64_t>(cb, Bytes.size() - std::min<uint64_t>(Position, Bytes.size()));
    if (n) std::memcpy(pv, Bytes.data() + Position, n);
    Position += n;
    if (read) *read = uint32_t(n);
    return n < cb ? S_FALSE : S_OK;
  }
  HRESULT Write(const void* pv, uint32_t cb, uint32_t* written) override {
    // Grows only when needed, so overwriting earlier bytes keeps those after them. A gap left by a
    // seek past the end is filled with zeros.
    if (Bytes.size() < Position + cb) Bytes.resize(Position + cb);
    std::memcpy(Bytes.data() + Position, pv, cb);
    Position += cb;
    if (written) *written = cb;
    return S_OK;
  }
  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* pos) override {
    const int64_t base = origin == STREAM_SEEK_SET   ? 0
                         : origin == STREAM_SEEK_CUR ? int64_t(Position)
                                                     : int64_t(Bytes.size());
    Position = uint64_t(base + move);
    if (pos) *pos = Position;
    return S_OK;
  }
  HRESULT SetSize(uint64_t size) override {
    // Position stays put, so after shrinking it can lie past the end, which Read allows for.
    Bytes.resize(size);
    return S_OK;
  }
  HRESULT Stat(STATSTG* s, uint32_t) override {
    *s = STATSTG();
    s->cbSize = Bytes.size();
    return S_OK;
  }
};

// Looks among the registered encoders by MIME type. Null means there is none, and the round trip
// is then skipped instead of failing.
const CLSID* PngEncoder() {
  for (const TImageCodecInfo& info : ImageEncoders())
    if (info.MimeType == "image/png") return &info.Clsid;
  return nullptr;
}

TEST(GPBitmap, EmptyBitmapSavesNothingAndUndecodableStreamGivesNoPixels) {
  TGPBitmap empty;
  TMemoryStream stream;
  const CLSID any{};
  EXPECT_NE(empty.Save(&stream, &any), Ok);
  // A failed save must not leave part of an image behind.
  EXPECT_TRUE(stream.Bytes.empty());

  TMemoryStream junk;
  junk.Bytes = {1, 2, 3, 4, 5};
  // The caller owns the returned object even when decoding fails, hence the delete in the failure
  // cases as well.
  TGPBitmap* b = TGPBitmap::FromStream(&junk);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->GetLastStatus(), Ok);
  EXPECT_FALSE(b->HasPixels());
  EXPECT_EQ(b->GetWidth(), 0u);
  delete b;

  TGPBitmap* missing = TGPBitmap::FromFile("/nonexistent/dir/none.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetLastStatus(), FileNotFound);
  EXPECT_EQ(missing->GetHeight(), 0u);
  delete missing;
  std::unique_ptr<TGPBitmap> none(TGPBitmap::FromStream(nullptr));
  EXPECT_EQ(none->GetLastStatus(), InvalidParameter);
}

TEST(GPBitmap, PngRoundTripThroughStreamKeepsEveryPixel) {
  const CLSID* png = PngEncoder();
  if (!png) GTEST_SKIP() << "no PNG encoder registered";
  TGPBitmap b(5, 3);
  // Alpha runs from 0 to 240 with x and red from 0 to 200 with y, so no value wraps and the 15
  // pixels all differ. Column 0 has alpha 0, and its colours must survive the PNG too.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      b.SetPixel(x, y, MakeARGB(uint8_t(x * 60), uint8_t(y * 100), 7, uint8_t(x + y)));
  TMemoryStream stream;
  ASSERT_EQ(b.Save(&stream, png), Ok);
  // Reads begin at Position, which saving has moved past the start of the image.
  stream.Position = 0;
  TGPBitmap* back = TGPBitmap::FromStream(&stream);
  ASSERT_EQ(back->GetLastStatus(), Ok);
  ASSERT_EQ(back->GetWidth(), 5u);
  ASSERT_EQ(back->GetHeight(), 3u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      ARGB a = 0, c = 0;
      b.GetPixel(x, y, &a);
      back->GetPixel(x, y, &c);
      EXPECT_EQ(a, c) << x << "," << y;
    }
  delete back;
}

}  // namespace
}  // namespace vitrel
