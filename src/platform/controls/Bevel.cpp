/*
 * Draws a separator as a box, a frame, a two-pixel line along one side, or nothing. Apart from the
 * box, which gets its edge from TControlLook, each drawn shape uses a shadow and a highlight
 * colour, and the style only swaps the two. The setters store a new value and invalidate the
 * control; Paint reads both values at the next repaint.
 */
#include "platform/controls/Bevel.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

// The names stand in the order of the TBevelShape values; keep the two in step when adding a
// shape.
const TEnumType BevelShapeType{
    "TBevelShape",
    {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}};
const TEnumType BevelStyleType{"TBevelStyle", {"bsLowered", "bsRaised"}};

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 50, 50);
}

void TBevel::Publish(TPublisher<TBevel>& p) {
  PublishLayout(p);
  p.Enum("Shape", &TBevel::Shape, &TBevel::SetShape, BevelShapeType, bsBox)
      .Enum("Style", &TBevel::Style, &TBevel::SetStyle, BevelStyleType, bsLowered);
  PublishVisible(p);
}

void TBevel::SetShape(TBevelShape Value) {
  if (FShape == Value) return;
  FShape = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  // Lowered: the shadow line first (top or left), the highlight after it.
  const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  switch (FShape) {
    case bsBox:
      TControlLook::Edge(canvas, r, FStyle == bsLowered ? esSunken : esRaised);
      break;
    // Two outlines, one pixel apart, make a groove or a ridge. At 50 by 50, the second colour runs
    // from 1,1 to 50,50 and the first from 0,0 to 49,49. The first is drawn last and so wins where
    // they cross; swapping the order would change those pixels.
    case bsFrame:
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(second);
      canvas->FrameRect(Rect(r.Left + 1, r.Top + 1, r.Right, r.Bottom));
      canvas->Brush()->SetColor(first);
      canvas->FrameRect(Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
      break;
    case bsTopLine:
      TControlLook::Fill(canvas, Rect(r.Left, r.Top, r.Right, r.Top + 1), first);
      TControlLook::Fill(canvas, Rect(r.Left, r.Top + 1, r.Right, r.Top + 2), second);
      break;
    // Right and bottom edges are exclusive: in a control 50 high the two lines fill rows 48 and
    // 49, the last ones inside it.
    case bsBottomLine:
      TControlLook::Fill(canvas, Rect(r.Left, r.Bottom - 2, r.Right, r.Bottom - 1), first);
      TControlLook::Fill(canvas, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), second);
      break;
    case bsLeftLine:
      TControlLook::Fill(canvas, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), first);
      TControlLook::Fill(canvas, Rect(r.Left + 1, r.Top, r.Left + 2, r.Bottom), second);
      break;
    case bsRightLine:
      TControlLook::Fill(canvas, Rect(r.Right - 2, r.Top, r.Right - 1, r.Bottom), first);
      TControlLook::Fill(canvas, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), second);
      break;
    // Nothing is drawn; the control only takes up its room in the layout.
    case bsSpacer:
      break;
  }
}

}  // namespace vitrel
