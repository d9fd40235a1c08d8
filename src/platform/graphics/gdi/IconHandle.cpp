/*
 * Keeps icons as pixel buffers in one process-wide table, keyed by numbers handed out as HICON
 * values. Creating and copying add entries, the getters copy data out of them, and destroying
 * erases them. One mutex guards both the table and the handle counter.
 */
#include "platform/graphics/IconHandle.h"

#include <cstring>
#include <map>
#include <mutex>

namespace vitrel {

namespace {

// The largest picture an icon may hold (as many pixels as a decoded image).
constexpr uint64_t MaxIconPixels = uint64_t(1) << 28;

struct TIconRegistry {
  std::mutex Lock;
  std::map<uintptr_t, TIconPixels> Icons;
  uintptr_t Next = 0x20010;  // even, never 0: handles look like the platform's

  HICON Add(TIconPixels pixels) {
    std::lock_guard guard(Lock);
    const uintptr_t handle = Next;
    Next += 2;
    Icons.emplace(handle, std::move(pixels));
    return reinterpret_cast<HICON>(handle);
  }

  // Runs f with the lock held, so f must not call back into the registry: the mutex is not
  // recursive.
  template <class F>
  bool With(HICON icon, F&& f) {
    std::lock_guard guard(Lock);
    auto it = Icons.find(reinterpret_cast<uintptr_t>(icon));
    if (it == Icons.end()) return false;
    f(it->second);
    return true;
  }
};

// Never destroyed: icons may be released from static destructors.
TIconRegistry& Registry() {
  static TIconRegistry* registry = new TIconRegistry();
  return *registry;
}

}  // namespace

HICON CreateIconFromPixels(int32_t width, int32_t height, const uint8_t* bgra, int32_t stride) {
  if (width <= 0 || height <= 0 || !bgra || uint64_t(width) * uint64_t(height) > MaxIconPixels)
    return nullptr;
  const size_t row = static_cast<size_t>(width) * 4;
  // Zero means tightly packed rows; the pixel limit keeps row within 2^30, so the cast fits.
  if (stride == 0) stride = static_cast<int32_t>(row);
  // Widened before negating, as INT32_MIN has no positive int32_t. At width 10, strides 40 and -40
  // pass, 39 fails.
  if (static_cast<size_t>(stride < 0 ? -int64_t(stride) : stride) < row) return nullptr;
  TIconPixels pixels;
  pixels.Width = width;
  pixels.Height = height;
  pixels.Pixels.resize(row * static_cast<size_t>(height));
  // With a negative stride, bgra points at the first row and later rows lie at lower addresses.
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(&pixels.Pixels[row * static_cast<size_t>(y)],
                bgra + static_cast<intptr_t>(y) * stride, row);
  return Registry().Add(std::move(pixels));
}

HICON CopyIcon(HICON icon) {
  TIconPixels pixels;
  if (!GetIconPixels(icon, pixels)) return nullptr;
  return Registry().Add(std::move(pixels));
}

// A second call for the same handle finds nothing and returns 0.
int32_t DestroyIcon(HICON icon) {
  TIconRegistry& registry = Registry();
  std::lock_guard guard(registry.Lock);
  return registry.Icons.erase(reinterpret_cast<uintptr_t>(icon)) ? 1 : 0;
}

bool GetIconPixels(HICON icon, TIconPixels& pixels) {
  return Registry().With(icon, [&](const TIconPixels& p) { pixels = p; });
}

bool GetIconSize(HICON icon, int32_t& width, int32_t& height) {
  return Registry().With(icon, [&](const TIconPixels& p) {
    width = p.Width;
    height = p.Height;
  });
}

}  // namespace vitrel
