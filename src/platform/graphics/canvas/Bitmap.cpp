/*
 * Owns a DIB selected into a private memory device context and converts it to and from image
 * files, other bitmaps and form streams. Size and storage changes go through Rebuild, which
 * replaces the DIB but leaves FPixelFormat and the change notice to its callers. Loading and
 * assigning fill a second TBitmap first and then trade device contexts with it, so an error before
 * the trade leaves this picture alone. Form data is remembered byte for byte beside a snapshot of
 * its pixels, and is written again while the two still agree.
 */
#include "platform/graphics/canvas/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/Exceptions.h"
#include "platform/framework/ResourceLimits.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/GraphicsExceptions.h"
#include "platform/graphics/canvas/SurfaceOps.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

namespace {

bool Supported(TPixelFormat f) {
  return f == pfDevice || f == pf24bit || f == pf32bit;
}

}  // namespace

TBitmap::TBitmap() : FDC(CreateCompatibleDC(nullptr)), FCanvas(std::make_unique<TCanvas>()) {
  if (!FDC) throw EOutOfResources("Out of system resources");
  FCanvas->SetHandle(FDC);
  // Drawing on the canvas counts as a change of the bitmap. The captured this outlives the canvas,
  // which the bitmap owns.
  FCanvas->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::~TBitmap() {
  FCanvas->SetHandle(nullptr);
  DeleteDC(FDC);  // selects nothing out: the DIB is freed next
  DeleteObject(FHandle);
}

// Creates first and frees last, so false means nothing has changed. An empty size creates no DIB:
// the old one is freed, FHandle becomes null and both stored sizes become 0.
bool TBitmap::Rebuild(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat) {
  HBITMAP created = nullptr;
  if (AWidth > 0 && AHeight > 0) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = AWidth;
    // A negative height asks GDI for rows from top to bottom, the order ScanLine counts in.
    info.bmiHeader.biHeight = -AHeight;
    info.bmiHeader.biBitCount = AFormat == pf24bit ? 24 : 32;
    void* bits = nullptr;
    created = CreateDIBSection(FDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!created) return false;
    TGPSurface old;
    if (GetDCSurface(FDC, old)) {
      // Rows of a DIB are padded to 4 bytes.
      const int32_t bpp = info.bmiHeader.biBitCount;
      // Five pixels at 24 bits are 120 bits: (120 + 31) / 32 * 4 gives a stride of 16 bytes, 15 of
      // pixels and 1 of padding.
      const TGPSurface fresh{static_cast<uint8_t*>(bits), AWidth, AHeight,
                             ((AWidth * bpp + 31) / 32) * 4,
                             bpp == 24 ? sfBGR24 : sfPremultipliedBGRA};
      // The same rectangle serves both sides, so pixels are converted but not scaled. This has to
      // run while the old DIB is still selected.
      const TRect shared = Rect(0, 0, std::min(old.Width, AWidth), std::min(old.Height, AHeight));
      StretchDrawSurface(old, shared, fresh, shared, sdCopy);
    }
  }
  // GDI does not delete a bitmap that is selected into a device context, so the original object
  // goes back in first.
  if (FHandle) SelectObject(FDC, FStock);
  DeleteObject(FHandle);
  FHandle = created;
  if (created) {
    HGDIOBJ previous = SelectObject(FDC, created);
    if (!FStock) FStock = previous;
  }
  FWidth = created ? AWidth : 0;
  FHeight = created ? AHeight : 0;
  return true;
}

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  if (!WithinBitmapLimits(AWidth, AHeight))
    throw EOutOfResources("Out of system resources: " + BitmapLimitMessage(AWidth, AHeight));
  if (!Rebuild(AWidth, AHeight, FPixelFormat)) throw EOutOfResources("Out of system resources");
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  if (!Supported(Value)) throw EInvalidGraphicOperation("Unsupported pixel format");
  // pfDevice and pf32bit share one layout, so going between them only relabels the bitmap, while
  // pf32bit to pf24bit needs a new DIB.
  const bool sameStorage = (Value == pf24bit) == (FPixelFormat == pf24bit);
  if (!sameStorage && !GetEmpty() && !Rebuild(FWidth, FHeight, Value))
    throw EOutOfResources("Out of system resources");
  FPixelFormat = Value;
  Changed();
}

void* TBitmap::ScanLine(int32_t Row) const {
  TGPSurface s;
  if (Row < 0 || Row >= FHeight || !GetDCSurface(FDC, s))
    throw EInvalidGraphicOperation("Scan line index out of range");
  // Points into the DIB itself: writes raise no change notice, and the pointer dies once a resize,
  // an assignment or a change between 24 and 32 bits replaces the DIB.
  return s.Row(Row);
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    SetSize(0, 0);
    return;
  }
  auto* b = dynamic_cast<TBitmap*>(Source);
  if (!b) {
    TGraphic::Assign(Source);
    return;
  }
  // Built aside first, so a failure leaves this bitmap as it was.
  TBitmap copy;
  copy.FPixelFormat = b->FPixelFormat;
  if (!copy.Rebuild(b->FWidth, b->FHeight, b->FPixelFormat))
    throw EOutOfResources("Out of system resources");
  TGPSurface from, to;
  if (GetDCSurface(b->FDC, from) && GetDCSurface(copy.FDC, to)) {
    const TRect all = Rect(0, 0, b->FWidth, b->FHeight);
    StretchDrawSurface(from, all, to, all, sdCopy);
  }
  // Device context, stock object and DIB belong together and move as one; the old set is freed
  // when copy goes out of scope. The canvases stay with their owners, so pointers from Canvas()
  // remain good, but each must be given its new context.
  std::swap(FDC, copy.FDC);
  std::swap(FStock, copy.FStock);
  std::swap(FHandle, copy.FHandle);
  FWidth = copy.FWidth;
  FHeight = copy.FHeight;
  FPixelFormat = copy.FPixelFormat;
  FCanvas->SetHandle(FDC);
  copy.FCanvas->SetHandle(copy.FDC);
  // A copy of a picture read from a form file is written back as it was.
  if (const std::vector<uint8_t>* kept = b->Kept())
    Keep(*kept);
  else
    FKeptData.clear();
  Changed();
}

