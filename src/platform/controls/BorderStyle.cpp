/*
 * Draws the frame that window controls share and returns the area left inside it for their
 * content.
 */
#include "platform/controls/BorderStyle.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

const TEnumType BorderStyleType{"TBorderStyle", {"bsNone", "bsSingle"}};

// Any style but bsSingle draws nothing and returns Rect unchanged. The parameter hides the Rect
// function, hence the vitrel:: prefix below.
TRect DrawBorder(TCanvas* Canvas, const TRect& Rect, TBorderStyle Style) {
  if (Style != bsSingle) return Rect;
  // A sunken frame two pixels deep, the inner one darker.
  const TRect inner = TControlLook::Edge(Canvas, Rect, esSunken);
  TControlLook::Fill(Canvas, vitrel::Rect(inner.Left, inner.Top, inner.Right, inner.Top + 1),
                     cl3DDkShadow);
  TControlLook::Fill(Canvas, vitrel::Rect(inner.Left, inner.Top, inner.Left + 1, inner.Bottom),
                     cl3DDkShadow);
  // The light lines come last and so take the bottom left and top right corner pixels from the
  // dark ones.
  TControlLook::Fill(Canvas, vitrel::Rect(inner.Left, inner.Bottom - 1, inner.Right, inner.Bottom),
                     cl3DLight);
  TControlLook::Fill(Canvas, vitrel::Rect(inner.Right - 1, inner.Top, inner.Right, inner.Bottom),
                     cl3DLight);
  return vitrel::Rect(inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1);
}

}  // namespace vitrel
