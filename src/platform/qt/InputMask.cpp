#include "platform/qt/InputMask.h"

#include <algorithm>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vitrel::qt {

void TInputMask::Reset(int32_t width, int32_t height) {
  FWidth = std::max(0, width);
  FHeight = std::max(0, height);
  FRows.assign(static_cast<size_t>(FHeight), {});
}

uint32_t TInputMask::VisibleAlpha(uint8_t constantAlpha, uint8_t threshold) {
  if (constantAlpha == 0) return 256;
  // (a * c + 127) / 255 >= t  <=>  a * c >= 255 t - 127
  const uint32_t product = 255u * std::max<uint32_t>(1, threshold) - 127;
  return std::min<uint32_t>(256, (product + constantAlpha - 1) / constantAlpha);
}

namespace {

// Where the run that starts at x (visible or not, as `visible` says) ends.
int32_t RunEnd(const uint8_t* pixels, int32_t x, int32_t width, uint32_t least, bool visible) {
#if defined(__SSE2__)
  // Sixteen, then four pixels at a time while all are on the same side of the threshold.
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i threshold = _mm_set1_epi32(static_cast<int>((least - 1) << 24) ^ INT32_MIN);
  const __m128i flip = _mm_set1_epi32(INT32_MIN);
  const auto above = [&](int32_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at * 4));
    return _mm_cmpgt_epi32(_mm_xor_si128(_mm_and_si128(v, alphaMask), flip), threshold);
  };
  const int same = visible ? 0xFFFF : 0;
  while (x + 16 <= width) {
    const __m128i a = above(x), b = above(x + 4), c = above(x + 8), d = above(x + 12);
    const __m128i all = visible ? _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))
                                : _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    if (_mm_movemask_epi8(all) != same) break;
    x += 16;
  }
  while (x + 4 <= width && _mm_movemask_epi8(above(x)) == same) x += 4;
#endif
  while (x < width && (pixels[x * 4 + 3] >= least) == visible) ++x;
  return x;
}

}  // namespace

bool TInputMask::SetRow(int32_t y, const uint8_t* pixels, uint8_t constantAlpha) {
  if (y < 0 || y >= FHeight) return false;
  const uint32_t least = VisibleAlpha(constantAlpha, FThreshold);
  TRuns& runs = FScratch;
  runs.clear();
  int32_t x = least > 255 ? FWidth : 0;
  while (x < FWidth) {
    x = RunEnd(pixels, x, FWidth, least, false);
    if (x == FWidth) break;
    const int32_t start = x;
    x = RunEnd(pixels, x, FWidth, least, true);
    runs.emplace_back(start, x);
  }
  TRuns& row = FRows[static_cast<size_t>(y)];
  if (row == runs) return false;
  row.swap(runs);
  return true;
}

std::vector<TRect> TInputMask::Bands() const {
  std::vector<TRect> bands;
  int32_t y = 0;
  while (y < FHeight) {
    const TRuns& runs = FRows[static_cast<size_t>(y)];
    int32_t end = y + 1;
    while (end < FHeight && FRows[static_cast<size_t>(end)] == runs) ++end;
    for (auto& [left, right] : runs) bands.push_back(Rect(left, y, right, end));
    y = end;
  }
  return bands;
}

bool TInputMask::Covers(TPoint p) const {
  if (p.Y < 0 || p.Y >= FHeight) return false;
  for (auto& [left, right] : FRows[static_cast<size_t>(p.Y)])
    if (p.X >= left && p.X < right) return true;
  return false;
}

}  // namespace vitrel::qt
