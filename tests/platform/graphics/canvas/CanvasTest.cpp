/*
 * Draws on small bitmaps through a canvas and reads the pixels back, covering fills, pens, text,
 * copies, streams and error cases. The fixture's tests run once for each pixel format and start
 * from a cleared 40 by 30 bitmap; the later ones build their own. Many of them scan the whole
 * bitmap, so a stray pixel outside the shape fails as well as a missing one. Undrawn pixels are
 * recognised by zero bytes, which is why shapes checked that way are drawn in colours other than
 * black.
 */
#include "platform/graphics/canvas/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/GraphicsExceptions.h"

namespace vitrel {
namespace {

// A 32-bit bitmap cleared to transparent black (0) and one helper to read a
// pixel's four bytes.
class CanvasTest : public testing::TestWithParam<TPixelFormat> {
 protected:
  // The canvas comes from the bitmap and is fetched once. Tests that resize B go on using C, so
  // the pointer has to outlive a change of size.
  void SetUp() override {
    B.SetPixelFormat(GetParam());
    B.SetSize(40, 30);
    C = B.Canvas();
  }
  // The colour bytes of (x, y); alpha 255 counts as "opaque", 0 as "clear".
  TColor At(int x, int y) const { return C->Pixels(x, y); }
  // 24-bit pixels have no alpha byte, so they count as opaque and ExpectOnly works for both
  // formats. At 32 bits alpha is the last of the four bytes.
  uint8_t Alpha(int x, int y) const {
    if (B.PixelFormat() == pf24bit) return 255;
    return static_cast<const uint8_t*>(B.ScanLine(y))[x * 4 + 3];
  }
  // Looks at raw bytes instead of the colour: opaque black counts as drawn at 32 bits because its
  // alpha is 255, but at 24 bits it can't be told from a cleared pixel.
  bool Untouched(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(B.ScanLine(y)) + x * B.BytesPerPixel();
    for (int i = 0; i < B.BytesPerPixel(); ++i)
      if (p[i] != 0) return false;
    return true;
  }
  // Every pixel of the bitmap: inside r it must have colour c (and be
  // opaque), outside it must be untouched.
  void ExpectOnly(const TRect& r, TColor c) const {
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x) {
        if (PtInRect(r, Point(x, y))) {
          ASSERT_EQ(At(x, y), c) << x << "," << y;
          ASSERT_EQ(Alpha(x, y), 255) << x << "," << y;
        } else {
          ASSERT_TRUE(Untouched(x, y)) << x << "," << y;
        }
      }
  }

  TBitmap B;
  // Borrowed from B, not owned.
  TCanvas* C = nullptr;
};

TEST_P(CanvasTest, FillRectFillsTheRectangleOnlyAndClipsAtTheEdges) {
  C->Brush()->SetColor(RGB(10, 20, 30));
  C->FillRect(Rect(5, 4, 12, 9));
  ExpectOnly(Rect(5, 4, 12, 9), RGB(10, 20, 30));
  C->FillRect(Rect(-100, 25, 1000, 1000));  // reaches far outside
  EXPECT_EQ(At(0, 29), RGB(10, 20, 30));
  EXPECT_EQ(At(39, 25), RGB(10, 20, 30));
  EXPECT_TRUE(Untouched(0, 24));
}

TEST_P(CanvasTest, FillRectResolvesSystemColours) {
  C->Brush()->SetColor(clBtnFace);
  C->FillRect(Rect(0, 0, 2, 2));
  // clBtnFace names a system colour, so the pixel must hold the value the system gives for it, not
  // the constant itself.
  EXPECT_EQ(At(1, 1), TColor(GetSysColor(COLOR_BTNFACE)));
}

TEST_P(CanvasTest, HatchedBrushesPaintTheirPatternOnly) {
  C->Brush()->SetColor(clAqua);
  C->Brush()->SetStyle(bsCross);
  C->FillRect(Rect(3, 3, 20, 20));
  // The pattern is anchored to the bitmap's origin, not to the rectangle: lines fall on multiples
  // of 8 although the fill starts at 3. Pixels between the lines get no background.
  for (int y = 3; y < 20; ++y)
    for (int x = 3; x < 20; ++x)
      ASSERT_EQ(!Untouched(x, y), x % 8 == 0 || y % 8 == 0) << x << "," << y;
  EXPECT_EQ(At(8, 5), clAqua);
}

TEST_P(CanvasTest, FrameRectDrawsTheOnePixelBorderInsideTheRectangle) {
  C->Brush()->SetColor(clRed);
  C->FrameRect(Rect(2, 3, 8, 7));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // Right and bottom are exclusive, so Rect(2, 3, 8, 7) has its last column at 7 and its last
      // row at 6.
      const bool border =
          x >= 2 && x <= 7 && y >= 3 && y <= 6 && (x == 2 || x == 7 || y == 3 || y == 6);
      EXPECT_EQ(!Untouched(x, y), border) << x << "," << y;
    }
  EXPECT_EQ(At(7, 6), clRed);
}

