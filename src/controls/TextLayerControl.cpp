/*
 * Draws the caption into the host's bitmap at each composition and turns every change of setting,
 * text or font into a request for another one. The setters and the two messages go through
 * ImageChanged to Changed, which invalidates the control itself in the designer and otherwise
 * leaves the request to the base class. Paint reads the fields afresh, so nothing rendered has to
 * be kept in step with them.
 */
#include "controls/TextLayerControl.h"

#include "host/CustomVitrel.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

void TCustomTextLayerControl::Publish(TPublisher<TCustomTextLayerControl>& p) {
  using C = TCustomTextLayerControl;
  p.Enum("Alignment", &C::Alignment, &C::SetAlignment, AlignmentType)
      .Enum("Layout", &C::Layout, &C::SetLayout, TextLayoutType)
      .Enum("TextRendering", &C::TextRendering, &C::SetTextRendering, TextRenderingType);
}

void TCustomTextLayerControl::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  ImageChanged();
}

void TCustomTextLayerControl::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  ImageChanged();
}

void TCustomTextLayerControl::SetTextRendering(TTextRendering Value) {
  if (Value == FTextRendering) return;
  FTextRendering = Value;
  ImageChanged();
}

void TCustomTextLayerControl::Paint() {
  if (Designing()) {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    // The designer's canvas starts at the control's own corner: a control of 80 x 20 at (10, 5)
    // draws into (0, 0, 80, 20) here, but into (10, 5, 90, 25) of the host's bitmap below.
    const TRect client = Rect(0, 0, Width(), Height());
    DrawString(canvas->Handle(), Caption(), Font(), FAlignment, FLayout, FTextRendering, client,
               AlphaValue());
    DrawDesignFrame(*canvas, client);
    return;
  }
  TCustomVitrel* host = Vitrel();
  // Cleared before the early return, so that a hidden control, or one whose host is not loaded,
  // keeps no painted area from an earlier composition.
  FPaintedArea = {};
  if (!host || !host->IsLoaded() || !Visible()) return;
  // Ink outside an unclipped layout is not bounded: the whole picture counts.
  if (!PictureArea(FPaintedArea)) FPaintedArea = host->Bitmap()->GetRect();
  DrawString32(host->Bitmap(), Caption(), Font(), FAlignment, FLayout, FTextRendering, BoundsRect(),
               AlphaValue());
}

bool TCustomTextLayerControl::PictureArea(TRect& Area) const {
  // Text is clipped to a layout rectangle with a width and a height.
  if (Width() <= 0 || Height() <= 0) return false;
  return TCustomLayerControl::PictureArea(Area);
}

void TCustomTextLayerControl::Changed() {
  if (Designing()) {
    Invalidate();
    return;
  }
  TCustomLayerControl::Changed();
}

void TCustomTextLayerControl::ImageChanged() {
  Changed();
}

void TCustomTextLayerControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_TEXTCHANGED:
      ImageChanged();
      return;
    case CM_FONTCHANGED:
      // The base class handles the new font before the redraw is requested. The text message above
      // is answered here alone and does not reach the base.
      TCustomLayerControl::Dispatch(Message);
      ImageChanged();
      return;
    default:
      TCustomLayerControl::Dispatch(Message);
  }
}

void TTextLayerControl::Publish(TPublisher<TTextLayerControl>& p) {
  PublishCaption(p);
  p.Bool("DraggAble", &TCustomLayerControl::DraggAble, &TCustomLayerControl::SetDraggAble);
  PublishFont(p);
  PublishVisible(p);
  PublishClickEvents(p);
  p.Event("OnMouseEnter", &TCustomLayerControl::OnMouseEnter)
      .Event("OnMouseLeave", &TCustomLayerControl::OnMouseLeave);
  PublishMouseEvents(p);
}

}  // namespace vitrel
