// TGPGraphics::DrawString, kept apart so that drawing images does not pull in
// the text machinery.
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/text/TextRenderer.h"

namespace vitrel {

Status TGPGraphics::DrawString(const char* utf8, int32_t length, const TGPFont* font,
                               const TGPRectF& layout, const TGPStringFormat* format,
                               const TGPBrush* brush) {
  TGPSurface target;
  Status why;
  if (!Target(target, why)) return Report(why);
  if (!font || !brush) return Report(InvalidParameter);
  const TRect clip = ClipArea(target);
  return Report(DrawStringOnSurface(target, FTransform.Elements(), FTextRenderingHint, utf8, length,
                                    *font, layout, format, *brush, &clip));
}

}  // namespace vitrel
