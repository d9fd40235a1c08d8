// The framework's bitmap: a device-independent bitmap (24 or 32 bits per
// pixel, rows top to bottom) selected into its own memory device context,
// drawn on through its canvas or written row by row through ScanLine. 32-bit
// pixels are premultiplied B, G, R, A, as the layered-window push reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Graphic.h"

namespace vitrel {

enum TPixelFormat : uint8_t {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom,
};

class TBitmap : public TGraphic {
  VITREL_CLASS(TBitmap, TGraphic)

  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  void Assign(TPersistent* Source) override;

  bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  void SetWidth(int32_t Value) override { SetSize(Value, FHeight); }
  void SetHeight(int32_t Value) override { SetSize(FWidth, Value); }
  // Keeps the pixels both sizes share (top-left); new pixels are 0. Negative
  // sizes count as 0. Raises EOutOfResources when the pixels cannot be had,
  // leaving the bitmap as it was.
  void SetSize(int32_t AWidth, int32_t AHeight);

  // pfDevice is the display's 32 bits. Changing between 24 and 32 bits
  // converts the pixels (24 to 32 gives opaque pixels). Formats below 24
  // bits raise EInvalidGraphicOperation "Unsupported pixel format".
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);

  // The first byte of row Row, counted from the top. Raises
  // EInvalidGraphicOperation "Scan line index out of range".
  void* ScanLine(int32_t Row) const;
  int32_t BytesPerPixel() const { return FPixelFormat == pf24bit ? 3 : 4; }

  TCanvas* Canvas() const { return FCanvas.get(); }
  // The selected DIB; null while the bitmap is empty.
  HBITMAP Handle() const { return FHandle; }

  // Any image file the codecs read, as 32-bit premultiplied pixels.
  void LoadFromMemory(const uint8_t* Data, size_t Size) override;
  // A 32-bit BMP file with straight alpha (24-bit bitmaps opaque).
  void SaveToStream(TStream* Stream) const override;

  // Form files hold pictures other programs wrote, whose bytes a new
  // encoding would change. Keep records the bytes the current pixels were
  // read from; Kept returns them while the pixels are still those (drawing,
  // ScanLine writes and resizing all count as changes), else null.
  void Keep(std::vector<uint8_t> Data);
  const std::vector<uint8_t>* Kept() const;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Form files hold the file's size (32 bits) before the file itself.
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) const override;

 private:
  // A new DIB of the size and format, the old pixels copied in; the old one
  // is freed. Returns false when it cannot be created.
  bool Rebuild(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat);

  HDC FDC = nullptr;
  HGDIOBJ FStock = nullptr;  // what FDC held before the first DIB
  HBITMAP FHandle = nullptr;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  std::unique_ptr<TCanvas> FCanvas;
  std::vector<uint8_t> FKeptData;
  std::vector<uint8_t> FKeptPixels;  // the pixels as they were read
  int32_t FKeptWidth = 0;
  int32_t FKeptHeight = 0;
};

}  // namespace vitrel
