#include "platform/graphics/canvas/Color.h"

#include <array>
#include <cstddef>

namespace vitrel {

namespace {

// The platform's default scheme.
std::array<uint32_t, 31>& SystemColors() {
  static std::array<uint32_t, 31> colors = {
      RGB(200, 200, 200), RGB(0, 0, 0),
      RGB(153, 180, 209), RGB(191, 205, 219),
      RGB(240, 240, 240), RGB(255, 255, 255),
      RGB(100, 100, 100), RGB(0, 0, 0),
      RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252),
      RGB(171, 171, 171), RGB(0, 120, 215),
      RGB(255, 255, 255), RGB(240, 240, 240),
      RGB(160, 160, 160), RGB(109, 109, 109),
      RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105),
      RGB(227, 227, 227), RGB(0, 0, 0),
      RGB(255, 255, 225), 0,
      RGB(0, 102, 204),   RGB(185, 209, 234),
      RGB(215, 228, 242), RGB(0, 120, 215),
      RGB(240, 240, 240),
  };
  return colors;
}

}  // namespace

uint32_t GetSysColor(int32_t index) {
  if (index < 0 || index >= int32_t(SystemColors().size())) return 0;
  return SystemColors()[size_t(index)];
}

void SetSysColor(int32_t index, uint32_t rgb) {
  if (index < 0 || index >= int32_t(SystemColors().size())) return;
  SystemColors()[size_t(index)] = rgb & 0xFFFFFF;
}

TColor ColorToRGB(TColor color) {
  if (color < 0) return TColor(GetSysColor(color & 0xFF));
  return color;
}

}  // namespace vitrel
