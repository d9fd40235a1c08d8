// Arbitrary bytes as a string of a form (a caption: any bytes, UTF-8 or not,
// control characters, very long words) drawn as the text control draws it,
// with font, alignment, layout, rendering and rectangle taken from the
// input. Nothing may be drawn outside a rectangle with an area, and no
// exception leaves the operation.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imaging/Bitmap32.h"
#include "imaging/TextDrawing.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/canvas/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vitrel;
  if (size < 8) return 0;
  TBitmap32 target;
  target.SetSize(48, 32);
  TFont font;
  static const char* const names[] = {"DejaVu Sans", "Sans", "Serif", "Monospace", "Nothing"};
  font.SetName(names[data[0] % 5]);
  font.SetHeight(int32_t(int8_t(data[1])));
  font.SetColor(TColor(data[2] | data[3] << 8 | data[2] << 16));
  const TRect rect = Rect(int8_t(data[4]) / 4, int8_t(data[5]) / 4,
                          int8_t(data[4]) / 4 + data[6] % 64, int8_t(data[5]) / 4 + data[7] % 48);
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  DrawString32(&target, text, &font, TAlignment(data[6] % 3), TTextLayout(data[7] % 3),
               TTextRendering(data[3] % 6), rect, data[2]);
  // Outside the rectangle every pixel stays clear; a rectangle of no width
  // or height does not bound the text that way, as on the classic platform.
  if (rect.Width() <= 0 || rect.Height() <= 0) return 0;
  for (int32_t y = 0; y < target.Height(); ++y)
    for (int32_t x = 0; x < target.Width(); ++x) {
      const bool inside = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
      if (!inside && !target.GetAlpha(x, y)) std::abort();
    }
  return 0;
}
