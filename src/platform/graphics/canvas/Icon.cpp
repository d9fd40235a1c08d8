/*
 * Keeps an icon handle together with its size and, after loading an ICO, the bytes of that file.
 * Loading decodes the input to pixels, builds a handle from them and gives it to SetHandle, which
 * drops the previous handle and bytes. Saving writes the kept bytes back when there are some, and
 * otherwise wraps the handle's pixels as a PNG in a one-image icon file. Drawing reads the pixels
 * from the handle on each call and blends them.
 */
#include "platform/graphics/canvas/Icon.h"

#include <cstring>

#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/GraphicsExceptions.h"
#include "platform/graphics/canvas/SurfaceOps.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

namespace {

// A PNG must show its whole 8-byte signature. An ICO must have its 6-byte directory header, of
// which the first four bytes are compared, so a cursor file (type 2) or a BMP is refused before
// DecodeImage sees it.
bool LooksLikeIconOrPng(const uint8_t* d, size_t n) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static const uint8_t kIco[4] = {0, 0, 1, 0};
  return (n >= 8 && std::memcmp(d, kPng, 8) == 0) || (n >= 6 && std::memcmp(d, kIco, 4) == 0);
}

}  // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() {
  DestroyIcon(FHandle);
}

void TIcon::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    SetHandle(nullptr);
    return;
  }
  auto* icon = dynamic_cast<TIcon*>(Source);
  if (!icon) {
    TGraphic::Assign(Source);
    return;
  }
  // The file bytes travel with the handle copy, so the copy also saves with all the sizes of its
  // source.
  HICON copy = CopyIcon(icon->FHandle);
  DestroyIcon(FHandle);
  FHandle = copy;
  FWidth = icon->FWidth;
  FHeight = icon->FHeight;
  FFile = icon->FFile;
  Changed();
}

void TIcon::SetWidth(int32_t Value) {
  if (Value != Width()) throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHeight(int32_t Value) {
  if (Value != Height()) throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHandle(HICON Value) {
  // Without this test, setting the current handle again would destroy it and then store it.
  if (Value == FHandle) return;
  DestroyIcon(FHandle);
  FHandle = Value;
  FWidth = FHeight = 0;
  if (FHandle && !GetIconSize(FHandle, FWidth, FHeight)) FHandle = nullptr;
  FFile.clear();
  Changed();
}

HICON TIcon::ReleaseHandle() {
  HICON h = FHandle;
  FHandle = nullptr;
  FWidth = FHeight = 0;
  FFile.clear();
  if (h) Changed();
  return h;
}

void TIcon::LoadFromMemory(const uint8_t* Data, size_t Size) {
  TDecodedImage image;
  if (!Data || !LooksLikeIconOrPng(Data, Size) || DecodeImage(Data, Size, image) != Ok)
    throw EInvalidGraphic("Icon image is not valid");
  HICON icon =
      CreateIconFromPixels(image.Width, image.Height, image.Pixels.data(), image.Width * 4);
  if (!icon) throw EInvalidGraphic("Icon image is not valid");
  SetHandle(icon);
  // Has to come after SetHandle, which clears FFile. An ICO begins with 0 and a PNG with 0x89, so
  // a loaded PNG keeps no bytes and is wrapped when saved.
  if (Data[0] == 0) FFile.assign(Data, Data + Size);
}

void TIcon::SaveToStream(TStream* Stream) const {
  if (!Stream) throw EInvalidGraphic("No stream to write the picture to");
  if (!FFile.empty()) {
    Stream->WriteBuffer(FFile.data(), int64_t(FFile.size()));
    return;
  }
  TIconPixels pixels;
  // An icon without readable pixels writes nothing and raises no error.
  if (!GetIconPixels(FHandle, pixels)) return;
  CLSID png;
  std::vector<uint8_t> image;
  if (FindImageEncoder("image/png", &png) < 0 ||
      EncodeImage(png, pixels.Pixels.data(), pixels.Width, pixels.Height, pixels.Width * 4,
                  image) != Ok)
    throw EInvalidGraphic("Icon image is not valid");
  // One directory entry holding a PNG image; 0 stands for 256 and more.
  auto le16 = [](std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
  };
  auto le32 = [&](std::vector<uint8_t>& v, uint32_t x) {
    le16(v, x & 0xFFFF);
    le16(v, x >> 16);
  };
  std::vector<uint8_t> file;
  le16(file, 0);
  le16(file, 1);
  le16(file, 1);
  file.push_back(pixels.Width >= 256 ? 0 : uint8_t(pixels.Width));
  file.push_back(pixels.Height >= 256 ? 0 : uint8_t(pixels.Height));
  file.push_back(0);
  file.push_back(0);
  le16(file, 1);
  le16(file, 32);
  le32(file, uint32_t(image.size()));
  // Offset of the image data: the 6-byte header plus one 16-byte entry.
  le32(file, 22);
  file.insert(file.end(), image.begin(), image.end());
  Stream->WriteBuffer(file.data(), int64_t(file.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  TGPSurface to;
  TIconPixels pixels;
  if (!ACanvas->GetSurface(to) || !GetIconPixels(FHandle, pixels)) return;
  const TGPSurface from{pixels.Pixels.data(), pixels.Width, pixels.Height, pixels.Width * 4,
                        sfStraightARGB};
  StretchDrawSurface(from, vitrel::Rect(0, 0, pixels.Width, pixels.Height), to, Rect, sdBlend);
}

}  // namespace vitrel