TEST_P(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  // The corners below span columns 10 to 19 and rows 5 to 13. With a pen the outline takes the
  // outermost pixels, leaving 11 to 18 and 6 to 12 for the brush. Fill is exclusive at the right
  // and bottom, hence Rect(11, 6, 19, 13).
  struct {
    TPenStyle Pen;
    TBrushStyle Brush;
    TRect Fill;  // where the brush colour ends up
    bool Outline;
  } cases[] = {
      {psSolid, bsSolid, Rect(11, 6, 19, 13), true},
      {psSolid, bsClear, Rect(0, 0, 0, 0), true},
      // Without a pen the platform fills one pixel less to the right and below.
      {psClear, bsSolid, Rect(10, 5, 19, 13), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Pen) * 10 + int(c.Brush));
    // Going through an empty size drops the old pixels, so each case starts cleared; a plain
    // resize would keep them.
    B.SetSize(0, 0);
    B.SetSize(40, 30);
    C->Pen()->SetStyle(c.Pen);
    C->Pen()->SetColor(clBlue);
    C->Brush()->SetColor(clYellow);
    C->Brush()->SetStyle(c.Brush);
    C->Rectangle(20, 14, 10, 5);  // corners in any order
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool edge =
            x >= 10 && x <= 19 && y >= 5 && y <= 13 && (x == 10 || x == 19 || y == 5 || y == 13);
        // The edge comes first because the outline replaces the fill there. Without an outline,
        // edge pixels fall through to the fill check.
        if (c.Outline && edge)
          ASSERT_EQ(At(x, y), clBlue) << x << "," << y;
        else if (PtInRect(c.Fill, Point(x, y)))
          ASSERT_EQ(At(x, y), clYellow) << x << "," << y;
        else
          ASSERT_TRUE(Untouched(x, y)) << x << "," << y;
      }
  }
}

TEST_P(CanvasTest, WidePensStayInsideTheRectangle) {
  C->Pen()->SetWidth(3);
  C->Pen()->SetColor(clGray);
  C->Brush()->SetStyle(bsClear);
  C->Rectangle(5, 5, 15, 15);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // A pen of width 3 takes columns 5 to 7 and 12 to 14, and the same rows, leaving 8 to 11
      // clear. A line centred on the edge would spill outside and fail.
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
      const bool band = inside && !(x >= 8 && x < 12 && y >= 8 && y < 12);
      ASSERT_EQ(!Untouched(x, y), band) << x << "," << y;
    }
}

TEST_P(CanvasTest, DottedPenDrawsEveryOtherPixelRoundTheFrame) {
  // The designer's frame: clear brush, dotted black pen.
  C->Brush()->SetStyle(bsClear);
  C->Pen()->SetStyle(psDot);
  C->Pen()->SetColor(clWhite);
  C->Rectangle(0, 0, 10, 6);
  // Clockwise from the top-left corner, one on, one off.
  std::vector<TPoint> walk;
  // Each leg stops short of the next corner, so no corner is listed twice: 9 + 5 + 9 + 5 = 28. An
  // even length lets the on and off pattern close without two equal neighbours at the start.
  for (int x = 0; x < 9; ++x) walk.push_back({x, 0});
  for (int y = 0; y < 5; ++y) walk.push_back({9, y});
  for (int x = 9; x > 0; --x) walk.push_back({x, 5});
  for (int y = 5; y > 0; --y) walk.push_back({0, y});
  ASSERT_EQ(walk.size(), 28u);
  for (size_t i = 0; i < walk.size(); ++i)
    EXPECT_EQ(!Untouched(walk[i].X, walk[i].Y), i % 2 == 0) << walk[i].X << "," << walk[i].Y;
  EXPECT_TRUE(Untouched(4, 3));  // the inside is left alone
}

