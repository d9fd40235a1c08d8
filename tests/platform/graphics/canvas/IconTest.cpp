/*
 * Tests icons from loading and saving to handles and drawing. Pictures are generated as BGRA
 * pixels, wrapped as PNG or icon files or turned straight into handles, and read back through
 * PixelsOf for an exact comparison. The form file tests capture the callbacks that a graphic
 * registers and then run them against memory streams, writing from one object and reading into
 * another. A stream that has just been written must be rewound before it is read.
 */
#include "platform/graphics/canvas/Icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/GraphicsExceptions.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {
namespace {

// The picture behind an icon handle (empty for a handle that is not an icon).
std::vector<uint8_t> PixelsOf(HICON icon) {
  // The result of GetIconPixels is not looked at: when it fills nothing in, the vector stays
  // empty, and that is how callers recognise a dead handle.
  TIconPixels pixels;
  GetIconPixels(icon, pixels);
  return pixels.Pixels;
}

// Straight BGRA pixels with a gradient of colour and alpha.
std::vector<uint8_t> Pixels(int w, int h) {
  // Needs at least two pixels, because the alpha step divides by w * h - 1. A 2 by 2 picture gets
  // alphas 0, 85, 170 and 255. The first pixel has alpha 0 but red 255, so an exact comparison
  // also catches code that drops the colour of transparent pixels.
  std::vector<uint8_t> p(size_t(w) * h * 4);
  for (int i = 0; i < w * h; ++i) {
    p[i * 4 + 0] = uint8_t(i * 7);
    p[i * 4 + 1] = uint8_t(i * 3);
    p[i * 4 + 2] = uint8_t(255 - i);
    p[i * 4 + 3] = uint8_t(i * 255 / (w * h - 1));
  }
  return p;
}

std::vector<uint8_t> Png(int w, int h) {
  CLSID png;
  // FindImageEncoder returns an index and PNG may sit at 0, so success is tested as not negative.
  EXPECT_GE(FindImageEncoder("image/png", &png), 0);
  std::vector<uint8_t> file;
  const std::vector<uint8_t> p = Pixels(w, h);
  EXPECT_EQ(EncodeImage(png, p.data(), w, h, w * 4, file), Ok);
  return file;
}

// An icon file with one PNG entry per size.
std::vector<uint8_t> Ico(std::initializer_list<int> sizes) {
  std::vector<std::vector<uint8_t>> images;
  for (int s : sizes) images.push_back(Png(s, s));
  std::vector<uint8_t> f = {0, 0, 1, 0, uint8_t(images.size()), 0};
  // Image data starts after the 6 byte header and one 16 byte entry per image, so three images
  // begin at 6 + 48 = 54. The offset then grows by each image's length, which is why the images
  // must be appended in the order of their entries. Sizes have to stay below 256 to fit the single
  // width and height bytes.
  uint32_t offset = uint32_t(6 + 16 * images.size());
  size_t i = 0;
  for (int s : sizes) {
    const uint32_t n = uint32_t(images[i++].size());
    const uint8_t entry[16] = {uint8_t(s),
                               uint8_t(s),
                               0,
                               0,
                               1,
                               0,
                               32,
                               0,
                               uint8_t(n),
                               uint8_t(n >> 8),
                               uint8_t(n >> 16),
                               uint8_t(n >> 24),
                               uint8_t(offset),
                               uint8_t(offset >> 8),
                               uint8_t(offset >> 16),
                               uint8_t(offset >> 24)};
    f.insert(f.end(), entry, entry + 16);
    offset += n;
  }
  for (const auto& img : images) f.insert(f.end(), img.begin(), img.end());
  return f;
}

TEST(Icon, LoadsPngAndTheLargestImageOfAnIconFile) {
  // The 32 pixel image sits in the middle of its file, so picking simply the first or the last
  // entry would fail.
  struct {
    std::vector<uint8_t> File;
    int Size;
  } cases[] = {{Png(5, 5), 5}, {Ico({16, 32, 24}), 32}};
  for (const auto& c : cases) {
    TIcon icon;
    TMemoryStream stream(c.File);
    icon.LoadFromStream(&stream);
    ASSERT_FALSE(icon.Empty());
    EXPECT_EQ(icon.Width(), c.Size);
    EXPECT_EQ(icon.Height(), c.Size);
    ASSERT_NE(icon.Handle(), nullptr);
    EXPECT_EQ(PixelsOf(icon.Handle()), Pixels(c.Size, c.Size));
  }
}

TEST(Icon, ForeignOrDamagedFilesAreRefusedAndTheIconIsKept) {
  TIcon icon;
  TMemoryStream good(Png(4, 4));
  icon.LoadFromStream(&good);
  std::vector<uint8_t> truncated = Png(4, 4);
  // Thirty bytes end inside the first PNG chunk, which needs 33 with the signature, so the
  // signature is good but the header is incomplete.
  truncated.resize(30);
  CLSID bmp;
  ASSERT_GE(FindImageEncoder("image/bmp", &bmp), 0);
  std::vector<uint8_t> bmpFile;
  const std::vector<uint8_t> p = Pixels(2, 2);
  ASSERT_EQ(EncodeImage(bmp, p.data(), 2, 2, 8, bmpFile), Ok);
  // The bad inputs are an empty file, an icon header that announces nine images but has no
  // entries, the cut PNG, and a valid bitmap that is not an icon format.
  for (const std::vector<uint8_t>& bad :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{0, 0, 1, 0, 9, 0}, truncated, bmpFile}) {
    TMemoryStream s(bad);
    try {
      icon.LoadFromStream(&s);
      FAIL() << "accepted " << bad.size() << " bytes";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Icon image is not valid");
    }
    // A failed load must leave the earlier 4 pixel icon in place, so decoding has to succeed
    // before the old picture is replaced.
    EXPECT_EQ(icon.Width(), 4);
  }
}

