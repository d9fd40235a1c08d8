/*
 * Checks the 32-bit bitmap by its pixels and by how often it reports a change, from sizing and
 * alpha edits to assignment and storage in a form. Pixels are 32-bit words with alpha in the top
 * byte, set and read through the inner bitmap or the support helpers. Tests of notification hook a
 * TCounter in just before the step under test, so that earlier set-up is not counted. Storage
 * tests write one TPictureHolder to a form object and read that into a second holder, or build the
 * form by hand to feed in chosen bytes. The final test compares the fixed stream adapter with its
 * plain counterpart.
 */
#include "imaging/Bitmap32.h"

#include <gtest/gtest.h>

#include "imaging/FixedStreamAdapter.h"
#include "imaging/ImagingTestSupport.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"

namespace vitrel {
namespace {

using testing::MakeBitmap;
using testing::PixelAt;
using testing::Pixels;
using testing::SolidBitmap;
using testing::TPictureHolder;

// The handler from Event keeps a pointer to this counter, so the counter must stay alive and in
// place for as long as the handler can be called.
struct TCounter {
  int Count = 0;
  TChangedEvent Event() {
    return [this] { ++Count; };
  }
};

// Bitmap() gives an object even before a size is set; HasPixels tells whether there is anything in
// it.
TEST(Bitmap32, NewBitmapIsEmpty) {
  TBitmap32 b;
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.FillingRect(), Rect(0, 0, 0, 0));
  EXPECT_FALSE(b.GetAlpha(0, 0));
  EXPECT_NE(b.Bitmap(), nullptr);
  EXPECT_FALSE(b.Bitmap()->HasPixels());
}

TEST(Bitmap32, SetSizeNotifiesOnlyOnChangeAndClears) {
  TBitmap32 b;
  TCounter changes;
  b.SetOnChanged(changes.Event());
  b.SetSize(100, 50);
  EXPECT_EQ(changes.Count, 1);
  // This mark must survive the next call: setting the present size again neither clears the pixels
  // nor notifies.
  b.Bitmap()->SetPixel(3, 4, 0xFF112233);
  b.SetSize(100, 50);
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(PixelAt(b, 3, 4), 0xFF112233u);
  // Swapping the sides keeps the pixel count at 5000, so a comparison by area alone would miss
  // this change.
  b.SetSize(50, 100);
  EXPECT_EQ(changes.Count, 2);
  for (uint32_t p : Pixels(b)) ASSERT_EQ(p, 0u);
}

// Each side is raised to 0 on its own: -5 x 10 becomes 0 x 10, and 10 x 0 keeps its width of 10
// although the bitmap is empty.
TEST(Bitmap32, ZeroOrNegativeExtentIsEmpty) {
  struct Case {
    int32_t W, H, WantW, WantH;
  } cases[] = {{0, 10, 0, 10}, {10, 0, 10, 0}, {-5, 10, 0, 10}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    TBitmap32 b;
    b.SetSize(c.W, c.H);
    EXPECT_TRUE(b.Empty()) << c.W << "x" << c.H;
    EXPECT_EQ(b.Width(), c.WantW);
    EXPECT_EQ(b.Height(), c.WantH);
    EXPECT_FALSE(b.Bitmap()->HasPixels());
  }
}

// The result spans the pixels with alpha above 0, with Right and Bottom one past the last of them:
// (10, 5) and (20, 30) give 10, 5, 21, 31. With none visible the result is an inverted rectangle,
// 100, 50, 1, 1 for a 100 x 50 bitmap, so callers can't take it for an ordinary area.
TEST(Bitmap32, FillingRect) {
  struct Case {
    const char* Name;
    int32_t W, H;
    std::vector<std::pair<TPoint, uint8_t>> Visible;  // point, alpha
    TRect Want;
  } cases[] = {
      {"two pixels", 100, 50, {{{10, 5}, 255}, {{20, 30}, 255}}, {10, 5, 21, 31}},
      {"origin", 100, 50, {{{0, 0}, 255}}, {0, 0, 1, 1}},
      {"alpha one counts", 100, 50, {{{99, 49}, 1}}, {99, 49, 100, 50}},
      {"none visible", 100, 50, {}, {100, 50, 1, 1}},
      {"right edge found past an early pixel", 40, 3, {{{2, 0}, 9}, {{37, 2}, 9}}, {2, 0, 38, 3}},
      {"every column of one row", 33, 2, {{{0, 1}, 7}, {{32, 1}, 7}}, {0, 1, 33, 2}},
  };
  for (const Case& c : cases) {
    TBitmap32 b;
    b.SetSize(c.W, c.H);
    // Colour bytes without alpha never count.
    for (int32_t y = 0; y < c.H; ++y)
      for (int32_t x = 0; x < c.W; ++x) b.Bitmap()->SetPixel(x, y, 0x00FFFFFF);
    // Replaces the whole pixel, so a visible point is black and counts by its alpha alone.
    for (const auto& [p, a] : c.Visible) b.Bitmap()->SetPixel(p.X, p.Y, uint32_t(a) << 24);
    EXPECT_EQ(b.FillingRect(), c.Want) << c.Name;
  }
}

TEST(Bitmap32, FillingRectMatchesBruteForceOnRandomBitmaps) {
  // The fixed seed gives the same bitmaps in each run, so a failing round number can be
  // reproduced.
  uint64_t seed = 12345;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat after short periods, so the value is taken from the
    // high ones.
    return uint32_t(seed >> 33);
  };
  for (int round = 0; round < 200; ++round) {
    const int32_t w = 1 + int32_t(next() % 45), h = 1 + int32_t(next() % 9);
    TBitmap32 b;
    b.SetSize(w, h);
    // The search starts inverted, with the minima at the size and the maxima at 0. A round with no
    // dots therefore ends as w, h, 1, 1, just as the bitmap reports it.
    TRect want{w, h, 0, 0};
    const int dots = int(next() % 4);
    for (int i = 0; i < dots; ++i) {
      const int32_t x = int32_t(next() % uint32_t(w)), y = int32_t(next() % uint32_t(h));
      b.Bitmap()->SetPixel(x, y, 0x80000000);
      want = {std::min(want.Left, x), std::min(want.Top, y), std::max(want.Right, x),
              std::max(want.Bottom, y)};
    }
    // The maxima are the last visible column and row; adding 1 turns them into exclusive edges.
    want.Right += 1;
    want.Bottom += 1;
    ASSERT_EQ(b.FillingRect(), want) << "round " << round;
  }
}

