// Pixel operations of the canvas classes on device surfaces of any format:
// opaque colour writes and scaled copies or blends between surfaces.
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/canvas/Color.h"

namespace vitrel {

struct TPixelColor {
  uint8_t B = 0, G = 0, R = 0;
};

// System colours resolved.
TPixelColor PixelColorOf(TColor color);

// An opaque pixel; ignored outside the surface.
void PutPixel(const TGPSurface& s, int32_t x, int32_t y, TPixelColor c);
// Opaque pixels over r (cut to the surface).
void FillSolid(const TGPSurface& s, const TRect& r, TPixelColor c);
// The colour bytes of a pixel, as the platform's GetPixel reads them;
// clNone outside the surface.
TColor GetPixelColor(const TGPSurface& s, int32_t x, int32_t y);

// The bounds of s cut to r.
TRect ClipToSurface(const TGPSurface& s, const TRect& r);

enum TSurfaceDrawMode : uint8_t {
  sdCopy,   // the pixels replace the destination (converted to its format)
  sdBlend,  // source-over, the source's alpha included
};

// Source rectangle of src mapped onto dest rectangle of dst with nearest
// sampling; a negative width or height in either rectangle mirrors. Source
// pixels outside src leave the destination as it is. src and dst may share
// memory.
void StretchDrawSurface(const TGPSurface& src, const TRect& srcRect, const TGPSurface& dst,
                        const TRect& dstRect, TSurfaceDrawMode mode);

}  // namespace vitrel
