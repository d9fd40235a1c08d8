/*
 * Checks the functions that copy, crop, mirror, stretch and convert 32-bit bitmaps. A test builds
 * a small source from known pixels, runs one function into a destination whose earlier size and
 * colour are chosen on purpose, then compares the return value, the size and the pixels. The
 * earlier destination matters because some functions replace it, some draw over it when the size
 * fits, and some leave it alone on failure. The last test reads the shared system log to see which
 * function reported a null argument.
 */
#include "imaging/CopyStretch.h"

#include <gtest/gtest.h>

#include <functional>

#include "imaging/ImagingTestSupport.h"
#include "platform/graphics/canvas/Bitmap.h"

namespace vitrel {
namespace {

using testing::MakeBitmap;
using testing::PixelAt;
using testing::Pixels;
using testing::SolidBitmap;

// Distinct pixels, every fourth one transparent with colour bytes set.
std::unique_ptr<TBitmap32> Pattern(int32_t w, int32_t h) {
  // Alpha comes from i % 3 (0x40, 0x90 or 0xE0) and colour from i * 0x010305 + 1. So i = 1 gives
  // 0x90010306, while i = 3 gives 0x00030910: invisible, yet with colour bytes that a plain copy
  // has to preserve.
  std::vector<uint32_t> pixels;
  for (int32_t i = 0; i < w * h; ++i)
    pixels.push_back((i % 4 == 3 ? 0u : 0x40000000u + uint32_t(i % 3) * 0x50000000u) |
                     uint32_t(i * 0x010305 + 1));
  return MakeBitmap(w, h, pixels);
}

// Reads the four raw bytes of a pixel, so the caller sees stored values with no conversion. The
// bitmap must be 32 bits deep and x and y inside it, since nothing here checks the range.
uint32_t FrameworkPixel(TBitmap& b, int32_t x, int32_t y) {
  uint32_t p;
  // The copy through memcpy avoids reading a uint32_t through a byte pointer. On a little-endian
  // machine the bytes B, G, R, A come out as 0xAARRGGBB.
  std::memcpy(&p, static_cast<uint8_t*>(b.ScanLine(y)) + 4 * x, 4);
  return p;
}

// Pins both the ordinals and the mapping, because the conversion relies on the two enumerations
// running in step: ordinal 0 becomes the invalid mode, 1 the default, and so on up to 8. The three
// entries written with TInterpolationStyle:: share their names with GDI+ modes and would be
// ambiguous without it.
TEST(CopyStretch, InterpolationStyleIsHandedOnAsOrdinalMinusOne) {
  struct Case {
    TInterpolationStyle Style;
    int Ordinal;
    InterpolationMode Mode;
  } cases[] = {
      {isInterpolationModeInvalid, 0, InterpolationModeInvalid},
      {isInterpolationModeDefault, 1, InterpolationModeDefault},
      {isInterpolationModeLowQuality, 2, InterpolationModeLowQuality},
      {isInterpolationModeHighQuality, 3, InterpolationModeHighQuality},
      {TInterpolationStyle::InterpolationModeBilinear, 4, InterpolationModeBilinear},
      {TInterpolationStyle::InterpolationModeBicubic, 5, InterpolationModeBicubic},
      {TInterpolationStyle::InterpolationModeNearestNeighbor, 6, InterpolationModeNearestNeighbor},
      {isInterpolationModeHighQualityBilinear, 7, InterpolationModeHighQualityBilinear},
      {isInterpolationModeHighQualityBicubic, 8, InterpolationModeHighQualityBicubic},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(int(c.Style), c.Ordinal);
    EXPECT_EQ(ToInterpolationMode(c.Style), c.Mode);
  }
  // Ordinals of the other enumerations are fixed too. Note that msNone is 1, so a zero-initialised
  // mirror style means horizontal, not "no mirroring".
  EXPECT_EQ(int(msHorizontal), 0);
  EXPECT_EQ(int(msNone), 1);
  EXPECT_EQ(int(msVertical), 2);
  EXPECT_EQ(int(msBoth), 3);
  EXPECT_EQ(int(ssSmoothingModeAntiAlias), 5);
  EXPECT_EQ(int(shsBottom), 3);
}

// Looks names up as text and expects the enumerator's ordinal, so a name list that is reordered
// apart from its enum fails here. Three interpolation names have no "is" prefix, and their strings
// must keep it that way.
TEST(CopyStretch, EnumerationNamesFollowTheOrdinals) {
  struct Case {
    const TEnumType& Type;
    int Ordinal;
    const char* Name;
  } cases[] = {
      {InterpolationStyleType, isInterpolationModeInvalid, "isInterpolationModeInvalid"},
      {InterpolationStyleType, TInterpolationStyle::InterpolationModeBilinear,
       "InterpolationModeBilinear"},
      {InterpolationStyleType, TInterpolationStyle::InterpolationModeNearestNeighbor,
       "InterpolationModeNearestNeighbor"},
      {InterpolationStyleType, isInterpolationModeHighQualityBicubic,
       "isInterpolationModeHighQualityBicubic"},
      {MirrowStyleType, msNone, "msNone"},
      {MirrowStyleType, msBoth, "msBoth"},
      {SmoothingStyleType, ssSmoothingModeHighQuality, "ssSmoothingModeHighQuality"},
      {ShadowStyleType, shsRight, "shsRight"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Type.IndexOf(c.Name), c.Ordinal) << c.Name;
  // The sizes catch a name added or dropped at a place the lookups above don't touch.
  EXPECT_EQ(InterpolationStyleType.Names.size(), 9u);
  EXPECT_EQ(MirrowStyleType.Names.size(), 4u);
  EXPECT_EQ(SmoothingStyleType.Names.size(), 6u);
  EXPECT_EQ(ShadowStyleType.Names.size(), 4u);
}

// The red destination of equal size is the telling case: if the copy blended instead of replacing,
// red would show through the translucent pixels of the pattern.
TEST(CopyStretch, Clone32CopiesExactlyWhateverDestHeld) {
  auto s = Pattern(40, 30);
  struct Case {
    const char* Name;
    std::unique_ptr<TBitmap32> Dest;
  } cases[] = {{"empty dest", std::make_unique<TBitmap32>()},
               {"opaque red dest of the same size", SolidBitmap(40, 30, 0xFFFF0000)},
               {"other size", SolidBitmap(3, 3, 0xFFFF0000)}};
  for (Case& c : cases) {
    EXPECT_TRUE(Clone32(s.get(), c.Dest.get())) << c.Name;
    EXPECT_EQ(c.Dest->Width(), 40);
    EXPECT_EQ(Pixels(*c.Dest), Pixels(*s)) << c.Name;
  }
  // The overload that takes the inner GDI+ bitmap must give the same pixels as the one that takes
  // the wrapper.
  TBitmap32 d;
  EXPECT_TRUE(Clone32(s->Bitmap(), &d));
  EXPECT_EQ(Pixels(d), Pixels(*s));
}

// Right and bottom are exclusive: Rect(10, 5, 20, 25) gives 10 by 20 pixels, and destination pixel
// (0, 0) comes from source pixel (10, 5).
TEST(CopyStretch, Clone32OfARectangle) {
  auto s = Pattern(40, 30);
  TBitmap32 d;
  EXPECT_TRUE(Clone32(s.get(), &d, Rect(10, 5, 20, 25)));
  EXPECT_EQ(d.Width(), 10);
  EXPECT_EQ(d.Height(), 20);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(PixelAt(d, x, y), PixelAt(*s, x + 10, y + 5));
  TBitmap32 g;
  EXPECT_TRUE(Clone32(s->Bitmap(), &g, Rect(10, 5, 20, 25)));
  EXPECT_EQ(Pixels(g), Pixels(d));
  // Into itself.
  EXPECT_TRUE(Clone32(s.get(), s.get(), Rect(10, 5, 20, 25)));
  // Source and destination are one object here, so the rectangle has to be read before the bitmap
  // is resized. The expected pixels in d were taken while s was still whole.
  EXPECT_EQ(Pixels(*s), Pixels(d));
}

// A false result doesn't mean the destination is untouched: copying from nothing empties it.
// Trim32 behaves differently when it finds nothing to keep.
TEST(CopyStretch, CopyingAnEmptySourceLeavesDestEmpty) {
  TBitmap32 empty;
  auto d = SolidBitmap(4, 4, 0xFFFFFFFF);
  EXPECT_FALSE(Clone32(&empty, d.get()));
  EXPECT_TRUE(d->Empty());
  TGPBitmap noPixels;
  auto d2 = SolidBitmap(4, 4, 0xFFFFFFFF);
  EXPECT_FALSE(Clone32(&noPixels, d2.get()));
  EXPECT_TRUE(d2->Empty());
}

// The background is white with alpha 0, so the border can be found by alpha but not by a black
// colour. The visible block spans x 10 to 19 and y 40 to 49, hence a 10 by 10 result whose corners
// are 0x80000032 and 0x80000044.
TEST(CopyStretch, Trim32) {
  auto s = SolidBitmap(100, 100, 0x00FFFFFF);
  for (int32_t y = 40; y < 50; ++y)
    for (int32_t x = 10; x < 20; ++x) s->Bitmap()->SetPixel(x, y, 0x80000000u | uint32_t(x + y));
  TBitmap32 d;
  EXPECT_TRUE(Trim32(s.get(), &d));
  EXPECT_EQ(d.Width(), 10);
  EXPECT_EQ(d.Height(), 10);
  EXPECT_EQ(PixelAt(d, 0, 0), PixelAt(*s, 10, 40));
  EXPECT_EQ(PixelAt(d, 9, 9), PixelAt(*s, 19, 49));

  // With no visible pixel there is no rectangle to crop to. The call fails and the destination
  // keeps its 3 by 2 size and its pixels.
  auto clear = SolidBitmap(100, 100, 0x00FFFFFF);
  auto kept = SolidBitmap(3, 2, 0xFF010203);
  EXPECT_FALSE(Trim32(clear.get(), kept.get()));
  EXPECT_EQ(kept->Width(), 3);
  EXPECT_EQ(Pixels(*kept), std::vector<uint32_t>(6, 0xFF010203));
}

TEST(CopyStretch, Mirrow32Permutations) {
  // Four alpha levels: opaque, about half, nearly invisible and zero. Distinct blue values show
  // where a pixel ended up.
  const uint32_t A = 0xFF0000A0, B = 0x800000B0, C = 0x010000C0, D = 0x000000D0;
  struct Case {
    const char* Name;
    int32_t W, H;
    std::vector<uint32_t> In;
    TMirrowStyle Style;
    std::vector<uint32_t> Out;
  } cases[] = {
      {"horizontal", 3, 1, {A, B, C}, msHorizontal, {C, B, A}},
      {"vertical", 1, 3, {A, B, C}, msVertical, {C, B, A}},
      {"both", 2, 2, {A, B, C, D}, msBoth, {D, C, B, A}},
      {"none", 2, 2, {A, B, C, D}, msNone, {A, B, C, D}},
      {"horizontal 2x2", 2, 2, {A, B, C, D}, msHorizontal, {B, A, D, C}},
      {"vertical 2x2", 2, 2, {A, B, C, D}, msVertical, {C, D, A, B}},
  };
  for (const Case& c : cases) {
    auto s = MakeBitmap(c.W, c.H, c.In);
    // A fresh Dest and a Dest of the size that is fully transparent give the
    // same visible pixels.
    TBitmap32 fresh;
    // A fresh destination has to be sized by the call, while the one below already fits and is
    // drawn over. Being fully transparent, it adds nothing to the result.
    EXPECT_TRUE(Mirrow32(s.get(), &fresh, c.Style)) << c.Name;
    auto sized = SolidBitmap(c.W, c.H, 0);
    EXPECT_TRUE(Mirrow32(s.get(), sized.get(), c.Style)) << c.Name;
    for (const TBitmap32* d : {&fresh, sized.get()}) {
      std::vector<uint32_t> got = Pixels(*d);
      ASSERT_EQ(got.size(), c.Out.size());
      // A pixel expected to have alpha 0 is compared by alpha alone, since its colour can't be
      // seen and may be lost in drawing. Visible pixels must match in full, even C with alpha 1.
      for (size_t i = 0; i < got.size(); ++i)
        if (c.Out[i] >> 24)
          EXPECT_EQ(got[i], c.Out[i]) << c.Name << " pixel " << i;
        else
          EXPECT_EQ(got[i] >> 24, 0u) << c.Name << " pixel " << i;
    }
    // In place.
    auto self = MakeBitmap(c.W, c.H, c.In);
    // Drawing the mirror image straight over its own source would fail: in the horizontal 2x2 case
    // pixel 2 should become the transparent D, but the old C would still show there. The result
    // must therefore equal the one in a fresh bitmap.
    EXPECT_TRUE(Mirrow32(self.get(), self.get(), c.Style));
    EXPECT_EQ(Pixels(*self), Pixels(fresh)) << c.Name;
  }
}

// A destination of matching size isn't cleared first. Mirroring {clear, green} gives {green,
// clear}, and over red the clear half leaves the red pixel standing.
TEST(CopyStretch, Mirrow32DrawsOverADestOfTheSameSize) {
  auto s = MakeBitmap(2, 1, {0x00000000, 0xFF00FF00});
  auto d = SolidBitmap(2, 1, 0xFFFF0000);
  EXPECT_TRUE(Mirrow32(s.get(), d.get(), msHorizontal));
  EXPECT_EQ(Pixels(*d), (std::vector<uint32_t>{0xFF00FF00, 0xFFFF0000}));
  TBitmap32 empty, out;
  EXPECT_FALSE(Mirrow32(&empty, &out, msBoth));
  EXPECT_TRUE(out.Empty());
}

// Runs through ordinals 0 to 8, so even the invalid style has to succeed. Going from 8x6 to 13x5
// enlarges one axis and shrinks the other, and the uniform colour would expose edge pixels mixed
// with transparency.
TEST(CopyStretch, StretchBitmap32SizesDestForEveryStyle) {
  auto s = SolidBitmap(8, 6, 0xFF336699);
  for (int style = 0; style <= 8; ++style) {
    TBitmap32 d;
    EXPECT_TRUE(StretchBitmap32(s.get(), &d, 13, 5, TInterpolationStyle(style))) << style;
    EXPECT_EQ(d.Width(), 13);
    EXPECT_EQ(d.Height(), 5);
    // A uniform opaque source stays uniform under every filter.
    for (uint32_t p : Pixels(d)) ASSERT_EQ(p, 0xFF336699u) << "style " << style;
  }
  // An empty source fails, yet the destination already has the requested size and holds
  // transparent black. Callers can't take its size as a sign of success.
  TBitmap32 empty, d;
  EXPECT_FALSE(StretchBitmap32(&empty, &d, 7, 3, isInterpolationModeDefault));
  EXPECT_EQ(d.Width(), 7);
  EXPECT_EQ(d.Height(), 3);
  for (uint32_t p : Pixels(d)) ASSERT_EQ(p, 0u);
}

// Doubling 2x1 to 4x2 turns a source pixel into a 2x2 block. The half-transparent red must come
// through unchanged, with no blending between neighbours.
TEST(CopyStretch, NearestNeighbourDoublingRepeatsPixels) {
  auto s = MakeBitmap(2, 1, {0xFF0000FF, 0x80FF0000});
  TBitmap32 d;
  EXPECT_TRUE(
      StretchBitmap32(s.get(), &d, 4, 2, TInterpolationStyle::InterpolationModeNearestNeighbor));
  EXPECT_EQ(Pixels(d), (std::vector<uint32_t>{0xFF0000FF, 0xFF0000FF, 0x80FF0000, 0x80FF0000,
                                              0xFF0000FF, 0xFF0000FF, 0x80FF0000, 0x80FF0000}));
}

// No size change is needed here, so the old red pixel survives under the transparent source pixel,
// as it does with Mirrow32.
TEST(CopyStretch, StretchBitmap32KeepsDestUnderTransparentParts) {
  auto s = MakeBitmap(2, 1, {0x00000000, 0xFF00FF00});
  auto d = SolidBitmap(2, 1, 0xFFFF0000);
  EXPECT_TRUE(StretchBitmap32(s.get(), d.get(), 2, 1, isInterpolationModeDefault));
  EXPECT_EQ(Pixels(*d), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00}));
}

// This overload takes the pointer by reference and puts a newly made bitmap in it. The old target
// must not be deleted: here it lives on the stack.
TEST(CopyStretch, StretchBitmap32IntoANewGdiBitmap) {
  auto s = SolidBitmap(4, 4, 0xFF102030);
  TGPBitmap sentinel(1, 1);
  TGPBitmap* d = &sentinel;
  EXPECT_TRUE(StretchBitmap32(s.get(), d, 6, 2, isInterpolationModeHighQualityBicubic));
  ASSERT_NE(d, &sentinel);
  // The caller owns the new bitmap. Ownership is taken after the ASSERT above, so a pointer still
  // aimed at the stack object is never deleted.
  std::unique_ptr<TGPBitmap> owned(d);
  EXPECT_EQ(d->GetWidth(), 6u);
  EXPECT_EQ(d->GetHeight(), 2u);
  EXPECT_EQ(PixelAt(*d, 5, 1), 0xFF102030u);
  EXPECT_TRUE(sentinel.HasPixels());
}

// The next to last argument scales the source's alpha. With 0 the call succeeds but changes
// nothing; with 51 an opaque pixel gets 255 * 51 / 255 = 51, which is 0x33.
TEST(CopyStretch, StretchBitmap32_WithAlpha) {
  auto s = SolidBitmap(2, 2, 0xFF0000FF);
  auto d = SolidBitmap(2, 2, 0x00000000);
  EXPECT_TRUE(StretchBitmap32_(s->Bitmap(), d->Bitmap(), {0, 0, 2, 2}, 0, 0, 2, 2, 0, -1));
  EXPECT_EQ(PixelAt(*d, 0, 0), 0u);
  EXPECT_TRUE(StretchBitmap32_(s->Bitmap(), d->Bitmap(), {0, 0, 2, 2}, 0, 0, 2, 2, 51, -1));
  EXPECT_EQ(PixelAt(*d, 1, 1), 0x330000FFu);
}

// Rectangles are given as x, y, width and height. A 4x3 destination at (2, 1) receives a 3x2
// source block from (1, 1), so the smaller size counts and x 2 to 4, y 1 to 2 change.
TEST(CopyStretch, Clone32__CopiesRawRowsIntoDestRect) {
  auto s = Pattern(5, 4);
  auto d = SolidBitmap(6, 6, 0xFFEEEEEE);
  EXPECT_TRUE(Clone32__(s->Bitmap(), d->Bitmap(), {2, 1, 4, 3}, 1, 1, 3, 2));
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      // Inside the block, destination x maps to source x - 2 + 1 = x - 1, and y to itself. Source
      // pixel (2, 1) has alpha 0 and must still replace the grey, which blending would not do.
      const bool in = x >= 2 && x < 5 && y >= 1 && y < 3;
      ASSERT_EQ(PixelAt(*d, x, y), in ? PixelAt(*s, x - 1, y) : 0xFFEEEEEEu) << x << "," << y;
    }
  // Never wider than DestRect.
  auto d2 = SolidBitmap(6, 6, 0xFFEEEEEE);
  EXPECT_TRUE(Clone32__(s->Bitmap(), d2->Bitmap(), {0, 0, 2, 2}, 0, 0, 5, 4));
  EXPECT_EQ(PixelAt(*d2, 2, 0), 0xFFEEEEEEu);
  EXPECT_EQ(PixelAt(*d2, 0, 2), 0xFFEEEEEEu);
  EXPECT_EQ(PixelAt(*d2, 1, 1), PixelAt(*s, 1, 1));
  // Rectangles outside their bitmaps copy nothing.
  EXPECT_FALSE(Clone32__(s->Bitmap(), d2->Bitmap(), {5, 5, 3, 3}, 0, 0, 3, 3));
  // The source block would run from x = 4 to 7 in a bitmap 5 wide. It is refused as a whole, not
  // clipped.
  EXPECT_FALSE(Clone32__(s->Bitmap(), d2->Bitmap(), {0, 0, 3, 3}, 4, 0, 3, 3));
  EXPECT_EQ(PixelAt(*d2, 5, 5), 0xFFEEEEEEu);
}

