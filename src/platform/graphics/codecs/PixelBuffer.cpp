#include "platform/graphics/codecs/PixelBuffer.h"

#include <limits>
#include <new>
#include <stdexcept>

namespace vitrel {

Status CheckDecodedSize(uint64_t width, uint64_t height, uint64_t maxPixels) {
  const uint64_t maxSide = uint64_t(BitmapLimits().MaxSide);
  if (width == 0 || height == 0) return GenericError;
  if (width > maxSide || height > maxSide) return ValueOverflow;
  // Both below 2^31 (the limit is an int32_t), so the product cannot wrap.
  if (width * height > maxPixels) return ValueOverflow;
  // The byte count must fit the address space as well.
  if (width * height > std::numeric_limits<size_t>::max() / 4) return ValueOverflow;
  return Ok;
}

Status PreparePixels(TDecodedImage& out, uint64_t width, uint64_t height, uint64_t maxPixels) {
  out = TDecodedImage();
  if (const Status s = CheckDecodedSize(width, height, maxPixels); s != Ok) return s;
  try {
    // The size check has already ruled out overflow in this product.
    out.Pixels.assign(static_cast<size_t>(width * height * 4), 0);
  } catch (const std::bad_alloc&) {
    out = TDecodedImage();
    return OutOfMemory;
  } catch (const std::length_error&) {
    out = TDecodedImage();
    return OutOfMemory;
  }
  // Set only after the allocation succeeded, so a failure never leaves dimensions without pixels.
  out.Width = static_cast<int32_t>(width);
  out.Height = static_cast<int32_t>(height);
  return Ok;
}

}  // namespace vitrel
