/*
 * Checks an image list by giving it small images with known pixels, then reading them back,
 * drawing them or sending them through a form file. The fixture gives each test its own empty
 * list, and its size is set before images go in, because setting it also clears the list. The
 * bitmap helpers store premultiplied colour while the list hands back straight colour, so the
 * first test covers that conversion too. The last test writes the list as text, reads it into a
 * second list and compares both pixels and text.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/ControlsTestSupport.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"

namespace vitrel::testing {
namespace {

// A 32-bit bitmap filled with one straight colour (0xAARRGGBB).
std::unique_ptr<TBitmap> Filled(int32_t w, int32_t h, uint32_t argb) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  b->SetSize(w, h);
  const uint8_t a = argb >> 24;
  // Colour is scaled by alpha before it is stored, in the byte order B, G, R, A. For 0x80FF0000
  // red becomes 255 * 128 / 255 = 128; the opaque colours used here stay as they are.
  const uint8_t px[4] = {static_cast<uint8_t>((argb & 0xFF) * a / 255),
                         static_cast<uint8_t>(((argb >> 8) & 0xFF) * a / 255),
                         static_cast<uint8_t>(((argb >> 16) & 0xFF) * a / 255), a};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      std::memcpy(static_cast<uint8_t*>(b->ScanLine(y)) + x * 4, px, 4);
  return b;
}

// Stores the value unchanged, so the caller must scale the colour by alpha first. On a
// little-endian machine 0x80000080 becomes the bytes 80 00 00 80: blue 128 under alpha 128, which
// reads back as straight 0x800000FF.
void Put(TBitmap& b, int32_t x, int32_t y, uint32_t premultipliedBgra) {
  std::memcpy(static_cast<uint8_t*>(b.ScanLine(y)) + x * 4, &premultipliedBgra, 4);
}

uint32_t StraightAt(const TCustomImageList& list, int32_t index, int32_t x, int32_t y) {
  uint32_t v;
  std::memcpy(&v, &list.Pixels(index)[(static_cast<size_t>(y) * list.Width() + x) * 4], 4);
  return v;  // 0xAARRGGBB as bytes B, G, R, A
}

class ImageListTest : public ControlsTest {
 protected:
  TImageList list{nullptr};
};

TEST_F(ImageListTest, StripsMasksAndMaskColoursBecomeImagesWithAlpha) {
  list.SetSize(4, 4);
  // Add cuts the strip at the list's width. Image 1 covers x 4 to 7, so the strip's (5, 1) is its
  // (1, 1), and the mask's (10, 2) falls in image 2 at 10 - 8 = 2.
  auto strip = Filled(12, 4, 0xFFFF0000);  // three red images
  Put(*strip, 5, 1, 0x80000080);           // image 1: half-transparent blue pixel
  auto mask = Filled(12, 4, 0xFF000000);   // black: kept
  Put(*mask, 10, 2, 0xFFFFFFFF);           // white: image 2's (2, 2) masked out
  EXPECT_EQ(list.Add(strip.get(), mask.get()), 0);
  auto green = Filled(4, 4, 0xFF00FF00);
  Put(*green, 0, 0, 0xFFFF0000);  // one red pixel (B, G, R, A = 0, 0, 255, 255): the mask colour
  EXPECT_EQ(list.AddMasked(green.get(), clRed), 3);
  struct Case {
    const char* Name;
    int32_t Index, X, Y;
    uint32_t Expected;
  };
  const Case cases[] = {
      {"opaque red", 0, 0, 0, 0xFFFF0000},
      {"half-transparent blue, straight again", 1, 1, 1, 0x800000FF},
      {"masked out", 2, 2, 2, 0x00000000},
      {"beside the masked pixel", 2, 1, 2, 0xFFFF0000},
      {"the mask colour is transparent", 3, 0, 0, 0x00000000},
      {"green stays", 3, 1, 0, 0xFF00FF00},
  };
  ASSERT_EQ(list.Count(), 4);
  for (const Case& k : cases) EXPECT_EQ(StraightAt(list, k.Index, k.X, k.Y), k.Expected) << k.Name;
  EXPECT_THROW(list.Pixels(4), EInvalidOperation);
  EXPECT_EQ(list.Add(nullptr, nullptr), -1);
  list.Move(3, 0);
  EXPECT_EQ(StraightAt(list, 0, 1, 0), 0xFF00FF00u);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  list.SetSize(8, 8);
  EXPECT_EQ(list.Count(), 0) << "a new size clears the list";
  EXPECT_THROW(list.SetSize(0, 8), EInvalidOperation);
}

TEST_F(ImageListTest, DrawBlendsByIndexAndGreysDisabledImages) {
  list.SetSize(2, 1);
  std::vector<uint8_t> pixels = {0,   0, 255, 255,   // opaque red (B, G, R, A)
                                 255, 0, 0,   128};  // half-transparent blue
  list.AddPixels(pixels);
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(10, 4);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 10, 4));
  list.Draw(target.Canvas(), 3, 1, 0);
  list.Draw(target.Canvas(), 6, 1, 0, false);
  list.Draw(target.Canvas(), 0, 0, 7);  // out of range: nothing
  struct Case {
    const char* Name;
    int32_t X, Y;
    TColor Expected;
  };
  // TColor keeps red in the low byte. Blue at alpha 128 over white leaves 255 * 127 / 255 = 127
  // (0x7F) in red and green. The disabled red is grey 76, and halfway to 255 is about 166 (0xA6).
  const Case cases[] = {
      {"red", 3, 1, clRed},
      {"blue half over white", 4, 1, TColor(0xFF7F7F)},
      {"nothing drawn left of it", 2, 1, clWhite},
      {"disabled red: its grey (76) at half over white", 6, 1, TColor(0xA6A6A6)},
      {"index out of range drew nothing", 0, 0, clWhite},
  };
  for (const Case& k : cases) {
    const TColor got = target.Canvas()->Pixels(k.X, k.Y);
    EXPECT_NEAR(got & 0xFF, k.Expected & 0xFF, 1) << k.Name;
    EXPECT_NEAR((got >> 8) & 0xFF, (k.Expected >> 8) & 0xFF, 1) << k.Name;
    EXPECT_NEAR((got >> 16) & 0xFF, (k.Expected >> 16) & 0xFF, 1) << k.Name;
  }
}

TEST_F(ImageListTest, FormFilesKeepEveryByteAndRejectForeignData) {
  RegisterStandardControls();
  list.SetName("ImageList1");
  list.SetSize(2, 2);
  std::vector<uint8_t> pixels(16);
  // The cast wraps: the last byte is 15 * 17 + 1 = 256, stored as 0. The fourth pixel therefore
  // has zero alpha, yet its colour bytes 205, 222 and 239 must survive as well.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 17 + 1);
  pixels[3] = 1;  // nearly transparent: a premultiplied copy would lose the colour
  list.AddPixels(pixels);
  TStringStream text;
  WriteComponent(text, &list, sofText);
  const std::string written = text.DataString();
  EXPECT_NE(written.find("Bitmap = {"), std::string::npos) << written;
  EXPECT_NE(written.find("5654494C"), std::string::npos) << "the signature VTIL";

  TStringStream again(written);
  std::unique_ptr<TComponent> read(ReadRootComponent(again));
  auto* copy = dynamic_cast<TImageList*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Width(), 2);
  ASSERT_EQ(copy->Count(), 1);
  EXPECT_EQ(copy->Pixels(0), pixels);
  TStringStream rewritten;
  WriteComponent(rewritten, copy, sofText);
  EXPECT_EQ(rewritten.DataString(), written);

  const char* bad[] = {
      "object L: TImageList\n  Bitmap = {\n    494C010102000400}\nend\n",  // another program's
      "object L: TImageList\n  Bitmap = {\n    5654494C0100020000000200000005000000}\nend\n",
  };
  for (const char* form : bad) {
    TStringStream in(form);
    try {
      delete ReadRootComponent(in);
      ADD_FAILURE() << "read " << form;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("line 2"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find("image list data"), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace vitrel::testing