TEST(Icon, SavedIconsReadBackAndIconFilesAreKeptWhole) {
  // Made from pixels: saved as an icon file holding a PNG.
  TIcon made;
  const std::vector<uint8_t> p = Pixels(3, 2);
  made.SetHandle(CreateIconFromPixels(3, 2, p.data(), 12));
  TMemoryStream saved;
  made.SaveToStream(&saved);
  ASSERT_GE(saved.Size(), 6);
  // Compares a fixed six bytes, since the header contains zeros that would end a string
  // comparison: type 1, one image.
  EXPECT_EQ(std::memcmp(saved.Memory(), "\0\0\1\0\1\0", 6), 0);
  // Saving leaves the stream at its end, so without this the load would find nothing.
  saved.SetPosition(0);
  TIcon read;
  read.LoadFromStream(&saved);
  EXPECT_EQ(PixelsOf(read.Handle()), p);

  // Loaded from an icon file with several sizes: saved byte for byte.
  const std::vector<uint8_t> file = Ico({16, 48});
  TMemoryStream in(file);
  TIcon icon;
  icon.LoadFromStream(&in);
  TIcon copy;
  // The copy is what gets saved, so Assign has to carry the original file along with the picture.
  // Encoding again from the displayed 48 pixel image would lose the 16 pixel one.
  copy.Assign(&icon);
  TMemoryStream out;
  copy.SaveToStream(&out);
  EXPECT_EQ(out.Bytes(), file);
}

// Records the binary property a picture defines, as a form writer would.
class TRecordingFiler : public TFiler {
 public:
  void DefineProperty(const std::string&, const TReaderProc&, const TWriterProc&, bool) override {
    ++Plain;
  }
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override {
    // The parameters hide the members of the same name, hence this->. The callbacks are kept so
    // that a test can run them after DefineProperties has returned.
    this->Name = Name;
    Read = ReadData;
    Write = WriteData;
    this->HasData = HasData;
  }
  std::string Name;
  TStreamProc Read, Write;
  bool HasData = false;
  int Plain = 0;
};

// Republishes DefineProperties as public, so a test can call it directly on the graphic.
template <class G>
struct TExposed : G {
  using G::DefineProperties;
};

