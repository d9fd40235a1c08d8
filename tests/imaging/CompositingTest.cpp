#include "imaging/Compositing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "imaging/ImagingTestSupport.h"
#include "platform/graphics/canvas/Bitmap.h"

namespace vitrel {
namespace {

using testing::MakeBitmap;
using testing::PixelAt;
using testing::Pixels;
using testing::SolidBitmap;

// The four bytes of a pixel as they lie in memory.
std::array<uint8_t, 4> MemoryBytes(TBitmap32& b, int32_t x, int32_t y) {
  TBitmapData data;
  // The null rectangle locks the whole bitmap, so the offsets below count from its first pixel.
  // The lock must be given back before the bitmap is used again.
  EXPECT_EQ(b.Bitmap()->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
  std::array<uint8_t, 4> out;
  // Rows are found by Stride, which may differ from four times the width.
  std::memcpy(out.data(), static_cast<uint8_t*>(data.Scan0) + y * data.Stride + 4 * x, 4);
  b.Bitmap()->UnlockBits(&data);
  return out;
}

// The default of 32 bits suits FrameworkPixel, which steps four bytes a pixel; a bitmap of another
// format must not be read with it.
std::unique_ptr<TBitmap> FrameworkBitmap(int32_t w, int32_t h, TPixelFormat format = pf32bit) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(format);
  b->SetSize(w, h);
  return b;
}

// Copies the four bytes into a word, so blue, green, red, alpha in memory reads as 0xAARRGGBB on a
// little-endian machine.
uint32_t FrameworkPixel(TBitmap& b, int32_t x, int32_t y) {
  uint32_t p;
  std::memcpy(&p, static_cast<uint8_t*>(b.ScanLine(y)) + 4 * x, 4);
  return p;
}

TEST(Compositing, SetColorMatrixOnlyWritesTheDiagonal) {
  ColorMatrix m;
  // Starting from 7 everywhere shows that the cells off the diagonal are set to 0 and not merely
  // left as they were.
  for (auto& row : m.m)
    for (float& v : row) v = 7;
  SetColorMatrix(m, 255, 255, 255, 128);
  // The byte arguments become fractions of 255, so 128 gives about 0.502; the fifth cell is fixed
  // at 1.
  const float diagonal[5] = {1, 1, 1, 128.0f / 255.0f, 1};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(m.m[i][j], i == j ? diagonal[i] : 0.0f) << i << j;
  EXPECT_NEAR(m.m[3][3], 0.50196f, 1e-5f);
}

// A TColor holds red in its low byte and a pixel holds blue there, so the two are swapped:
// 0x00332211 with alpha 0x44 lies in memory as 33 22 11 44. Colour is not multiplied by alpha,
// which is why white with alpha 0 keeps its FF bytes.
TEST(Compositing, FillColorA32StoresThePixelMadeFromTheColour) {
  struct Case {
    const char* Name;
    TColor Color;
    uint8_t Alpha;
    std::array<uint8_t, 4> Bytes;  // B, G, R, A in memory
  } cases[] = {
      {"pure red, alpha 128", clRed, 128, {0x00, 0x00, 0xFF, 0x80}},
      {"clear", 0, 0, {0, 0, 0, 0}},
      {"opaque black", 0, 255, {0, 0, 0, 0xFF}},
      {"blue bits 16..23", clBlue, 1, {0xFF, 0, 0, 0x01}},
      {"mixed", 0x00332211, 0x44, {0x33, 0x22, 0x11, 0x44}},
      {"system colour top byte ignored", TColor(0xFF000005u), 200, {0x00, 0x00, 0x05, 200}},
      {"colour bytes without alpha", 0x00FFFFFF, 0, {0xFF, 0xFF, 0xFF, 0}},
  };
  for (const Case& c : cases) {
    auto b = SolidBitmap(5, 3, 0x12345678);
    EXPECT_TRUE(FillColorA32(b.get(), c.Color, c.Alpha)) << c.Name;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) ASSERT_EQ(MemoryBytes(*b, x, y), c.Bytes) << c.Name;
  }
  EXPECT_EQ(ColorToPixel32(clRed, 128), 0x80FF0000u);
}

TEST(Compositing, FillColorAOnAFrameworkBitmap) {
  auto b = FrameworkBitmap(4, 3);
  EXPECT_TRUE(FillColorA(b.get(), clRed, 128));
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(FrameworkPixel(*b, x, y), 0x80FF0000u);
  // A fill replaces what is there. Blending with alpha 0 would leave the 0x80FF0000 of the first
  // fill.
  EXPECT_TRUE(FillColorA(b.get(), 0, 0));
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(FrameworkPixel(*b, x, y), 0u);
  // A bitmap without pixels has nothing to fill, and that counts as success.
  TBitmap empty;
  EXPECT_TRUE(FillColorA(&empty, clRed, 255));
}

// A row of four 24-bit pixels has 12 bytes of colour, where a fill needs 16. The call is refused
// and logged, and the form with a rectangle refuses as well, even for a small area.
TEST(Compositing, FillColorARefusesRowsShorterThanFourBytesAPixel) {
  auto b = FrameworkBitmap(4, 3, pf24bit);
  EXPECT_FALSE(FillColorA(b.get(), clRed, 255));
  EXPECT_EQ(FLogClass->SystemLog(),
            "FillColorA(Bitmap: TBitmap; Color: TColor; Alpha: Byte) Bitmap is not 32 bits per "
            "pixel");
  EXPECT_FALSE(FillColorA(b.get(), Rect(0, 0, 2, 2), clRed, 255));
}

TEST(Compositing, FillColorARectTouchesOnlyTheRectInsideTheBitmap) {
  struct Case {
    const char* Name;
    TRect Rect;
    // The part of Rect inside the 6 x 4 bitmap, far edges excluded: 4, 2, 10, 10 leaves 4, 2, 6,
    // 4, that is columns 4 and 5 in rows 2 and 3. If nothing is left the call still succeeds.
    TRect Filled;
  } cases[] = {
      {"inside", Rect(1, 1, 3, 3), Rect(1, 1, 3, 3)},
      {"hangs over right and bottom", Rect(4, 2, 10, 10), Rect(4, 2, 6, 4)},
      {"starts before the origin", Rect(-3, -3, 2, 1), Rect(0, 0, 2, 1)},
      {"away from the origin, small", Rect(5, 3, 6, 4), Rect(5, 3, 6, 4)},
      {"outside", Rect(7, 0, 9, 2), Rect(0, 0, 0, 0)},
      {"empty", Rect(3, 3, 3, 1), Rect(0, 0, 0, 0)},
      {"whole and more", Rect(-100, -100, 100, 100), Rect(0, 0, 6, 4)},
  };
  for (const Case& c : cases) {
    // A new bitmap is expected to hold zeros, which is what the pixels outside the filled part are
    // compared with.
    auto b = FrameworkBitmap(6, 4);
    EXPECT_TRUE(FillColorA(b.get(), c.Rect, clLime, 0x77)) << c.Name;
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 6; ++x)
        ASSERT_EQ(FrameworkPixel(*b, x, y), c.Filled.Contains({x, y}) ? 0x7700FF00u : 0u)
            << c.Name << " at " << x << "," << y;
  }
}