// GetAlpha answers whether a pixel is fully transparent, not how opaque it is: alpha 0 gives true,
// alpha 1 gives false, and so does a point outside the bitmap.
TEST(Bitmap32, GetAlphaAndSetAlpha) {
  auto b = SolidBitmap(100, 50, 0x01ABCDEF);
  b->Bitmap()->SetPixel(7, 8, 0x00ABCDEF);
  struct Case {
    int32_t X, Y;
    bool Want;
  } cases[] = {{7, 8, true}, {0, 0, false}, {100, 0, false}, {0, 50, false}, {-1, 8, false}};
  for (const Case& c : cases) EXPECT_EQ(b->GetAlpha(c.X, c.Y), c.Want) << c.X << "," << c.Y;

  b->SetAlpha(3, 4, true);
  EXPECT_EQ(PixelAt(*b, 3, 4), 0x00ABCDEFu);
  EXPECT_EQ(PixelAt(*b, 4, 4), 0x01ABCDEFu);
  // Making a pixel visible again gives it alpha 255, not the 1 it had at first; the colour bytes
  // survive both changes.
  b->SetAlpha(3, 4, false);
  EXPECT_EQ(PixelAt(*b, 3, 4), 0xFFABCDEFu);
  b->SetAlpha(100, 4, true);  // outside: nothing
  int transparent = 0;
  // Counting over the whole bitmap also catches a write that slipped into the next row, where an
  // unchecked (100, 4) could land.
  for (uint32_t p : Pixels(*b)) transparent += (p >> 24) == 0;
  EXPECT_EQ(transparent, 1);  // (7, 8) only
}

TEST(Bitmap32, AssignCopiesEveryPixelAndNotifiesOnlyOnResize) {
  // A transparent source pixel must overwrite the red one beneath it, which shows that Assign
  // copies and does not blend.
  auto source = MakeBitmap(2, 1, {0x00000000, 0x80102030});
  auto dest = SolidBitmap(2, 1, 0xFFFF0000);
  TCounter changes;
  dest->SetOnChanged(changes.Event());
  dest->Assign(source.get());
  EXPECT_EQ(Pixels(*dest), Pixels(*source));
  EXPECT_EQ(changes.Count, 0);

  auto bigger = SolidBitmap(3, 3, 0xFF00FF00);
  dest->Assign(bigger.get());
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(Pixels(*dest), Pixels(*bigger));
}

// An object of another class is ignored without an error and leaves the pixels alone, while nil
// raises.
TEST(Bitmap32, AssignFromOtherClassesAndNil) {
  auto b = SolidBitmap(2, 2, 0xFF123456);
  TStringList other;
  b->Assign(&other);
  EXPECT_EQ(b->Width(), 2);
  EXPECT_EQ(PixelAt(*b, 1, 1), 0xFF123456u);
  EXPECT_THROW(b->Assign(nullptr), EConvertError);
}