void TBitmap::LoadFromMemory(const uint8_t* Data, size_t Size) {
  TDecodedImage image;
  const Status status = DecodeImage(Data, Size, image);
  if (status != Ok) throw EInvalidGraphic("Bitmap image is not valid");
  TBitmap loaded;
  loaded.FPixelFormat = pf32bit;
  if (!loaded.Rebuild(image.Width, image.Height, pf32bit))
    throw EOutOfResources("Out of system resources");
  TGPSurface to;
  if (GetDCSurface(loaded.FDC, to)) {
    const TGPSurface from{image.Pixels.data(), image.Width, image.Height, image.Width * 4,
                          sfStraightARGB};
    const TRect all = Rect(0, 0, image.Width, image.Height);
    StretchDrawSurface(from, all, to, all, sdCopy);
  }
  // The temporary has no kept bytes, so this also clears FKeptData here.
  Assign(&loaded);
}

void TBitmap::SaveToStream(TStream* Stream) const {
  if (!Stream) throw EInvalidGraphic("No stream to write the picture to");
  TGPSurface from;
  if (!GetDCSurface(FDC, from)) return;
  std::vector<uint8_t> straight(size_t(FWidth) * FHeight * 4);
  const TGPSurface to{straight.data(), FWidth, FHeight, FWidth * 4, sfStraightARGB};
  const TRect all = Rect(0, 0, FWidth, FHeight);
  StretchDrawSurface(from, all, to, all, sdCopy);
  CLSID bmp;
  std::vector<uint8_t> file;
  if (FindImageEncoder("image/bmp", &bmp) < 0 ||
      EncodeImage(bmp, straight.data(), FWidth, FHeight, FWidth * 4, file) != Ok)
    throw EInvalidGraphic("Bitmap image is not valid");
  Stream->WriteBuffer(file.data(), int64_t(file.size()));
}

namespace {

// Goes row by row to leave out the padding, which could otherwise make equal pictures compare as
// different.
std::vector<uint8_t> PixelBytes(const TBitmap& Bitmap) {
  std::vector<uint8_t> bytes;
  const size_t row = size_t(Bitmap.Width()) * size_t(Bitmap.BytesPerPixel());
  bytes.reserve(row * size_t(Bitmap.Height()));
  for (int32_t y = 0; y < Bitmap.Height(); ++y) {
    const auto* line = static_cast<const uint8_t*>(Bitmap.ScanLine(y));
    bytes.insert(bytes.end(), line, line + row);
  }
  return bytes;
}

}  // namespace

void TBitmap::Keep(std::vector<uint8_t> Data) {
  FKeptData = std::move(Data);
  FKeptPixels = PixelBytes(*this);
  FKeptWidth = FWidth;
  FKeptHeight = FHeight;
}

const std::vector<uint8_t>* TBitmap::Kept() const {
  // The sizes are checked as well as the bytes, since 2 x 8 and 4 x 4 pictures hold equally many.
  if (FKeptData.empty() || FKeptWidth != FWidth || FKeptHeight != FHeight) return nullptr;
  if (PixelBytes(*this) != FKeptPixels) return nullptr;
  return &FKeptData;
}

void TBitmap::ReadData(TStream* Stream) {
  int32_t size = 0;
  Stream->ReadBuffer(&size, 4);
  // The claimed size is held against what is left in the stream before that much memory is
  // allocated.
  if (size < 0 || size > Stream->Size() - Stream->Position())
    throw EInvalidGraphic("Bitmap image is not valid");
  std::vector<uint8_t> file(static_cast<size_t>(size));
  Stream->ReadBuffer(file.data(), size);
  LoadFromMemory(file.data(), file.size());
  std::vector<uint8_t> data(4);
  std::memcpy(data.data(), &size, 4);
  data.insert(data.end(), file.begin(), file.end());
  // Has to follow LoadFromMemory, which drops the kept bytes. The data includes the 4 size bytes,
  // so WriteData can write it out unaltered.
  Keep(std::move(data));
}

void TBitmap::WriteData(TStream* Stream) const {
  if (const std::vector<uint8_t>* kept = Kept()) {
    Stream->WriteBuffer(kept->data(), int64_t(kept->size()));
    return;
  }
  // The size goes before the file, so the encoding is collected in memory first.
  TMemoryStream file;
  SaveToStream(&file);
  const int32_t size = int32_t(file.Size());
  Stream->WriteBuffer(&size, 4);
  Stream->WriteBuffer(file.Memory(), size);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  TGPSurface from, to;
  if (!GetDCSurface(FDC, from) || !ACanvas->GetSurface(to)) return;
  // The parameter named Rect hides the function, hence the qualified call.
  StretchDrawSurface(from, vitrel::Rect(0, 0, FWidth, FHeight), to, Rect, sdCopy);
}

}  // namespace vitrel
