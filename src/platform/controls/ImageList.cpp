/*
 * Keeps equally sized images as straight-alpha byte buffers and converts them at the edges.
 * Bitmaps come in through ReadPixel and Cut, which undo premultiplication, and go out through
 * GetBitmap, which premultiplies again for blending. Each buffer holds exactly FWidth * FHeight *
 * 4 bytes; the pixel loops index on that strength, so size and images have to change together.
 * Changes to the images end in Change, which raises OnChange.
 */
#include "platform/controls/ImageList.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/Control.h"
#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/SurfaceOps.h"

namespace vitrel {

namespace {

constexpr char kMagic[4] = {'V', 'T', 'I', 'L'};
constexpr uint16_t kVersion = 1;
// Far beyond any real list; keeps a damaged header from asking for gigabytes.
constexpr int64_t kMaxImageBytes = int64_t{1} << 28;

// Rounds to nearest and gives 0 for zero alpha, where no colour can be recovered. With c = 64 and
// a = 128 the result is (16320 + 64) / 128 = 128, which Premultiply turns back into 64. The cap at
// 255 catches a colour larger than its alpha.
uint8_t Unpremultiply(uint8_t c, uint8_t a) {
  return a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

uint8_t Premultiply(uint8_t c, uint8_t a) {
  return static_cast<uint8_t>((c * a + 127) / 255);
}

// The straight pixel (B, G, R, A) of a framework bitmap; transparent outside it.
void ReadPixel(TBitmap* b, int32_t x, int32_t y, uint8_t out[4]) {
  // Cleared first, so positions beyond the bitmap read as transparent; Cut relies on this to pad
  // images that are too small.
  out[0] = out[1] = out[2] = out[3] = 0;
  if (!b || x < 0 || y < 0 || x >= b->Width() || y >= b->Height()) return;
  const auto* row = static_cast<const uint8_t*>(b->ScanLine(y));
  if (b->BytesPerPixel() == 3) {
    std::memcpy(out, row + x * 3, 3);
    out[3] = 255;
    return;
  }
  const uint8_t* p = row + x * 4;
  out[3] = p[3];
  for (int i = 0; i < 3; ++i) out[i] = Unpremultiply(p[i], p[3]);
}

}  // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth < 1 || AHeight < 1) throw EInvalidOperation("Invalid image size");
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  // The old buffers have the length of the former size and can't be kept.
  FImages.clear();
  Change();
}

void TCustomImageList::CheckIndex(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EInvalidOperation(Format("Invalid image index %d", Index));
}

// Copies one cell of a strip: with a width of 16, Column 2 reads x from 32 to 47. Image and Mask
// are read at the same position, and parts outside Image come out transparent.
std::vector<uint8_t> TCustomImageList::Cut(TBitmap* Image, TBitmap* Mask, int32_t Column) const {
  std::vector<uint8_t> pixels(static_cast<size_t>(FWidth) * FHeight * 4);
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * FWidth + x) * 4];
      ReadPixel(Image, Column * FWidth + x, y, p);
      if (Mask) {
        uint8_t m[4];
        ReadPixel(Mask, Column * FWidth + x, y, m);
        // Any non-zero colour channel masks the pixel, not just pure white. Positions outside the
        // mask read as 0 and so leave the image as it is.
        if (m[0] | m[1] | m[2]) std::memset(p, 0, 4);  // white: masked out
      }
    }
  return pixels;
}

int32_t TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image || Image->Empty()) return -1;
  const int32_t first = Count();
  // A remainder narrower than one image is dropped: a 40-pixel strip at width 16 gives two images.
  // A 10-pixel strip still gives one, padded on the right.
  const int32_t columns = std::max(1, Image->Width() / FWidth);
  for (int32_t c = 0; c < columns; ++c) FImages.push_back(Cut(Image, Mask, c));
  Change();
  return first;
}