TEST(Graphic, FormFilesKeepThePictureAsItsDataProperty) {
  TExposed<TIcon> icon;
  TRecordingFiler empty;
  icon.DefineProperties(&empty);
  EXPECT_EQ(empty.Name, "Data");
  EXPECT_FALSE(empty.HasData);  // an empty icon stores nothing

  TMemoryStream file(Png(6, 3));
  icon.LoadFromStream(&file);
  TRecordingFiler filer;
  icon.DefineProperties(&filer);
  ASSERT_TRUE(filer.HasData);
  TMemoryStream data;
  filer.Write(data);
  data.SetPosition(0);
  TExposed<TIcon> read;
  // The receiving icon is still empty, but it registers a reader all the same, and that reader is
  // what loads the data.
  TRecordingFiler reader;
  read.DefineProperties(&reader);
  reader.Read(data);
  EXPECT_EQ(PixelsOf(read.Handle()), PixelsOf(icon.Handle()));

  // A bitmap's data is the file's size, then a bitmap file.
  TExposed<TBitmap> bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(2, 2);
  bitmap.Canvas()->Brush()->SetColor(clTeal);
  // Fills only the top row, so the two rows differ and a picture read back upside down would be
  // noticed.
  bitmap.Canvas()->FillRect(Rect(0, 0, 2, 1));
  TRecordingFiler bitmapFiler;
  bitmap.DefineProperties(&bitmapFiler);
  TMemoryStream bits;
  bitmapFiler.Write(bits);
  int32_t size = 0;
  std::memcpy(&size, bits.Memory(), 4);
  // The length prefix counts the bitmap file alone and not its own four bytes.
  EXPECT_EQ(size, bits.Size() - 4);
  EXPECT_EQ(bits.Memory()[4], 'B');
  EXPECT_EQ(bits.Memory()[5], 'M');
  bits.SetPosition(0);
  TExposed<TBitmap> back;
  TRecordingFiler backFiler;
  back.DefineProperties(&backFiler);
  backFiler.Read(bits);
  ASSERT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Canvas()->Pixels(1, 0), clTeal);
  EXPECT_EQ(std::memcmp(back.ScanLine(1), bitmap.ScanLine(1), 8), 0);
}

TEST(Icon, HandleOwnershipAssignAndSize) {
  TIcon icon;
  EXPECT_TRUE(icon.Empty());
  EXPECT_EQ(icon.Handle(), nullptr);
  int changes = 0;
  icon.OnChange = [&](TObject*) { ++changes; };
  const std::vector<uint8_t> p = Pixels(2, 2);
  HICON h = CreateIconFromPixels(2, 2, p.data(), 8);
  // The icon takes over the handle itself and reports one change.
  icon.SetHandle(h);
  EXPECT_EQ(icon.Handle(), h);
  EXPECT_EQ(changes, 1);
  // An icon cannot be resized, but setting the width it already has is accepted.
  EXPECT_THROW(icon.SetWidth(3), EInvalidGraphicOperation);
  EXPECT_NO_THROW(icon.SetWidth(2));

  TIcon other;
  other.Assign(&icon);
  EXPECT_NE(other.Handle(), icon.Handle());  // a copy, not a shared handle
  EXPECT_EQ(PixelsOf(other.Handle()), p);
  other.Assign(nullptr);
  EXPECT_TRUE(other.Empty());

  // Releasing hands the handle to the caller, who must then destroy it, and leaves the icon empty.
  HICON released = icon.ReleaseHandle();
  EXPECT_EQ(released, h);
  EXPECT_TRUE(icon.Empty());
  EXPECT_EQ(DestroyIcon(released), 1);
  // A handle that is gone is refused wherever it turns up again.
  EXPECT_EQ(DestroyIcon(released), 0);
  EXPECT_TRUE(PixelsOf(released).empty());
  icon.SetHandle(released);
  EXPECT_TRUE(icon.Empty());

  EXPECT_EQ(CreateIconFromPixels(0, 2, p.data(), 8), nullptr);
  EXPECT_EQ(CreateIconFromPixels(2, 2, nullptr, 8), nullptr);
  // A row of two pixels takes 8 bytes, so a stride of 4 is refused.
  EXPECT_EQ(CreateIconFromPixels(2, 2, p.data(), 4), nullptr);
}

TEST(Icon, DrawBlendsOverTheCanvas) {
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(4, 1);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 4, 1));
  // Transparent, half-transparent red, opaque blue.
  const uint8_t px[12] = {0, 0, 0, 0, 0, 0, 255, 128, 255, 0, 0, 255};
  TIcon icon;
  icon.SetHandle(CreateIconFromPixels(3, 1, px, 12));
  target.Canvas()->Draw(1, 0, &icon);
  const uint8_t* row = static_cast<const uint8_t*>(target.ScanLine(0));
  // The icon is drawn from x = 1, so the first pixel stays white, as does the one under the
  // transparent pixel. Red at alpha 128 over white leaves 255 * 127 / 255 = 127 in blue and green.
  // The tolerance of 1 allows for different rounding in the blend.
  const uint8_t expected[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                127, 127, 255, 255, 255, 0,   0,   255};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(row[i], expected[i], 1) << i;
}

}  // namespace
}  // namespace vitrel
