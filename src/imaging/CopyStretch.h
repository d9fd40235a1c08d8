// Exact copies, the conversion to and from framework bitmaps, cropping to
// the visible area, scaling and mirroring. Operations with a handler of their
// own log a framework exception under their prefix and give false; the
// others return what the operation they delegate to returns.
#pragma once

#include <cstdint>

#include "imaging/ImagingStyles.h"
#include "platform/framework/Types.h"
#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

class TBitmap;
class TBitmap32;
class TGPBitmap;

// Replaces DestRect of Dest by the source rectangle (scaled when the sizes
// differ), alpha included.
bool Clone32_(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X, int32_t Y,
              int32_t Width, int32_t Height);
// Dest is resized to the part copied and becomes an exact copy of it.
bool Clone32(TBitmap32* Source, TBitmap32* Dest);
bool Clone32(TBitmap32* Source, TBitmap32* Dest, const TRect& R);
bool Clone32(TGPBitmap* Source, TBitmap32* Dest, const TRect& R);
bool Clone32(TGPBitmap* Source, TBitmap32* Dest);
// Raw rows of the source rectangle into the top-left of DestRect, never
// wider or higher than DestRect; both must lie inside their bitmaps.
bool Clone32__(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X, int32_t Y,
               int32_t Width, int32_t Height);
// Dest becomes the visible part of Source; false, Dest untouched, when
// nothing is visible.
bool Trim32(TBitmap32* Source, TBitmap32* Dest);
// Dest becomes a 32-bit framework bitmap of Source's size holding Source
// over transparent black, premultiplied, as the layered-window push wants.
bool Clone(TBitmap32* Source, TBitmap* Dest);
// Premultiplies only Area (clipped to Source) of Source into Dest, which
// already is a 32-bit bitmap of Source's size holding an earlier Clone; the
// rest of Dest stays. False when Dest does not fit or Source is empty.
bool CloneArea(TBitmap32* Source, TBitmap* Dest, const TRect& Area);
// A 32-bit framework bitmap's bytes as they are, the fourth as alpha; false
// and Dest untouched for other depths.
bool BitmapToBitmap32(TBitmap* Source, TBitmap32* Dest);

// The source rectangle drawn over DestRect of Dest with the platform
// interpolation mode (a mode the platform refuses leaves its default) and
// the source's opacity times Alpha / 255.
bool StretchBitmap32_(TGPBitmap* Source, TGPBitmap* Dest, const TGPRect& DestRect, int32_t X,
                      int32_t Y, int32_t Width, int32_t Height, uint8_t Alpha,
                      int32_t InterpolationMode);
// Dest sized AWidth x AHeight receives the whole of Source scaled, drawn over
// what a Dest of that size already held.
bool StretchBitmap32(TBitmap32* Source, TBitmap32* Dest, int32_t AWidth, int32_t AHeight,
                     TInterpolationStyle AInterpolationStyle);
// Dest receives a new transparent AWidth x AHeight bitmap, owned by the
// caller, with Source scaled into it. Dest's former object is neither freed
// nor used.
bool StretchBitmap32(TBitmap32* Source, TGPBitmap*& Dest, int32_t AWidth, int32_t AHeight,
                     TInterpolationStyle AInterpolationStyle);
// Dest sized to Source receives Source mirrored: drawn over a Dest that
// already had Source's size, copied (all four bytes) into one that did not or
// that is Source itself.
bool Mirrow32(TBitmap32* Source, TBitmap32* Dest, TMirrowStyle MirrowStyle);

}  // namespace vitrel
