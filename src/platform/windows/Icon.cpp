/*
 * Stores icon pictures in a process-wide table under numeric handles. Creating and copying each
 * add an independent entry, and reading hands out a copy of the pixels, so destroying an icon does
 * not affect pictures already read.
 */
#include "platform/windows/Icon.h"

#include <cstring>
#include <map>
#include <mutex>

namespace vitrel {

namespace {

struct TIconRegistry {
  std::mutex Lock;
  std::map<uintptr_t, TIconPixels> Icons;
  uintptr_t Next = 0x20010;

  HICON Add(TIconPixels pixels) {
    std::lock_guard guard(Lock);
    // Values only go up (0x20010, 0x20012, ...), so a destroyed icon's handle never comes to mean
    // another icon.
    const uintptr_t handle = Next;
    Next += 2;
    Icons.emplace(handle, std::move(pixels));
    return reinterpret_cast<HICON>(handle);
  }
};

TIconRegistry& Registry() {
  // Never deleted, so icons stay usable while other statics are destroyed at exit.
  static TIconRegistry* registry = new TIconRegistry();
  return *registry;
}

}  // namespace

HICON CreateIconFromPixels(int32_t width, int32_t height, const uint8_t* bgra, int32_t stride) {
  if (width <= 0 || height <= 0 || !bgra || width > 4096 || height > 4096) return nullptr;
  const size_t row = static_cast<size_t>(width) * 4;
  if (stride == 0) stride = static_cast<int32_t>(row);
  // A negative stride means bgra points at the top row and later rows lie before it in memory.
  // Either way a row must fit: width 16 needs 64 bytes.
  if (static_cast<size_t>(stride < 0 ? -stride : stride) < row) return nullptr;
  TIconPixels pixels;
  pixels.Width = width;
  pixels.Height = height;
  pixels.Pixels.resize(row * height);
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(&pixels.Pixels[row * y], bgra + static_cast<intptr_t>(y) * stride, row);
  return Registry().Add(std::move(pixels));
}

HICON CopyIcon(HICON icon) {
  TIconPixels pixels;
  if (!GetIconPixels(icon, pixels)) return nullptr;
  return Registry().Add(std::move(pixels));
}

BOOL DestroyIcon(HICON icon) {
  TIconRegistry& registry = Registry();
  std::lock_guard guard(registry.Lock);
  return registry.Icons.erase(reinterpret_cast<uintptr_t>(icon)) ? TRUE : FALSE;
}

bool GetIconPixels(HICON icon, TIconPixels& pixels) {
  TIconRegistry& registry = Registry();
  std::lock_guard guard(registry.Lock);
  auto it = registry.Icons.find(reinterpret_cast<uintptr_t>(icon));
  if (it == registry.Icons.end()) return false;
  pixels = it->second;
  return true;
}

}  // namespace vitrel
