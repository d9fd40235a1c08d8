// Fills, blends and block copies. Every operation but SetColorMatrix returns
// whether it succeeded and never lets an exception out: a framework exception
// is logged under the operation's prefix and gives false.
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/canvas/Color.h"

namespace vitrel {

class TBitmap;
class TBitmap32;
class TGPBitmap;

// All entries 0, then the diagonal red, green, blue, alpha / 255 and 1.
void SetColorMatrix(ColorMatrix& Matrix, uint8_t Red, uint8_t Green, uint8_t Blue, uint8_t Alpha);

// The pixel (0xAARRGGBB, in memory B, G, R, A) made from the RGB value of a
// colour (its top byte ignored, system colours not resolved) and an alpha.
constexpr uint32_t ColorToPixel32(TColor Color, uint8_t Alpha) {
  const uint32_t c = static_cast<uint32_t>(Color);
  return (uint32_t(Alpha) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Every pixel of a 32-bit framework bitmap; other pixel depths are refused.
bool FillColorA(TBitmap* Bitmap, TColor Color, uint8_t Alpha);
// The pixels of Rect clipped to the bitmap; nothing outside both is touched.
bool FillColorA(TBitmap* Bitmap, const TRect& Rect, TColor Color, uint8_t Alpha);
// Every pixel; (0, 0) clears to transparent black.
bool FillColorA32(TBitmap32* Bitmap, TColor Color, uint8_t Alpha);

// SourceRect of Source drawn over DestRect of Dest (scaled when the sizes
// differ, clipped to Dest), with the source's opacity times Alpha / 255.
bool DrawAlphaBlend32(TBitmap32* Source, TBitmap32* Dest, const TRect& SourceRect,
                      const TRect& DestRect);
bool DrawAlphaBlend32(TBitmap32* Source, TBitmap32* Dest, const TRect& SourceRect,
                      const TRect& DestRect, uint8_t Alpha);
bool DrawAlphaBlend32_(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X,
                       int32_t Y, int32_t Width, int32_t Height, uint8_t Alpha);
// The same onto the bitmap selected into a device context.
bool DrawAlphaBlend(TBitmap32* Source, HDC Dest, const TRect& SourceRect, const TRect& DestRect,
                    uint8_t Alpha);
// A thumbnail onto a device context: high-quality bicubic, the source's own
// opacity (Alpha is not used).
bool PaintBitmapList(TBitmap32* Source, HDC Dest, const TRect& SourceRect, const TRect& DestRect,
                     uint8_t Alpha);

// Copies all four bytes of a block, nothing blended. Each rectangle is first
// clipped to its own bitmap; the block is the common size of the two clipped
// rectangles, from their top-left corners.
bool DrawAlpha32(TBitmap32* Source, TBitmap32* Dest, const TRect& SourceRect,
                 const TRect& DestRect);

// Dest becomes Source with red, green and blue scaled by Red / 255, Green /
// 255 and Blue / 255; alpha kept.
bool Color32(TBitmap32* Source, TBitmap32* Dest, uint8_t Red, uint8_t Green, uint8_t Blue);

}  // namespace vitrel