// The framework bitmap receives premultiplied colour. For 0x80FF8000 the alpha is 128, so red 255
// becomes 128 (0x80) and green 128 becomes 64 (0x40); transparent white turns into 0, and an
// opaque pixel is unchanged. The 24-bit format set beforehand has to be replaced with 32-bit.
TEST(CopyStretch, ClonePremultipliesOverTransparentBlack) {
  auto s = MakeBitmap(3, 1, {0x80FF8000, 0x00FFFFFF, 0xFF123456});
  TBitmap d;
  d.SetPixelFormat(pf24bit);
  EXPECT_TRUE(Clone(s.get(), &d));
  EXPECT_EQ(d.PixelFormat(), pf32bit);
  EXPECT_EQ(d.Width(), 3);
  EXPECT_EQ(FrameworkPixel(d, 0, 0), 0x80804000u);
  EXPECT_EQ(FrameworkPixel(d, 1, 0), 0u);
  EXPECT_EQ(FrameworkPixel(d, 2, 0), 0xFF123456u);

  TBitmap32 empty;
  TBitmap e;
  e.SetSize(4, 4);
  // An empty source fails and also empties the framework bitmap that was 4x4.
  EXPECT_FALSE(Clone(&empty, &e));
  EXPECT_EQ(e.Width(), 0);
  EXPECT_EQ(e.Height(), 0);
}

