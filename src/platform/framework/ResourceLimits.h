// The one resource policy of the system: the largest bitmap (and so the
// largest window, whose picture is a bitmap) that anything makes, whatever a
// form file, an image file or a command line asks for. Every allocation of
// pixels checks it first, so a small hostile input cannot take gigabytes;
// decoders also check what they are about to allocate against the data they
// hold (see the codecs).
//
// The defaults (16384 pixels a side, 8192 x 8192 pixels in all: 256 MiB a
// bitmap) hold every real screen and skin. VITREL_MAX_BITMAP_SIDE and
// VITREL_MAX_BITMAP_PIXELS change them for the process (read once, at the
// first use); SetBitmapLimits changes them from code.
#pragma once

#include <cstdint>
#include <string>

namespace vitrel {

struct TBitmapLimits {
  int32_t MaxSide = 16384;
  uint64_t MaxPixels = uint64_t(8192) * 8192;
};

TBitmapLimits BitmapLimits();
// Values below 1 are taken as 1.
void SetBitmapLimits(const TBitmapLimits& limits);

// Whether a bitmap of width x height pixels is allowed (sizes below 1 are
// empty bitmaps and always are).
bool WithinBitmapLimits(int64_t width, int64_t height);

// The user's explanation of a refused size, naming the limit and how to
// change it: "30000 x 30000 pixels exceed the largest bitmap, 16384 pixels a
// side and 67108864 pixels in all (VITREL_MAX_BITMAP_SIDE,
// VITREL_MAX_BITMAP_PIXELS)".
std::string BitmapLimitMessage(int64_t width, int64_t height);

}  // namespace vitrel
