/*
 * Pins down the rules for memory device contexts and the DIB sections selected into them. The
 * parameterised test creates a bitmap, selects it, reads it back through GetDCSurface and checks
 * size, stride, format and zeroed memory, or checks that creation fails cleanly. The other tests
 * cover ownership: a bitmap has to leave its context, by reselecting the earlier object or by
 * deleting the context, before it can be deleted.
 */
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

namespace vitrel {
namespace {

// A negative height asks for a top-down bitmap, and a positive one for bottom-up.
BITMAPINFO Info(int32_t width, int32_t height, uint16_t bits) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = bits;
  return info;
}

// Stride and Format are compared only when Created is true, so the failing cases hold placeholders
// there.
struct DibCase {
  int32_t Width, Height;
  uint16_t Bits;
  bool Created;
  int32_t Stride;
  TSurfaceFormat Format;
};

class DibSection : public testing::TestWithParam<DibCase> {};

TEST_P(DibSection, SizesStridesAndFormats) {
  const DibCase& c = GetParam();
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  const BITMAPINFO info = Info(c.Width, c.Height, c.Bits);
  // Starts as a non-null dummy, so a null after a failed call proves that the call cleared it.
  void* bits = reinterpret_cast<void*>(1);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  EXPECT_EQ(bitmap != nullptr, c.Created);
  if (!bitmap) {
    EXPECT_EQ(bits, nullptr);
  } else {
    ASSERT_NE(bits, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_NE(old, nullptr);
    TGPSurface surface;
    ASSERT_TRUE(GetDCSurface(dc, surface));
    EXPECT_EQ(surface.Bits, bits);
    EXPECT_EQ(surface.Width, c.Width);
    // The surface reports the height without its sign, so -2 and 2 both give 2.
    EXPECT_EQ(surface.Height, c.Height < 0 ? -c.Height : c.Height);
    EXPECT_EQ(surface.Stride, c.Stride);
    EXPECT_EQ(surface.Format, c.Format);
    // Every byte starts at 0, the padding included.
    for (int32_t y = 0; y < surface.Height; ++y)
      for (int32_t x = 0; x < surface.Stride; ++x) ASSERT_EQ(surface.Row(y)[x], 0);
    // Putting the old object back hands the bitmap back and frees it for DeleteObject.
    EXPECT_EQ(SelectObject(dc, old), bitmap);
    EXPECT_EQ(DeleteObject(bitmap), 1);
  }
  EXPECT_EQ(DeleteDC(dc), 1);
}

// Rows are padded to a multiple of 4 bytes. The refused cases are a zero or negative width, a zero
// height, an unsupported depth of 16 bits, and a size whose row alone, 4 * 0x7FFFFFFF bytes, no
// longer fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Gdi, DibSection,
    testing::Values(DibCase{3, -2, 32, true, 12, sfPremultipliedBGRA},
                    DibCase{3, 2, 32, true, 12, sfPremultipliedBGRA},
                    DibCase{3, -2, 24, true, 12, sfBGR24},  // 9 bytes padded to 12
                    DibCase{5, -1, 24, true, 16, sfBGR24},  // 15 bytes padded to 16
                    DibCase{0, -2, 32, false, 0, sfPremultipliedBGRA},
                    DibCase{-4, -2, 32, false, 0, sfPremultipliedBGRA},
                    DibCase{4, 0, 32, false, 0, sfPremultipliedBGRA},
                    DibCase{4, -4, 16, false, 0, sfPremultipliedBGRA},
                    DibCase{0x7FFFFFFF, -0x7FFFFFFF, 32, false, 0, sfPremultipliedBGRA}));

TEST(Gdi, SelectionRules) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  const BITMAPINFO info = Info(2, -2, 32);
  HBITMAP bitmap = CreateDIBSection(a, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);

  TGPSurface surface;
  EXPECT_FALSE(GetDCSurface(a, surface)) << "nothing selected yet";
  EXPECT_FALSE(GetDCSurface(nullptr, surface));

  HGDIOBJ stock = SelectObject(a, bitmap);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr) << "a bitmap lives in one device context at a time";
  EXPECT_EQ(DeleteObject(bitmap), 0) << "a selected bitmap cannot be deleted";
  EXPECT_EQ(DeleteObject(stock), 0) << "the stock object belongs to its device context";

  // Reselecting the stock object must come first: it ends the bitmap's selection, so the same
  // DeleteObject call that returned 0 above now returns 1.
  EXPECT_EQ(SelectObject(a, stock), bitmap);
  EXPECT_FALSE(GetDCSurface(a, surface));
  EXPECT_EQ(DeleteObject(bitmap), 1);
  EXPECT_EQ(DeleteObject(nullptr), 0);
  EXPECT_EQ(DeleteDC(a), 1);
  EXPECT_EQ(DeleteDC(b), 1);
  EXPECT_EQ(DeleteDC(nullptr), 0);
}

// The bitmap is not put back before DeleteDC, which must end the selection without destroying the
// bitmap, since the DeleteObject after it has to succeed.
TEST(Gdi, DeletingTheContextReleasesItsSelection) {
  HDC dc = CreateCompatibleDC(nullptr);
  const BITMAPINFO info = Info(1, -1, 32);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  ASSERT_NE(SelectObject(dc, bitmap), nullptr);
  EXPECT_EQ(DeleteDC(dc), 1);
  EXPECT_EQ(DeleteObject(bitmap), 1) << "the bitmap is free once its context is gone";
}

}  // namespace
}  // namespace vitrel
