#include "platform/qt/InputMask.h"

#include <algorithm>

namespace vitrel::qt {

void TInputMask::Reset(int32_t width, int32_t height) {
  FWidth = std::max(0, width);
  FHeight = std::max(0, height);
  FRows.assign(static_cast<size_t>(FHeight), {});
}

uint32_t TInputMask::VisibleAlpha(uint8_t constantAlpha) {
  if (constantAlpha == 0) return 256;
  // (a * c + 127) / 255 >= 1  <=>  a * c >= 128
  return std::min<uint32_t>(256, (128 + constantAlpha - 1) / constantAlpha);
}

bool TInputMask::SetRow(int32_t y, const uint8_t* pixels, uint8_t constantAlpha) {
  if (y < 0 || y >= FHeight) return false;
  const uint32_t least = VisibleAlpha(constantAlpha);
  TRuns runs;
  int32_t x = 0;
  while (x < FWidth) {
    while (x < FWidth && pixels[x * 4 + 3] < least) ++x;
    if (x == FWidth) break;
    const int32_t start = x;
    while (x < FWidth && pixels[x * 4 + 3] >= least) ++x;
    runs.emplace_back(start, x);
  }
  TRuns& row = FRows[static_cast<size_t>(y)];
  if (row == runs) return false;
  row = std::move(runs);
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
