// A view of pixel memory a drawing surface draws into: a locked bitmap
// (straight ARGB) or the bitmap selected into a device context (premultiplied
// BGRA at 32 bits, opaque BGR at 24 bits). Rows run top to bottom.
#pragma once

#include <cstdint>

namespace vitrel {

enum TSurfaceFormat : uint8_t {
  sfStraightARGB,       // B, G, R, A with straight alpha (TGPBitmap)
  sfPremultipliedBGRA,  // B, G, R, A premultiplied (32-bit device bitmaps)
  sfBGR24,              // B, G, R, opaque (24-bit device bitmaps)
};

struct TGPSurface {
  uint8_t* Bits = nullptr;  // first row
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;  // bytes from one row to the next
  TSurfaceFormat Format = sfStraightARGB;

  bool Valid() const { return Bits != nullptr && Width > 0 && Height > 0; }
  int BytesPerPixel() const { return Format == sfBGR24 ? 3 : 4; }
  uint8_t* Row(int32_t y) const { return Bits + static_cast<intptr_t>(y) * Stride; }
};

}  // namespace vitrel