// A refused format leaves the destination's size and pixel as they were, since the check comes
// before any change to it.
TEST(CopyStretch, BitmapToBitmap32) {
  TBitmap b24;
  b24.SetPixelFormat(pf24bit);
  b24.SetSize(2, 2);
  auto kept = SolidBitmap(1, 1, 0xFF010203);
  EXPECT_FALSE(BitmapToBitmap32(&b24, kept.get()));
  EXPECT_EQ(kept->Width(), 1);
  EXPECT_EQ(PixelAt(*kept, 0, 0), 0xFF010203u);

  TBitmap b32;
  b32.SetPixelFormat(pf32bit);
  b32.SetSize(3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      // Alpha is zero with colour present, so the conversion must carry the bytes over unmodified.
      // Pixel (2, 1) is 0x00102030 + 2 + 3 = 0x00102035.
      const uint32_t p = 0x00102030u + uint32_t(x + 3 * y);
      std::memcpy(static_cast<uint8_t*>(b32.ScanLine(y)) + 4 * x, &p, 4);
    }
  TBitmap32 d;
  EXPECT_TRUE(BitmapToBitmap32(&b32, &d));
  EXPECT_EQ(d.Width(), 3);
  EXPECT_EQ(d.Height(), 2);
  EXPECT_TRUE(d.FillingRect().IsEmpty());
  EXPECT_EQ(PixelAt(d, 2, 1), 0x00102035u);
}

