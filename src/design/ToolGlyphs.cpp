/*
 * Draws the pictures from shape tests: each predicate says whether a cell is inked, Glyph turns
 * the answers into a one-colour pixel buffer, and AddToolGlyphs appends the buffers in a fixed
 * order.
 */
#include "design/ToolGlyphs.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/controls/ImageList.h"

namespace vitrel {

namespace {

constexpr int32_t Size = 16;

// Straight-alpha B, G, R, A pixels of the cells Inside says are inked.
std::vector<uint8_t> Glyph(uint8_t R, uint8_t G, uint8_t B,
                           const std::function<bool(int32_t X, int32_t Y)>& Inside) {
  // Starts all zero, so cells the predicate rejects stay fully transparent.
  std::vector<uint8_t> pixels(Size * Size * 4, 0);
  for (int32_t y = 0; y < Size; ++y)
    for (int32_t x = 0; x < Size; ++x) {
      if (!Inside(x, y)) continue;
      uint8_t* p = &pixels[static_cast<size_t>((y * Size + x) * 4)];
      p[0] = B;
      p[1] = G;
      p[2] = R;
      p[3] = 255;
    }
  return pixels;
}

bool Plus(int32_t x, int32_t y) {
  const bool bar =
      (x >= 2 && x <= 10 && y >= 5 && y <= 7) || (x >= 5 && x <= 7 && y >= 2 && y <= 10);
  // The drop-down mark at the bottom right.
  const bool mark = y >= 11 && y <= 13 && x >= 9 + (y - 11) && x <= 15 - (y - 11);
  // The mark narrows by one cell on each side per row: x 9 to 15 at y 11, then 10 to 14, then 11
  // to 13.
  return bar || mark;
}

bool Cross(int32_t x, int32_t y) {
  return x >= 3 && x <= 12 && y >= 3 && y <= 12 &&
         (std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1);
}

bool Up(int32_t x, int32_t y) {
  // The head widens downwards from the single cell x 7 at y 2 to x 1 to 13 at y 8.
  const bool head = y >= 2 && y <= 8 && std::abs(x - 7) <= y - 2;
  const bool shaft = y > 8 && y <= 13 && x >= 6 && x <= 8;
  return head || shaft;
}

bool Down(int32_t x, int32_t y) {
  // Mirrors the rows, so y 13 reads Up's row 2, the tip.
  return Up(x, Size - 1 - y);
}

}  // namespace

void AddToolGlyphs(TCustomImageList* List) {
  List->SetSize(Size, Size);
  List->AddPixels(Glyph(0x20, 0x80, 0x20, Plus));
  List->AddPixels(Glyph(0xC0, 0x20, 0x20, Cross));
  List->AddPixels(Glyph(0x20, 0x40, 0xA0, Up));
  List->AddPixels(Glyph(0x20, 0x40, 0xA0, Down));
}

}  // namespace vitrel