// Straight-alpha over with real arithmetic.
uint32_t ReferenceOver(uint32_t s, uint32_t d, uint8_t alpha) {
  auto ch = [](uint32_t p, int shift) { return double((p >> shift) & 0xFF) / 255.0; };
  // The overall alpha scales only the source. For 0x80FF0000 over 0xFF0000FF at 255 this gives 128
  // / 255, or 0.502, and the result is opaque with red 128 and blue 127: 0xFF80007F.
  const double as = ch(s, 24) * alpha / 255.0, ad = ch(d, 24);
  const double ao = as + ad * (1 - as);
  uint32_t out = uint32_t(std::lround(ao * 255)) << 24;
  for (int shift : {16, 8, 0}) {
    // Dividing by the combined alpha turns the weighted sum back into straight colour; at combined
    // alpha 0 there is nothing to divide by, and the colour is taken as 0.
    const double c = ao == 0 ? 0 : (ch(s, shift) * as + ch(d, shift) * ad * (1 - as)) / ao;
    out |= uint32_t(std::lround(c * 255)) << shift;
  }
  return out;
}

// Compares channel by channel, since the difference of two whole words would mix a small error in
// red with a large one in green or blue.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {24, 16, 8, 0})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(Compositing, DrawAlphaBlend32IsStraightAlphaOver) {
  struct Case {
    uint32_t Source, Dest;
    uint8_t Alpha;
    // Set where no arithmetic should leave a trace: an opaque source at full alpha, or a source
    // that adds nothing. Even a half-transparent destination must then come through without a
    // rounding error.
    bool Exact;  // the result must equal the reference bit for bit
  } cases[] = {
      {0xFF102030, 0x80FFFFFF, 255, true},  // opaque source replaces
      {0x00102030, 0x80FFFFFF, 255, true},  // transparent source leaves dest
      {0xFF102030, 0x80FFFFFF, 0, true},    // alpha 0 leaves dest
      {0x80FF0000, 0xFF0000FF, 255, false}, {0x80FF0000, 0x00000000, 255, false},
      {0x40FFFFFF, 0x80000000, 200, false}, {0xFF00FF00, 0xFF000000, 128, false},
      {0x01FFFFFF, 0x01000000, 255, false},
  };
  const TRect r = Rect(0, 0, 4, 4);
  for (const Case& c : cases) {
    auto s = SolidBitmap(4, 4, c.Source);
    auto d = SolidBitmap(4, 4, c.Dest);
    ASSERT_TRUE(DrawAlphaBlend32(s.get(), d.get(), r, r, c.Alpha));
    // In the exact cases the destination stays if the overall alpha or the source alpha is 0;
    // otherwise the source takes its place.
    const uint32_t want = c.Exact ? (c.Alpha == 0 || (c.Source >> 24) == 0 ? c.Dest : c.Source)
                                  : ReferenceOver(c.Source, c.Dest, c.Alpha);
    for (uint32_t p : Pixels(*d))
      ASSERT_TRUE(c.Exact ? p == want : Near(p, want, 1))
          << std::hex << c.Source << " over " << c.Dest << " alpha " << std::dec << int(c.Alpha)
          << ": got " << std::hex << p << " want " << want;
  }
}