TEST_P(CanvasTest, LineToLeavesOutTheEndPointAndMovesThePen) {
  C->Pen()->SetColor(clLime);
  C->MoveTo(1, 1);
  C->LineTo(6, 1);
  EXPECT_EQ(C->PenPos(), Point(6, 1));
  ExpectOnly(Rect(1, 1, 6, 2), clLime);
  // This line starts at (6, 1), the point the previous one left out, so joined lines have no gap.
  // It draws rows 1 to 3, and the diagonal then draws (6, 4), (5, 5), (4, 6) and (3, 7).
  C->LineTo(6, 4);
  C->LineTo(2, 8);  // a diagonal: one pixel per row
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool on = (y == 1 && x >= 1 && x <= 6) || (x == 6 && y >= 1 && y <= 3) ||
                      (y >= 4 && y < 8 && x == 6 - (y - 4));
      ASSERT_EQ(!Untouched(x, y), on) << x << "," << y;
    }
}

TEST_P(CanvasTest, TextOutDrawsInsideItsExtentAndMovesThePen) {
  C->Font()->SetName("DejaVu Sans");
  // A negative height sets the character size without the extra line space, so the measured height
  // may exceed 16 but not fall below it.
  C->Font()->SetHeight(-16);
  C->Font()->SetColor(clWhite);
  C->Brush()->SetStyle(bsClear);
  const TSize extent = C->TextExtent("Hi");
  EXPECT_GT(extent.cx, 8);
  EXPECT_LT(extent.cx, 30);
  EXPECT_GE(extent.cy, 16);
  EXPECT_LT(C->TextWidth("H"), C->TextWidth("HH"));
  C->TextOut(3, 4, "Hi");
  EXPECT_EQ(C->PenPos(), Point(3 + extent.cx, 4));
  // Counting ink keeps the bounds check from passing on an empty bitmap.
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (!Untouched(x, y)) {
        ++ink;
        ASSERT_TRUE(PtInRect(Bounds(3, 4, extent.cx, extent.cy), Point(x, y))) << x << "," << y;
      }
  EXPECT_GT(ink, 20);
  // Fully covered pixels (the stems) get exactly the font colour.
  int white = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) white += At(x, y) == clWhite;
  EXPECT_GT(white, 10);
}

TEST_P(CanvasTest, TextOutFillsTheBackgroundWithASolidBrushAndTextRectClips) {
  C->Font()->SetName("DejaVu Sans");
  C->Font()->SetHeight(-16);
  C->Font()->SetColor(clBlack);
  C->Brush()->SetColor(clSilver);
  const TSize extent = C->TextExtent("Wi");
  ASSERT_LT(2 + extent.cx, 40);
  C->TextOut(2, 2, "Wi");
  // The background fills the whole text extent, so its first and last pixels are silver whatever
  // the glyphs cover, and the next column to the right is untouched.
  EXPECT_EQ(At(2, 2), clSilver);
  EXPECT_EQ(At(2 + extent.cx - 1, 2 + extent.cy - 1), clSilver);
  EXPECT_TRUE(Untouched(2 + extent.cx, 2));

  B.SetSize(0, 0);
  B.SetSize(40, 30);
  C->Brush()->SetStyle(bsClear);
  C->Font()->SetColor(clWhite);
  C->TextRect(Rect(0, 0, 12, 30), 2, 2, "Wide text");
  for (int y = 0; y < 30; ++y)
    for (int x = 12; x < 40; ++x) ASSERT_TRUE(Untouched(x, y)) << x << "," << y;
  // Shows that text was drawn at all, since a blank result would also pass the clipping check.
  EXPECT_FALSE(Untouched(3, 10));
}

TEST_P(CanvasTest, PixelsReadWhatScanLineWrote) {
  uint8_t* row = static_cast<uint8_t*>(B.ScanLine(7));
  row[5 * B.BytesPerPixel() + 0] = 0x30;  // blue
  row[5 * B.BytesPerPixel() + 2] = 0x10;  // red
  EXPECT_EQ(C->Pixels(5, 7), RGB(0x10, 0, 0x30));
  C->SetPixels(6, 7, clRed);
  // The row pointer taken before SetPixels sees the new value, so both ways of access share the
  // same memory.
  EXPECT_EQ(row[6 * B.BytesPerPixel() + 2], 255);
  // Reading outside the bitmap yields clNone instead of an exception.
  EXPECT_EQ(C->Pixels(-1, 0), clNone);
  EXPECT_EQ(C->Pixels(40, 0), clNone);
}

