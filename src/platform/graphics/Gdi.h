// GDI-style device contexts and device-independent bitmaps: a memory device
// context with a selected 24- or 32-bit DIB whose rows lie top to bottom in
// memory. Drawing surfaces and the layered-window push reach the pixels
// through GetDCSurface.
#pragma once

#include <cstdint>

#include "platform/graphics/Surface.h"

namespace vitrel {

using BOOL = int32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(uint32_t rgb) {
  return uint8_t(rgb);
}
constexpr uint8_t GetGValue(uint32_t rgb) {
  return uint8_t(rgb >> 8);
}
constexpr uint8_t GetBValue(uint32_t rgb) {
  return uint8_t(rgb >> 16);
}

struct TGdiObject;      // a bitmap (or another GDI object)
struct TDeviceContext;  // a memory device context
using HGDIOBJ = TGdiObject*;
using HBITMAP = TGdiObject*;
using HDC = TDeviceContext*;

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  uint32_t biSize = sizeof(BITMAPINFOHEADER);
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // negative: rows top to bottom (the only layout created)
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 32;  // 24 or 32
  uint32_t biCompression = BI_RGB;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
};

// A memory device context (the argument is ignored: there is one display).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A DIB of |biWidth| x |biHeight| pixels, all bytes 0; *bits receives the first
// row in memory. Returns null for invalid sizes or when memory runs out.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, uint32_t usage, void** bits, void* section,
                         uint32_t offset);
// Selects a bitmap into a device context and returns the one selected before.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

// The pixels of the bitmap selected into dc: sfPremultipliedBGRA for 32 bits,
// sfBGR24 for 24 bits. False when dc is null or has no bitmap selected.
bool GetDCSurface(HDC dc, TGPSurface& surface);

}  // namespace vitrel
