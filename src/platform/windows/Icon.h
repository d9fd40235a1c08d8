// Icons: pictures with straight alpha held by the window manager, which the
// notification area and backends read through their handles.
#pragma once

#include <vector>

#include "platform/windows/Handles.h"

namespace vitrel {

struct TIconPixels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;  // straight B, G, R, A, rows top to bottom, no padding
};

// Copies width x height pixels (straight B, G, R, A, stride = width * 4, or
// the given stride). Null for an empty or negative size or missing pixels.
HICON CreateIconFromPixels(int32_t width, int32_t height, const uint8_t* bgra, int32_t stride = 0);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
// False for a handle that is not a live icon.
bool GetIconPixels(HICON icon, TIconPixels& pixels);

}  // namespace vitrel