TEST(Compositing, AlphaTwoFiftyFiveEqualsTheFormWithoutAlpha) {
  std::vector<uint32_t> pixels;
  // Alpha runs from 0 to 252 in steps of 4. The colour part stays below bit 24 even for i = 63, so
  // it never carries into alpha.
  for (uint32_t i = 0; i < 64; ++i) pixels.push_back((i * 0x04000000u) | (i * 0x030507u));
  auto s = MakeBitmap(8, 8, pixels);
  auto d1 = SolidBitmap(8, 8, 0x80336699);
  auto d2 = SolidBitmap(8, 8, 0x80336699);
  const TRect r = Rect(0, 0, 8, 8);
  EXPECT_TRUE(DrawAlphaBlend32(s.get(), d1.get(), r, r));
  EXPECT_TRUE(DrawAlphaBlend32(s.get(), d2.get(), r, r, 255));
  EXPECT_EQ(Pixels(*d1), Pixels(*d2));
  auto d3 = SolidBitmap(8, 8, 0x80336699);
  TGPRect gr{0, 0, 8, 8};
  // This form takes the inner bitmaps, with the source area as separate numbers, and must give the
  // same pixels as the other two.
  EXPECT_TRUE(DrawAlphaBlend32_(s->Bitmap(), d3->Bitmap(), gr, 0, 0, 8, 8, 255));
  EXPECT_EQ(Pixels(*d1), Pixels(*d3));
}