int32_t TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  const TPixelColor key = PixelColorOf(MaskColor);
  const int32_t first = Count();
  const int32_t columns = std::max(1, Image->Width() / FWidth);
  for (int32_t c = 0; c < columns; ++c) {
    std::vector<uint8_t> pixels = Cut(Image, nullptr, c);
    // The key is compared with the straight colour that Cut returns, whatever the pixel's alpha. A
    // match loses its colour as well as its alpha.
    for (size_t i = 0; i < pixels.size(); i += 4)
      if (pixels[i] == key.B && pixels[i + 1] == key.G && pixels[i + 2] == key.R)
        std::memset(&pixels[i], 0, 4);
    FImages.push_back(std::move(pixels));
  }
  Change();
  return first;
}

int32_t TCustomImageList::AddPixels(const std::vector<uint8_t>& Pixels) {
  // A buffer of another length would break the indexing in GetBitmap and the fixed record size in
  // WriteData.
  if (Pixels.size() != static_cast<size_t>(FWidth) * FHeight * 4)
    throw EInvalidOperation("Invalid image size");
  FImages.push_back(Pixels);
  Change();
  return Count() - 1;
}

void TCustomImageList::Replace(int32_t Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  // Only the first cell of a strip is taken.
  FImages[static_cast<size_t>(Index)] = Cut(Image, Mask, 0);
  Change();
}

void TCustomImageList::Delete(int32_t Index) {
  CheckIndex(Index);
  FImages.erase(FImages.begin() + Index);
  Change();
}

// NewIndex is the position the image has afterwards. Moving 0 to 2 in A B C D first leaves B C D,
// then inserting at 2 gives B C A D.
void TCustomImageList::Move(int32_t CurIndex, int32_t NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  auto image = std::move(FImages[static_cast<size_t>(CurIndex)]);
  FImages.erase(FImages.begin() + CurIndex);
  FImages.insert(FImages.begin() + NewIndex, std::move(image));
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

const std::vector<uint8_t>& TCustomImageList::Pixels(int32_t Index) const {
  CheckIndex(Index);
  return FImages[static_cast<size_t>(Index)];
}

bool TCustomImageList::GetBitmap(int32_t Index, TBitmap* Image) const {
  if (!Image || Index < 0 || Index >= Count()) return false;
  // The format is set before the rows are written, since the loop below steps four bytes per
  // pixel.
  Image->SetPixelFormat(pf32bit);
  Image->SetSize(FWidth, FHeight);
  const std::vector<uint8_t>& pixels = FImages[static_cast<size_t>(Index)];
  for (int32_t y = 0; y < FHeight; ++y) {
    auto* row = static_cast<uint8_t*>(Image->ScanLine(y));
    for (int32_t x = 0; x < FWidth; ++x) {
      const uint8_t* s = &pixels[(static_cast<size_t>(y) * FWidth + x) * 4];
      uint8_t* d = row + x * 4;
      for (int i = 0; i < 3; ++i) d[i] = Premultiply(s[i], s[3]);
      d[3] = s[3];
    }
  }
  return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index,
                            bool Enabled) const {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  // Works on a temporary bitmap, so greying never touches the stored pixels.
  TBitmap image;
  GetBitmap(Index, &image);
  if (!Enabled) {
    // Grey by luminance, at half opacity (premultiplied stays consistent).
    for (int32_t y = 0; y < FHeight; ++y) {
      auto* row = static_cast<uint8_t*>(image.ScanLine(y));
      for (int32_t x = 0; x < FWidth; ++x) {
        uint8_t* p = row + x * 4;
        // The weights for B, G and R add up to 256, so the shift by 8 keeps the range: opaque
        // white stays 255, then is halved to 127 along with its alpha.
        const auto grey = static_cast<uint8_t>((p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8);
        p[0] = p[1] = p[2] = static_cast<uint8_t>(grey / 2);
        p[3] = static_cast<uint8_t>(p[3] / 2);
      }
    }
  }
  TGPSurface from, to;
  if (!image.Canvas()->GetSurface(from) || !Canvas->GetSurface(to)) return;
  StretchDrawSurface(from, Rect(0, 0, FWidth, FHeight), to, Bounds(X, Y, FWidth, FHeight), sdBlend);
}

void TCustomImageList::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TCustomImageList*>(Source);
  if (!other) {
    TComponent::Assign(Source);
    return;
  }
  // The size is copied directly rather than through SetSize, so OnChange is raised once, with size
  // and images already matching.
  FWidth = other->FWidth;
  FHeight = other->FHeight;
  FImages = other->FImages;
  Change();
}

void TCustomImageList::Change() {
  OnChange(this);
}

void TCustomImageList::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
      !FImages.empty());
}