TEST(Bitmap32, SetBitmapCopiesAndNotifies) {
  struct Case {
    const char* Name;
    int32_t StartW, StartH;
    // Unlike Assign, SetBitmap notifies for the copy itself, so the same size gives 1 and a new
    // size gives 2, one of them for the resize.
    int Want;
  } cases[] = {{"same size", 2, 2, 1}, {"new size", 5, 1, 2}};
  for (const Case& c : cases) {
    TBitmap32 b;
    b.SetSize(c.StartW, c.StartH);
    TCounter changes;
    b.SetOnChanged(changes.Event());
    TGPBitmap image(2, 2);
    image.SetPixel(1, 0, 0x40AABBCC);
    b.SetBitmap(&image);
    EXPECT_EQ(changes.Count, c.Want) << c.Name;
    EXPECT_EQ(PixelAt(b, 1, 0), 0x40AABBCCu) << c.Name;
    // A null image is no change, so the count must stay where it was.
    b.SetBitmap(nullptr);
    EXPECT_EQ(changes.Count, c.Want) << c.Name;
  }
}

// The "Bitmap" property's bytes as the form writer stores them.
std::vector<uint8_t> StoredBitmap(TPictureHolder& holder) {
  TWriter writer;
  const TFormObject form = writer.WriteRootComponent(&holder);
  for (const TFormProperty& p : form.Properties)
    if (p.Name == "Picture.Bitmap") {
      EXPECT_EQ(p.Value.Type, vaBinary);
      return p.Value.Bytes;
    }
  // Records the failure without leaving the test, so a missing property is not mistaken for one
  // stored with zero bytes, though both return an empty vector.
  ADD_FAILURE() << "no Picture.Bitmap property";
  return {};
}

TEST(Bitmap32, StoredPropertyIsOnePngReadBackExactly) {
  struct Case {
    const char* Name;
    int32_t W, H;
    std::vector<uint32_t> Pixels;
  } cases[] = {
      {"four opaque colours", 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456}},
      {"semi-transparent", 3, 1, {0x80FF8040, 0x01020304, 0x00000000}},
      {"transparent with colour", 1, 2, {0x00FFFFFF, 0xFE7F7F7F}},
  };
  for (const Case& c : cases) {
    TPictureHolder holder(nullptr);
    holder.Picture()->Assign(MakeBitmap(c.W, c.H, c.Pixels).get());
    const std::vector<uint8_t> png = StoredBitmap(holder);
    // Stops the test here if the data is too short, since the comparison below reads eight bytes.
    ASSERT_GE(png.size(), 8u) << c.Name;
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << c.Name;

    if (testing::HavePython()) {
      const testing::TDecodedPng decoded = testing::DecodePngExternally(png, "roundtrip");
      EXPECT_EQ(decoded.Header, std::to_string(c.W) + " " + std::to_string(c.H) + " 6 8") << c.Name;
      // Colour under alpha 0 is allowed to vanish; everything else must be exact.
      std::vector<uint32_t> want = c.Pixels;
      // The size check lets a decoded picture with too few pixels fail in the comparison below and
      // not by a read past its end.
      for (size_t i = 0; i < want.size(); ++i)
        if ((want[i] >> 24) == 0 && i < decoded.Pixels.size() && (decoded.Pixels[i] >> 24) == 0)
          want[i] = decoded.Pixels[i];
      EXPECT_EQ(decoded.Pixels, want) << c.Name;
    }

    TWriter writer;
    const TFormObject form = writer.WriteRootComponent(&holder);
    // Loading into a fresh holder makes sure the pixels come from the form; its empty picture also
    // forces a resize for the count below.
    TPictureHolder loaded(nullptr);
    TCounter changes;
    loaded.Picture()->SetOnChanged(changes.Event());
    TReader reader;
    reader.ReadRootComponent(form, &loaded);
    EXPECT_EQ(loaded.Picture()->Width(), c.W) << c.Name;
    EXPECT_EQ(loaded.Picture()->Height(), c.H) << c.Name;
    EXPECT_EQ(changes.Count, 2) << c.Name;  // the resize, then the copy
    const std::vector<uint32_t> got = Pixels(*loaded.Picture());
    ASSERT_EQ(got.size(), c.Pixels.size());
    // Colour is compared only where alpha is above 0; elsewhere it is enough that the pixel is
    // still transparent.
    for (size_t i = 0; i < got.size(); ++i)
      if (c.Pixels[i] >> 24)
        EXPECT_EQ(got[i], c.Pixels[i]) << c.Name << " pixel " << i;
      else
        EXPECT_EQ(got[i] >> 24, 0u) << c.Name << " pixel " << i;
  }
}