TEST(Compositing, DestinationRectangleHangingOverTheEdgeIsClipped) {
  std::vector<uint32_t> pixels;
  // Opaque pixels with a different number each, so that a shifted or squeezed copy can't pass.
  for (uint32_t i = 0; i < 100; ++i) pixels.push_back(0xFF000000u | i);
  auto s = MakeBitmap(10, 10, pixels);
  auto d = SolidBitmap(10, 10, 0xFFFFFFFF);
  // Both rectangles are 10 wide, but destination columns 10 to 14 do not exist. The rest keeps its
  // scale and place: column 5 shows source column 0, column 9 shows column 4.
  EXPECT_TRUE(DrawAlphaBlend32(s.get(), d.get(), Rect(0, 0, 10, 10), Rect(5, 0, 15, 10)));
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x)
      ASSERT_EQ(PixelAt(*d, x, y), x < 5 ? 0xFFFFFFFFu : PixelAt(*s, x - 5, y)) << x << "," << y;
}

// Filling an empty bitmap succeeds, but drawing onto one or tinting from one returns false.
// Color32 must also leave its empty destination empty.
TEST(Compositing, EmptyDestinations) {
  auto s = SolidBitmap(4, 4, 0xFFFFFFFF);
  TBitmap32 empty;
  const TRect r = Rect(0, 0, 4, 4);
  EXPECT_TRUE(FillColorA32(&empty, clRed, 255));
  EXPECT_FALSE(DrawAlphaBlend32(s.get(), &empty, r, r));
  EXPECT_FALSE(DrawAlphaBlend32(s.get(), &empty, r, r, 128));
  EXPECT_FALSE(DrawAlphaBlend32_(s->Bitmap(), empty.Bitmap(), {0, 0, 4, 4}, 0, 0, 4, 4, 128));
  EXPECT_FALSE(Color32(&empty, &empty, 1, 2, 3));
  EXPECT_TRUE(empty.Empty());
}

TEST(Compositing, DrawAlphaBlendOntoADeviceContext) {
  auto s = SolidBitmap(3, 2, 0x80FF0000);
  auto target = FrameworkBitmap(3, 2);
  const TRect r = Rect(0, 0, 3, 2);
  // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128, hence 0x80800000 where a TBitmap32
  // would keep 0x80FF0000.
  EXPECT_TRUE(DrawAlphaBlend(s.get(), target->Canvas()->Handle(), r, r, 255));
  // Premultiplied onto the 32-bit device bitmap.
  EXPECT_EQ(FrameworkPixel(*target, 2, 1), 0x80800000u);
  // Clears the first drawing, so that the draw with alpha 0 must leave plain zeros.
  EXPECT_TRUE(FillColorA(target.get(), 0, 0));
  EXPECT_TRUE(DrawAlphaBlend(s.get(), target->Canvas()->Handle(), r, r, 0));
  EXPECT_EQ(FrameworkPixel(*target, 0, 0), 0u);
  // A refused draw is reported as such.
  EXPECT_FALSE(DrawAlphaBlend(s.get(), nullptr, r, r, 255));
  TBitmap32 empty;
  EXPECT_FALSE(DrawAlphaBlend(&empty, target->Canvas()->Handle(), r, r, 255));
}

// Shrinks 8 x 8 to 5 x 5 once with alpha 0 and once with 255; the two results must match pixel for
// pixel.
TEST(Compositing, PaintBitmapListIgnoresAlpha) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < 64; ++i) pixels.push_back(((i * 4) << 24) | (i * 0x010203u));
  auto s = MakeBitmap(8, 8, pixels);
  auto a = FrameworkBitmap(5, 5);
  auto b = FrameworkBitmap(5, 5);
  EXPECT_TRUE(
      PaintBitmapList(s.get(), a->Canvas()->Handle(), Rect(0, 0, 8, 8), Rect(0, 0, 5, 5), 0));
  EXPECT_TRUE(
      PaintBitmapList(s.get(), b->Canvas()->Handle(), Rect(0, 0, 8, 8), Rect(0, 0, 5, 5), 255));
  // Two untouched bitmaps would match as well, so at least one pixel must have been drawn.
  bool anyDrawn = false;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      ASSERT_EQ(FrameworkPixel(*a, x, y), FrameworkPixel(*b, x, y));
      anyDrawn |= FrameworkPixel(*a, x, y) != 0;
    }
  EXPECT_TRUE(anyDrawn);
}