// Only an explicit 32-bit bitmap is taken: a device-format one says nothing
// of a fourth byte.
TEST(CopyStretch, BitmapToBitmap32RefusesEveryFormatButExplicit32Bit) {
  for (const TPixelFormat format : {pfDevice, pf24bit}) {
    TBitmap source;
    source.SetPixelFormat(format);
    source.SetSize(2, 2);
    auto kept = SolidBitmap(1, 1, 0xFF010203);
    EXPECT_FALSE(BitmapToBitmap32(&source, kept.get())) << int(format);
    EXPECT_EQ(kept->Width(), 1);
    EXPECT_EQ(PixelAt(*kept, 0, 0), 0xFF010203u);
  }
}

// Passes null to functions that catch their own errors and expects false plus a log entry with
// that function's prefix. The prefixes differ from case to case, so a message left by the previous
// case can't satisfy the check.
TEST(CopyStretch, FailuresAreLoggedWithTheirPrefix) {
  auto b = SolidBitmap(2, 2, 0xFFFFFFFF);
  struct Case {
    std::function<bool()> Call;
    const char* Prefix;
  } cases[] = {
      {[&] {
         return Clone32_(nullptr, b->Bitmap(), {0, 0, 2, 2}, 0, 0, 2, 2);
       },
       "Clone32_ "},
      {[&] {
         return Clone32__(nullptr, b->Bitmap(), {0, 0, 2, 2}, 0, 0, 2, 2);
       },
       "Clone32__ "},
      {[&] { return Clone(b.get(), nullptr); }, "Clone32(Source: TBitmap32; Dest: TBitmap) "},
      {[&] { return BitmapToBitmap32(nullptr, b.get()); },
       "BitmapToBitmap32(Source: TBitmap; Dest: TBitmap32) "},
      {[&] {
         return StretchBitmap32_(nullptr, b->Bitmap(), {0, 0, 2, 2}, 0, 0, 2, 2, 255, 0);
       },
       "StretchBitmap32_ "},
      {[&] { return Mirrow32(nullptr, b.get(), msNone); },
       "Mirrow32(Source, Dest: TBitmap32; MirrowStyle: TMirrowStyle): Boolean; "},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.Call()) << c.Prefix;
    // Full equality, not a search: the inner error is reported once, with no second prefix from a
    // calling function.
    EXPECT_EQ(FLogClass->SystemLog(), std::string(c.Prefix) + "Invalid nil argument");
  }
  // The wrappers without a handler of their own just fail.
  EXPECT_FALSE(Clone32(static_cast<TBitmap32*>(nullptr), b.get()));
  EXPECT_FALSE(Trim32(b.get(), nullptr));
  EXPECT_FALSE(StretchBitmap32(nullptr, b.get(), 1, 1, isInterpolationModeDefault));
}

}  // namespace
}  // namespace vitrel