// Everything is read into locals and checked before the members are touched, so an exception at
// any point leaves the list as it was. The header fields come in the order WriteData puts them
// out.
void TCustomImageList::ReadData(TStream& Stream) {
  char magic[4] = {};
  uint16_t version = 0;
  int32_t width = 0, height = 0, count = 0;
  // Read is used here so that a stream too short for the mark gets the same error as a wrong mark.
  if (Stream.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
    throw EReadError("Unknown image list data");
  Stream.ReadBuffer(&version, 2);
  if (version != kVersion) throw EReadError(Format("Unknown image list version %d", version));
  Stream.ReadBuffer(&width, 4);
  Stream.ReadBuffer(&height, 4);
  Stream.ReadBuffer(&count, 4);
  // Bounded one factor at a time: the whole product can overflow.
  if (width < 1 || height < 1 || count < 0 || int64_t{width} * height > kMaxImageBytes / 4)
    throw EReadError("Invalid image list data");
  const int64_t imageBytes = int64_t{width} * height * 4;
  // The division proves that the product fits the limit before it is computed, and the count test
  // keeps it from dividing by zero. At 16x16 an image takes 1024 bytes, so up to 262144 images
  // pass. The product is then held against the bytes left in the stream, before any memory is
  // reserved for images.
  if ((count > 0 && imageBytes > kMaxImageBytes / count) ||
      imageBytes * count > Stream.Size() - Stream.Position())
    throw EReadError("Invalid image list data");
  std::vector<std::vector<uint8_t>> images(static_cast<size_t>(count));
  for (auto& image : images) {
    image.resize(static_cast<size_t>(width) * height * 4);
    Stream.ReadBuffer(image.data(), static_cast<int64_t>(image.size()));
  }
  // Whole or not at all.
  FWidth = width;
  FHeight = height;
  FImages = std::move(images);
  Change();
}

void TCustomImageList::WriteData(TStream& Stream) const {
  const int32_t count = Count();
  Stream.WriteBuffer(kMagic, 4);
  Stream.WriteBuffer(&kVersion, 2);
  Stream.WriteBuffer(&FWidth, 4);
  Stream.WriteBuffer(&FHeight, 4);
  Stream.WriteBuffer(&count, 4);
  // No length is written per image; ReadData derives it from width and height.
  for (const auto& image : FImages)
    Stream.WriteBuffer(image.data(), static_cast<int64_t>(image.size()));
}

// The defaults repeat the field initialisers in the header and must change with them. Setting
// Height or Width to a new value goes through SetSize and drops the images, whereas ReadData
// replaces size and images in one go.
void TImageList::Publish(TPublisher<TImageList>& p) {
  p.Int("AllocBy", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy, 4)
      .Int("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, clNone)
      .Type("TColor")
      .Idents(ColorToIdent, IdentToColor)
      .Int("BlendColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor, clNone)
      .Type("TColor")
      .Idents(ColorToIdent, IdentToColor)
      .Int("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16)
      .Bool("Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked, true)
      .Bool("ShareImages", &TCustomImageList::ShareImages, &TCustomImageList::SetShareImages, false)
      .Int("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16)
      .Event("OnChange", &TCustomImageList::OnChange);
}

}  // namespace vitrel