// Each colour channel is multiplied by its argument over 255: with 128, 255, 0 the red 0xC0
// becomes 192 * 128 / 255 = 96, or 0x60, green stays 0xA0 and blue goes to 0.
TEST(Compositing, Color32ScalesColourAndKeepsAlpha) {
  auto s = MakeBitmap(2, 1, {0x80C0A040, 0x00FFFFFF});
  struct Case {
    uint8_t R, G, B;
    uint32_t Want0;
  } cases[] = {
      {255, 0, 0, 0x80C00000},
      {255, 255, 255, 0x80C0A040},
      {0, 0, 0, 0x80000000},
      {128, 255, 0, 0x8060A000},
  };
  for (const Case& c : cases) {
    // The destination starts empty and takes its size from the source.
    TBitmap32 d;
    EXPECT_TRUE(Color32(s.get(), &d, c.R, c.G, c.B));
    EXPECT_EQ(d.Width(), 2);
    EXPECT_TRUE(Near(PixelAt(d, 0, 0), c.Want0, 1)) << std::hex << PixelAt(d, 0, 0);
    // For a transparent pixel only the alpha is fixed, as its colour may change.
    EXPECT_EQ(PixelAt(d, 1, 0) >> 24, 0u);
  }
  auto same = MakeBitmap(1, 1, {0xFF8080FF});
  // Source and destination may be the same bitmap, so the tint must not depend on pixels it has
  // already replaced.
  EXPECT_TRUE(Color32(same.get(), same.get(), 255, 0, 255));
  EXPECT_TRUE(Near(PixelAt(*same, 0, 0), 0xFF8000FF, 1)) << std::hex << PixelAt(*same, 0, 0);
}

TEST(Compositing, DrawAlpha32CopiesTheBlockInsideBothBitmapsAndRectangles) {
  struct Case {
    const char* Name;
    TRect SourceRect, DestRect;
    // The block is the smaller of the two clipped rectangles in each direction. A destination that
    // starts at -2, -1 is cut to the origin without moving the source corner, so source pixel (0,
    // 0) lands on (0, 0) and not on a lost spot outside.
    TPoint From, To;  // top-left corners of the block copied
    TSize Block;
  } cases[] = {
      {"whole", Rect(0, 0, 6, 5), Rect(0, 0, 4, 4), {0, 0}, {0, 0}, {4, 4}},
      {"offsets", Rect(1, 2, 4, 4), Rect(2, 1, 4, 4), {1, 2}, {2, 1}, {2, 2}},
      {"source hangs over", Rect(4, 3, 9, 9), Rect(0, 0, 4, 4), {4, 3}, {0, 0}, {2, 2}},
      {"dest before origin", Rect(0, 0, 3, 3), Rect(-2, -1, 2, 2), {0, 0}, {0, 0}, {2, 2}},
      {"outside", Rect(0, 0, 3, 3), Rect(10, 10, 12, 12), {0, 0}, {0, 0}, {0, 0}},
  };
  std::vector<uint32_t> pixels;
  // Each third pixel has alpha 0 but keeps its number as colour. It must arrive unchanged, since
  // this is a copy and not a blend.
  for (uint32_t i = 0; i < 30; ++i) pixels.push_back(i % 3 == 0 ? i : 0xFF000000u | i);
  auto s = MakeBitmap(6, 5, pixels);
  for (const Case& c : cases) {
    auto d = SolidBitmap(4, 4, 0xFFABCDEF);
    EXPECT_TRUE(DrawAlpha32(s.get(), d.get(), c.SourceRect, c.DestRect)) << c.Name;
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 4; ++x) {
        const int32_t i = x - c.To.X, j = y - c.To.Y;
        const bool inBlock = i >= 0 && j >= 0 && i < c.Block.cx && j < c.Block.cy;
        ASSERT_EQ(PixelAt(*d, x, y),
                  inBlock ? PixelAt(*s, c.From.X + i, c.From.Y + j) : 0xFFABCDEFu)
            << c.Name << " at " << x << "," << y;
      }
  }
}

