/*
 * Keeps the process-wide bitmap limits in two atomics and tells whether a size fits them. Reads
 * and changes of the limits pass through Initialise, which fills both once from the defaults and
 * the environment; 0 means not yet filled. SetBitmapLimits initialises before it stores, so a
 * later first read cannot overwrite its values.
 */
#include "platform/framework/ResourceLimits.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vitrel {

namespace {

// Decoders run on worker threads too: the limits are read without a lock.
std::atomic<int32_t> GMaxSide{0};
std::atomic<uint64_t> GMaxPixels{0};
std::once_flag GFromEnvironment;

template <typename T>
void FromEnvironment(const char* name, T& value) {
  const char* text = std::getenv(name);
  if (!text || !*text) return;
  T parsed = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, parsed);
  // The whole text must be one positive number that fits T: "8192k", "0" or an overflowing value
  // leaves the default in place.
  if (error == std::errc() && at == end && parsed > 0) value = parsed;
}

void Initialise() {
  std::call_once(GFromEnvironment, [] {
    TBitmapLimits limits;
    FromEnvironment("VITREL_MAX_BITMAP_SIDE", limits.MaxSide);
    FromEnvironment("VITREL_MAX_BITMAP_PIXELS", limits.MaxPixels);
    int32_t unset = 0;
    GMaxSide.compare_exchange_strong(unset, limits.MaxSide);
    uint64_t unsetPixels = 0;
    GMaxPixels.compare_exchange_strong(unsetPixels, limits.MaxPixels);
  });
}

}  // namespace

TBitmapLimits BitmapLimits() {
  Initialise();
  return {GMaxSide.load(std::memory_order_relaxed), GMaxPixels.load(std::memory_order_relaxed)};
}

void SetBitmapLimits(const TBitmapLimits& limits) {
  Initialise();
  GMaxSide = limits.MaxSide > 0 ? limits.MaxSide : 1;
  GMaxPixels = limits.MaxPixels > 0 ? limits.MaxPixels : 1;
}

bool WithinBitmapLimits(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return true;
  const TBitmapLimits limits = BitmapLimits();
  // The side tests come first, so the product of two 32-bit sides cannot overflow 64 bits. By
  // default 16384 x 4096 gives 67108864 and just fits; 16384 x 4097 does not.
  return width <= limits.MaxSide && height <= limits.MaxSide &&
         uint64_t(width) * uint64_t(height) <= limits.MaxPixels;
}

std::string BitmapLimitMessage(int64_t width, int64_t height) {
  const TBitmapLimits limits = BitmapLimits();
  return std::to_string(width) + " x " + std::to_string(height) +
         " pixels exceed the largest bitmap, " + std::to_string(limits.MaxSide) +
         " pixels a side and " + std::to_string(limits.MaxPixels) +
         " pixels in all (VITREL_MAX_BITMAP_SIDE, VITREL_MAX_BITMAP_PIXELS)";
}

}  // namespace vitrel
