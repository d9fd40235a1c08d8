// Icon handles: straight-alpha pictures kept in a process-wide table and
// reached through opaque handles, so that the notification area, backends and
// TIcon share one kind of icon and a stale handle is refused, never followed.
#pragma once

#include <cstdint>
#include <vector>

namespace vitrel {

struct HICON__;
using HICON = HICON__*;

struct TIconPixels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;  // straight B, G, R, A, rows top to bottom, no padding
};

// Copies width x height pixels (straight B, G, R, A, rows stride bytes apart;
// 0 means 4 * width). Null for an empty or negative size, missing pixels, a
// stride shorter than a row, or more pixels than an image may have.
HICON CreateIconFromPixels(int32_t width, int32_t height, const uint8_t* bgra, int32_t stride = 0);
HICON CopyIcon(HICON icon);
// 1 when the handle was a live icon, 0 otherwise.
int32_t DestroyIcon(HICON icon);
// False for a handle that is not a live icon.
bool GetIconPixels(HICON icon, TIconPixels& pixels);
bool GetIconSize(HICON icon, int32_t& width, int32_t& height);

}  // namespace vitrel