// A further format added here also needs a look at the fixture's Alpha, which assumes four bytes
// for anything but pf24bit.
INSTANTIATE_TEST_SUITE_P(Formats, CanvasTest, testing::Values(pf32bit, pf24bit));

TEST(Bitmap, ScanLinesRunTopToBottom) {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(3, 4);
  auto* r0 = static_cast<uint8_t*>(b.ScanLine(0));
  auto* r3 = static_cast<uint8_t*>(b.ScanLine(3));
  // Three pixels of four bytes make 12 bytes a row. The positive distance shows that row 0 comes
  // first in memory.
  EXPECT_EQ(r3 - r0, 3 * 12);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect(Rect(0, 0, 3, 1));  // the top row
  EXPECT_EQ(r0[2], 255);
  EXPECT_EQ(r0[3], 255);
  EXPECT_EQ(r3[2], 0);
  // The nearest invalid rows on either side of 0 to 3. FAIL is reached only if ScanLine doesn't
  // throw.
  for (int row : {-1, 4}) {
    try {
      b.ScanLine(row);
      FAIL() << row;
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_EQ(e.Message(), "Scan line index out of range");
    }
  }
}

TEST(Bitmap, SizeFormatAndHandle) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Handle(), nullptr);
  EXPECT_EQ(b.PixelFormat(), pfDevice);
  EXPECT_NO_THROW(b.Canvas()->FillRect(Rect(0, 0, 5, 5)));  // nothing to draw on
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.SetSize(4, 2);
  EXPECT_NE(b.Handle(), nullptr);
  EXPECT_EQ(changes, 1);
  b.Canvas()->Brush()->SetColor(RGB(1, 2, 3));
  b.Canvas()->FillRect(Rect(0, 0, 4, 2));
  EXPECT_EQ(changes, 2);  // drawing on the canvas changes the bitmap

  // Growing keeps what both sizes share.
  b.SetSize(6, 3);
  // The old size was 4 by 2, so (3, 1) is its last pixel and survives, while (4, 1) is new and
  // reads as black.
  EXPECT_EQ(b.Canvas()->Pixels(3, 1), RGB(1, 2, 3));
  EXPECT_EQ(b.Canvas()->Pixels(4, 1), clBlack);
  // 32 to 24 bits and back: colours kept, pixels opaque.
  b.SetPixelFormat(pf24bit);
  EXPECT_EQ(b.BytesPerPixel(), 3);
  EXPECT_EQ(b.Canvas()->Pixels(3, 1), RGB(1, 2, 3));
  b.SetPixelFormat(pf32bit);
  // Pixel (5, 2) came from growing and was not painted. It still ends up opaque, because the
  // 24-bit step keeps no alpha.
  EXPECT_EQ(static_cast<uint8_t*>(b.ScanLine(2))[5 * 4 + 3], 255);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), RGB(1, 2, 3));

  // A refused format or size must leave the bitmap as it was, so format, width and pixels are read
  // again after the exceptions.
  EXPECT_THROW(b.SetPixelFormat(pf8bit), EInvalidGraphicOperation);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_THROW(b.SetSize(1 << 30, 1 << 30), EOutOfResources);
  EXPECT_EQ(b.Width(), 6);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), RGB(1, 2, 3));

  // A negative width isn't an error: it empties the bitmap and the handle goes away.
  b.SetSize(-5, 3);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Handle(), nullptr);
}

TEST(Bitmap, AssignCopiesPixelsAndDrawCopiesThemOntoACanvas) {
  TBitmap a;
  a.SetPixelFormat(pf32bit);
  a.SetSize(3, 3);
  auto* p = static_cast<uint8_t*>(a.ScanLine(1));
  // Bytes 4 to 7 are the pixel at column 1. Its four values differ, so swapped channels or a lost
  // alpha would show.
  p[4] = 10, p[5] = 20, p[6] = 30, p[7] = 40;  // a premultiplied pixel
  TBitmap b;
  b.Assign(&a);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(std::memcmp(b.ScanLine(1), a.ScanLine(1), 12), 0);
  // Equal bytes at different addresses: the copy has its own pixels.
  EXPECT_NE(b.ScanLine(1), a.ScanLine(1));

  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(8, 8);
  target.Canvas()->Draw(4, 2, &a);
  // Drawn at (4, 2), source row 1 lands on row 3, starting 4 pixels of 4 bytes in. All bytes
  // match, so alpha is copied and not blended.
  EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(target.ScanLine(3)) + 4 * 4, a.ScanLine(1), 12), 0);
  target.Canvas()->StretchDraw(Rect(0, 0, 6, 6), &a);  // each pixel twice as wide and high
  // Scaling 3 to 6 doubles each pixel, so source pixel (1, 1) covers columns and rows 2 and 3.
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x)
      EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(target.ScanLine(y)) + x * 4, p + 4, 4), 0);
}