// The areas share the middle pixel, 5, which is both read and overwritten. A plain copy from the
// top left would put 1 there before reading it, and the last pixel would end as 1 where 5 is
// wanted.
TEST(Compositing, DrawAlpha32WithinOneBitmap) {
  auto b = MakeBitmap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_TRUE(DrawAlpha32(b.get(), b.get(), Rect(0, 0, 2, 2), Rect(1, 1, 3, 3)));
  EXPECT_EQ(Pixels(*b), (std::vector<uint32_t>{1, 2, 3, 4, 1, 2, 7, 4, 5}));
}

// Nothing can be copied into or out of a bitmap without pixels; that is no
// success.
TEST(Compositing, DrawAlpha32WithAnEmptyBitmapCopiesNothingAndFails) {
  auto full = SolidBitmap(2, 2, 0xFF112233);
  TBitmap32 empty;
  const TRect r = Rect(0, 0, 2, 2);
  EXPECT_FALSE(DrawAlpha32(full.get(), &empty, r, r));
  EXPECT_TRUE(empty.Empty());
  EXPECT_FALSE(DrawAlpha32(&empty, full.get(), r, r));
  EXPECT_EQ(PixelAt(*full, 1, 1), 0xFF112233u);
}

TEST(Compositing, FailuresAreLoggedWithTheirPrefix) {
  auto b = SolidBitmap(2, 2, 0xFFFFFFFF);
  const TRect r = Rect(0, 0, 2, 2);
  struct Case {
    // Wrapped as a function so that each call runs inside the loop, right before the log is read.
    std::function<bool()> Call;
    const char* Prefix;
  } cases[] = {
      {[&] { return FillColorA(nullptr, 0, 0); },
       "FillColorA(Bitmap: TBitmap; Color: TColor; Alpha: Byte) "},
      {[&] { return FillColorA(nullptr, r, 0, 0); },
       "FillColorA(Bitmap: TBitmap; Rect: TRect; Color: TColor; Alpha: Byte) "},
      {[&] { return FillColorA32(nullptr, 0, 0); },
       "FillColorA32(Bitmap: TBitmap32; Color: TColor; Alpha: Byte) "},
      {[&] { return DrawAlphaBlend32(nullptr, b.get(), r, r); },
       "DrawAlphaBlend32(Source: TBitmap32; Dest: TBitmap): Boolean "},
      {[&] { return DrawAlphaBlend32(nullptr, b.get(), r, r, 9); },
       "DrawAlphaBlend32(Source: TBitmap32; Dest: TBitmap; Alpha: Byte): Boolean "},
      {[&] {
         return DrawAlphaBlend32_(nullptr, b->Bitmap(), {0, 0, 2, 2}, 0, 0, 2, 2, 9);
       },
       "DrawAlphaBlend32_ "},
      {[&] { return DrawAlphaBlend(nullptr, nullptr, r, r, 9); },
       "DrawAlphaBlend(Source: TBitmap32; Dest: HDC; SourceRect, DestRect: TRect; Alpha: Byte): "
       "Boolean "},
      {[&] { return PaintBitmapList(nullptr, nullptr, r, r, 9); },
       "PaintBitmapList32(Source: TBitmap32; Dest: HDC; SourceRect, DestRect: TRect; Alpha: "
       "Byte) "},
      {[&] { return DrawAlpha32(b.get(), nullptr, r, r); },
       "DrawAlpha32(Source, Dest: TBitmap; SourceRect, DestRect: TRect) "},
      {[&] { return Color32(nullptr, b.get(), 1, 2, 3); }, "Color32 "},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.Call()) << c.Prefix;
    // The whole message is compared, so the prefix must match to the letter, its trailing space
    // included.
    EXPECT_EQ(FLogClass->SystemLog(), std::string(c.Prefix) + "Invalid nil argument");
  }
}

}  // namespace
}  // namespace vitrel
