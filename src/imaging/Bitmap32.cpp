#include "imaging/Bitmap32.h"

#include <algorithm>
#include <cstring>

#include "imaging/CopyStretch.h"
#include "imaging/FixedStreamAdapter.h"
#include "imaging/PixelLock.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

namespace {

// Releases the adapter's creator reference when the stored form is done.
struct TAdapterRef {
  TFixedStreamAdapter* Adapter;
  ~TAdapterRef() { Adapter->Release(); }
};

constexpr uint64_t AlphaBytes = 0xFF000000FF000000ull;
constexpr int32_t Block = 16;  // pixels tested at once while nothing is visible

// True when a pixel of the Block pixels at p has an alpha that is not 0.
inline bool AnyVisible(const uint8_t* p) {
  uint64_t acc = 0;
  for (int k = 0; k < Block / 2; ++k) {
    uint64_t w;
    std::memcpy(&w, p + 8 * k, 8);
    acc |= w;
  }
  return (acc & AlphaBytes) != 0;
}

// Index of the first pixel in [From, To) whose alpha is not 0, or To.
int32_t FirstVisible(const uint8_t* Row, int32_t From, int32_t To) {
  int32_t x = From;
  while (x + Block <= To && !AnyVisible(Row + 4 * intptr_t(x))) x += Block;
  for (; x < To; ++x)
    if (Row[4 * intptr_t(x) + 3] != 0) return x;
  return To;
}

// Index of the last pixel in [From, To) whose alpha is not 0, or From - 1.
int32_t LastVisible(const uint8_t* Row, int32_t From, int32_t To) {
  int32_t x = To;
  while (x - Block >= From && !AnyVisible(Row + 4 * intptr_t(x - Block))) x -= Block;
  for (--x; x >= From; --x)
    if (Row[4 * intptr_t(x) + 3] != 0) return x;
  return From - 1;
}

}  // namespace

TBitmap32::TBitmap32() : FBitmap(std::make_unique<TGPBitmap>()) {}

TBitmap32::~TBitmap32() = default;

void TBitmap32::Changed() {
  FOnChanged();
}

void TBitmap32::SetSize(int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  FBitmap.reset();
  FBitmap = (AWidth > 0 && AHeight > 0)
                ? std::make_unique<TGPBitmap>(AWidth, AHeight, PixelFormat32bppARGB)
                : std::make_unique<TGPBitmap>();
  Changed();
}

bool TBitmap32::GetAlpha(int32_t AX, int32_t AY) const {
  if (AX < 0 || AY < 0 || AX >= FWidth || AY >= FHeight) return false;
  const TPixelLock lock(*FBitmap, ImageLockModeRead);
  return lock.Locked() && lock.Pixel(AX, AY)[3] == 0;
}

void TBitmap32::SetAlpha(int32_t AX, int32_t AY, bool Value) {
  if (AX < 0 || AY < 0 || AX >= FWidth || AY >= FHeight) return;
  const TPixelLock lock(*FBitmap, ImageLockModeWrite);
  if (lock.Locked()) lock.Pixel(AX, AY)[3] = Value ? 0 : 255;
}

TRect TBitmap32::GetFillingRect() const {
  TRect r{FWidth, FHeight, 0, 0};
  if (GetEmpty()) return r;
  {
    const TPixelLock lock(*FBitmap, ImageLockModeRead);
    if (lock.Locked()) {
      const int32_t w = FWidth;
      for (int32_t y = 0; y < FHeight; ++y) {
        const uint8_t* row = lock.Row(y);
        const int32_t first = FirstVisible(row, 0, w);
        if (first == w) continue;
        if (y < r.Top) r.Top = y;
        if (y > r.Bottom) r.Bottom = y;
        if (first < r.Left) r.Left = first;
        // Only columns right of the current right edge can move it.
        const int32_t last = LastVisible(row, std::max(first, r.Right + 1), w);
        if (last > r.Right) r.Right = last;
      }
    }
  }
  r.Right += 1;
  r.Bottom += 1;
  return r;
}

void TBitmap32::Assign(TPersistent* Source) {
  if (!Source) {
    TPersistent::Assign(Source);
    return;
  }
  auto* source = dynamic_cast<TBitmap32*>(Source);
  if (source && source != this) Clone32(source, this);
}

void TBitmap32::SetBitmap(TGPBitmap* Value) {
  if (!Value) return;
  Clone32(Value, this);
  Changed();
}

void TBitmap32::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream& Stream) { ReadData(Stream); },
      [this](TStream& Stream) { WriteData(Stream); }, true);
}

void TBitmap32::WriteData(TStream& Stream) {
  const TAdapterRef adapter{new TFixedStreamAdapter(&Stream, soReference)};
  CLSID png;
  if (FindImageEncoder("image/png", &png) < 0) return;
  // An empty bitmap has no pixels to save: the property stays zero bytes.
  FBitmap->Save(adapter.Adapter, &png);
}

void TBitmap32::ReadData(TStream& Stream) {
  const TAdapterRef adapter{new TFixedStreamAdapter(&Stream, soReference)};
  // Content that cannot be decoded gives an image without pixels (0 x 0).
  const std::unique_ptr<TGPBitmap> image(TGPBitmap::FromStream(adapter.Adapter, false));
  SetBitmap(image.get());
}

}  // namespace vitrel