TEST(Bitmap, SaveAndLoadRoundTripThroughAStream) {
  TBitmap a;
  a.SetPixelFormat(pf32bit);
  a.SetSize(5, 4);
  a.Canvas()->Brush()->SetColor(RGB(200, 100, 50));
  a.Canvas()->FillRect(Rect(1, 1, 4, 3));
  TMemoryStream stream;
  a.SaveToStream(&stream);
  // Saving leaves the position at the end, so the stream is rewound before loading.
  stream.SetPosition(0);
  TBitmap b;
  b.LoadFromStream(&stream);
  ASSERT_EQ(b.Width(), 5);
  ASSERT_EQ(b.Height(), 4);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(std::memcmp(a.ScanLine(y), b.ScanLine(y), 20), 0) << y;
  TMemoryStream junk(std::vector<uint8_t>{1, 2, 3, 4, 5});
  EXPECT_THROW(b.LoadFromStream(&junk), EInvalidGraphic);
  // The failed load left the earlier image in place.
  EXPECT_EQ(b.Width(), 5);
}

TEST(Canvas, CopyRectCopiesScalesAndMirrors) {
  TBitmap src, dst;
  src.SetPixelFormat(pf24bit);
  src.SetSize(4, 1);
  const TColor colors[4] = {clRed, clLime, clBlue, clWhite};
  for (int x = 0; x < 4; ++x) src.Canvas()->SetPixels(x, 0, colors[x]);
  dst.SetPixelFormat(pf32bit);
  dst.SetSize(8, 3);
  TCanvas* d = dst.Canvas();
  d->CopyRect(Rect(0, 0, 4, 1), src.Canvas(), Rect(0, 0, 4, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d->Pixels(x, 0), colors[x]);
  EXPECT_EQ(static_cast<uint8_t*>(dst.ScanLine(0))[3], 255);  // 24-bit pixels arrive opaque
  d->CopyRect(Rect(0, 1, 8, 2), src.Canvas(), Rect(0, 0, 4, 1));
  // Four source pixels over eight columns: columns 0 and 1 show colour 0, columns 6 and 7 colour
  // 3.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(d->Pixels(x, 1), colors[x / 2]);
  // Left and right are swapped in the target, which mirrors the copy: column 0 gets the last
  // colour.
  d->CopyRect(Rect(4, 2, 0, 3), src.Canvas(), Rect(0, 0, 4, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d->Pixels(x, 2), colors[3 - x]);
  // Onto itself, overlapping: as if read before written.
  d->CopyRect(Rect(1, 0, 5, 1), d, Rect(0, 0, 4, 1));
  // A plain copy from left to right would read pixels it had just overwritten and spread red over
  // the whole span.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d->Pixels(x + 1, 0), colors[x]);
  // A source reaching outside its bitmap leaves the rest alone.
  d->CopyRect(Rect(0, 2, 8, 3), src.Canvas(), Rect(-4, 0, 4, 1));
  // Source columns -4 to -1 don't exist, so target columns 0 to 3 keep the mirrored row from
  // before. Source column 0 lands on target column 4.
  EXPECT_EQ(d->Pixels(0, 2), colors[3]);
  EXPECT_EQ(d->Pixels(4, 2), colors[0]);
}

TEST(Canvas, ACanvasWithoutHandleRefusesToDraw) {
  TCanvas c;
  EXPECT_EQ(c.ClipRect(), TRect{});
  try {
    c.FillRect(Rect(0, 0, 1, 1));
    FAIL();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Canvas does not allow drawing");
  }
  TBitmap b;
  b.SetSize(7, 5);
  // Borrowing the bitmap's handle is enough to make the canvas drawable, and its clip then follows
  // the bitmap's size.
  c.SetHandle(b.Canvas()->Handle());
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 7, 5));
  int before = 0, after = 0;
  c.OnChanging = [&](TObject*) { ++before; };
  c.OnChange = [&](TObject*) { ++after; };
  c.FillRect(Rect(0, 0, 1, 1));
  // One drawing call raises each event once.
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace vitrel
