/*
 * Publishes the paint box's properties and, at each paint, passes control to the OnPaint handler
 * with the canvas already set to the control's font and colour.
 */
#include "platform/controls/PaintBox.h"

#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  SetBounds(0, 0, 105, 105);
  SetParentColor(true);
}

void TPaintBox::Publish(TPublisher<TPaintBox>& p) {
  PublishLayout(p);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  p.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  PublishPopupMenu(p);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishMouseEvents(p);
  p.Event("OnPaint", &TPaintBox::OnPaint);
}

void TPaintBox::Paint() {
  // Set again at each paint, so a font or brush colour left by the handler is replaced before the
  // next one.
  Canvas()->SetFont(Font());
  Canvas()->Brush()->SetColor(Color());
  OnPaint(this);
}

}  // namespace vitrel