TEST(Bitmap32, EmptyBitmapStoresZeroBytesAndLoadsEmpty) {
  TPictureHolder holder(nullptr);
  EXPECT_TRUE(StoredBitmap(holder).empty());

  TPictureHolder loaded(nullptr);
  // The target starts with pixels, so ending up empty proves that loading zero bytes clears the
  // old picture.
  loaded.Picture()->Assign(SolidBitmap(4, 4, 0xFFFFFFFF).get());
  TCounter changes;
  loaded.Picture()->SetOnChanged(changes.Event());
  TWriter writer;
  TReader reader;
  reader.ReadRootComponent(writer.WriteRootComponent(&holder), &loaded);
  EXPECT_TRUE(loaded.Picture()->Empty());
  EXPECT_EQ(loaded.Picture()->Width(), 0);
  EXPECT_GE(changes.Count, 1);
}

TEST(Bitmap32, UndecodableBytesLeaveAnEmptyBitmapAndLoadingGoesOn) {
  // The first entry has no PNG signature at all; the second has one but breaks off inside its
  // first chunk.
  const std::vector<std::vector<uint8_t>> contents = {
      {1, 2, 3, 4, 5},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
  };
  for (const auto& bytes : contents) {
    TFormObject form;
    form.ClassName = "TPictureHolder";
    form.Properties.push_back({"Picture.Bitmap", FormBinary(bytes), {}});
    // Placed after the picture, so reading 42 shows that the bad bytes did not stop the reader.
    form.Properties.push_back({"Number", FormInt(42), {}});
    TPictureHolder loaded(nullptr);
    loaded.Picture()->Assign(SolidBitmap(4, 4, 0xFFFFFFFF).get());
    TReader reader;
    reader.ReadRootComponent(form, &loaded);
    EXPECT_TRUE(loaded.Picture()->Empty());
    EXPECT_EQ(loaded.Number(), 42);
  }
}

TEST(Bitmap32, StoredPictureWithoutAlphaArrivesOpaque) {
  // A 3 x 1 truecolour PNG without alpha: (1, 2, 3), (4, 5, 6), (7, 8, 9).
  const std::vector<uint8_t> rgb = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x94,
      0x82, 0x83, 0xE3, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60,
      0x64, 0x62, 0x66, 0x61, 0x65, 0x63, 0xE7, 0xE0, 0x04, 0x00, 0x00, 0xAF, 0x00, 0x2E, 0x99,
      0xFF, 0xE6, 0xA2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  TFormObject form;
  form.ClassName = "TPictureHolder";
  form.Properties.push_back({"Picture.Bitmap", FormBinary(rgb), {}});
  TPictureHolder loaded(nullptr);
  TReader reader;
  reader.ReadRootComponent(form, &loaded);
  // Pixels stored without alpha get 255: (1, 2, 3) becomes 0xFF010203. With alpha 0 the loaded
  // picture would be invisible.
  EXPECT_EQ(Pixels(*loaded.Picture()), (std::vector<uint32_t>{0xFF010203, 0xFF040506, 0xFF070809}));
}

// A stream adapter whose Stat always reports a name, as the base does
// without STATFLAG_NONAME.
TEST(FixedStreamAdapter, StatNeverHandsOutAName) {
  TMemoryStream stream(std::vector<uint8_t>(17, 0));
  for (uint32_t flag : {STATFLAG_DEFAULT, STATFLAG_NONAME}) {
    // Both adapters are counted references on the same stream, so they are given back with Release
    // below and not deleted.
    auto* plain = new TStreamAdapter(&stream);
    auto* fixed = new TFixedStreamAdapter(&stream);
    STATSTG a, b;
    const HRESULT want = plain->Stat(&a, flag);
    EXPECT_EQ(fixed->Stat(&b, flag), want) << flag;
    // Holds for both flags, so a caller that never frees the name leaks nothing here.
    EXPECT_EQ(b.pwcsName, nullptr) << flag;
    EXPECT_EQ(b.cbSize, 17u);
    EXPECT_EQ(b.type, a.type);
    // The plain adapter may return a name, which belongs to the caller and came from the COM
    // allocator.
    if (a.pwcsName) CoTaskMemFree(a.pwcsName);
    // For a null result pointer the two need only agree on the code they return.
    EXPECT_EQ(fixed->Stat(nullptr, flag), plain->Stat(nullptr, flag));
    plain->Release();
    fixed->Release();
  }
}

}  // namespace
}  // namespace vitrel
