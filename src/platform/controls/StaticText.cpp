/*
 * Shows a caption in a control with its own window. The setters store a changed value and
 * invalidate, and PaintWindow then draws from the back forward: background, optional frame, text.
 * Each step works in the rectangle the previous one left.
 */
#include "platform/controls/StaticText.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {

const TEnumType StaticBorderStyleType{"TStaticBorderStyle", {"sbsNone", "sbsSingle", "sbsSunken"}};

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
  // csOpaque fits PaintWindow, which fills the whole client area before anything else.
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csReplicatable, csDoubleClicks});
  SetColor(clBtnFace);
  SetBounds(0, 0, 65, 17);
}

void TStaticText::Publish(TPublisher<TStaticText>& p) {
  PublishLayout(p);
  p.Enum("Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment, AlignmentType,
         taLeftJustify)
      .Enum("BorderStyle", &TStaticText::BorderStyle, &TStaticText::SetBorderStyle,
            StaticBorderStyleType, sbsNone);
  PublishCaption(p);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  PublishParentColor(p);
  PublishPopupMenu(p);
  PublishTabs(p, false);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

void TStaticText::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  Invalidate();
}

void TStaticText::PaintWindow(TCanvas* Canvas) {
  TRect r = ClientRect();
  TControlLook::Fill(Canvas, r, Color());
  // Edge returns the area inside the frame, so the text stays clear of it; with sbsNone neither
  // test holds and the full area remains.
  if (FBorderStyle == sbsSingle) r = TControlLook::Edge(Canvas, r, esFlat);
  if (FBorderStyle == sbsSunken) r = TControlLook::Edge(Canvas, r, esSunken);
  // The font has to be selected first, since the text call below is given only a colour.
  Canvas->SetFont(Font());
  // One pixel is kept free on each side: 65 pixels without a frame leave the text 1 to 64.
  TControlLook::Text(Canvas, Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom), Caption(), FAlignment,
                     Enabled(), Font()->Color());
}

}  // namespace vitrel
