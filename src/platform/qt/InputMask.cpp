#include "platform/qt/InputMask.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

// Collects the runs of a row from the visibility of its pixels, in order,
// joining a run to the one before when they touch.
class TRunBuilder {
 public:
  explicit TRunBuilder(std::vector<std::pair<int32_t, int32_t>>& runs) : FRuns(runs) {}
  void Pixel(int32_t x, bool visible) {
    if (visible == FInRun) return;
    if (visible)
      FStart = x;
    else
      Add(FStart, x);
    FInRun = visible;
  }
  // Sixteen pixels from x on, bit i for pixel x + i.
  void Block(int32_t x, uint32_t bits) {
    if (bits == (FInRun ? 0xFFFFu : 0u)) return;  // the run, or the gap, goes on
    for (int i = 0; i < 16; ++i) Pixel(x + i, (bits >> i) & 1);
  }
  void End(int32_t right) {
    if (FInRun) Add(FStart, right);
    FInRun = false;
  }
  // A run known already, after every pixel before it.
  void Add(int32_t start, int32_t end) {
    if (!FRuns.empty() && FRuns.back().second == start)
      FRuns.back().second = end;
    else
      FRuns.emplace_back(start, end);
  }

 private:
  std::vector<std::pair<int32_t, int32_t>>& FRuns;
  bool FInRun = false;
  int32_t FStart = 0;
};

}  // namespace

bool TInputMask::SetRow(int32_t y, const uint8_t* pixels, uint8_t constantAlpha, uint8_t* copy) {
  return SetRowPart(y, pixels, constantAlpha, 0, FWidth, copy);
}

bool TInputMask::SetRowPart(int32_t y, const uint8_t* pixels, uint8_t constantAlpha, int32_t left,
                            int32_t right, uint8_t* copy) {
  if (y < 0 || y >= FHeight) return false;
  left = std::clamp(left, 0, FWidth);
  right = std::clamp(right, left, FWidth);
  const uint32_t least = VisibleAlpha(constantAlpha, FThreshold);
  const TRuns& before = FRows[static_cast<size_t>(y)];
  TRuns& runs = FScratch;
  runs.clear();
  TRunBuilder builder(runs);
  // What lies left of the part stays.
  for (const auto& [start, end] : before) {
    if (start >= left) break;
    builder.Add(start, std::min(end, left));
  }
  int32_t x = left;
#if defined(__SSE2__)
  // Pixels one at a time until the copy's target is 16-byte aligned, then
  // sixteen a time: each pixel is read once, for its visibility and the copy,
  // which is written past the caches.
  if (copy)
    for (; x < right && (reinterpret_cast<uintptr_t>(copy + x * 4) & 15); ++x) {
      std::memcpy(copy + x * 4, pixels + x * 4, 4);
      builder.Pixel(x, pixels[x * 4 + 3] >= least);
    }
  if (!copy || (reinterpret_cast<uintptr_t>(copy + x * 4) & 15) == 0) {
    // The alpha bytes of sixteen pixels packed into one register, in order;
    // saturating, alpha - (least - 1) is non-zero exactly where a pixel is visible.
    const __m128i below = _mm_set1_epi8(static_cast<char>(least > 255 ? 255 : least - 1));
    const __m128i zero = _mm_setzero_si128();
    const auto hidden = [&](__m128i a, __m128i b, __m128i c, __m128i d) {
      const __m128i alphas =
          _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24)),
                           _mm_packs_epi32(_mm_srli_epi32(c, 24), _mm_srli_epi32(d, 24)));
      return static_cast<uint32_t>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(alphas, below), zero)));
    };
    for (; x + 16 <= right; x += 16) {
      const auto* from = reinterpret_cast<const __m128i*>(pixels + x * 4);
      const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1),
                    c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
      if (copy) {
        auto* to = reinterpret_cast<__m128i*>(copy + x * 4);
        _mm_stream_si128(to, a);
        _mm_stream_si128(to + 1, b);
        _mm_stream_si128(to + 2, c);
        _mm_stream_si128(to + 3, d);
      }
      if (least > 255) continue;
      builder.Block(x, ~hidden(a, b, c, d) & 0xFFFFu);
    }
  }
#endif
  if (copy && x < right)
    std::memcpy(copy + x * 4, pixels + x * 4, static_cast<size_t>(right - x) * 4);
  for (; x < right; ++x) builder.Pixel(x, pixels[x * 4 + 3] >= least);
  builder.End(right);
  // And what lies right of it.
  for (const auto& [start, end] : before)
    if (end > right) builder.Add(std::max(start, right), end);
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
    // Rows 3 to 5 that all hold the run [2, 7) become the one rectangle (2, 3, 7, 6); rows without
    // runs add nothing.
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
