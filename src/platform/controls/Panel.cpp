/*
 * Draws a bevelled container and keeps its children off the frame. PaintWindow draws the rings
 * from the outside in, while AdjustClientRect takes their total, from FrameWidth, off each side of
 * the client area. Both read the same fields and must agree, or aligned children would cover the
 * bevels or leave a gap.
 */
#include "platform/controls/Panel.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {

const TEnumType BevelCutType{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};

namespace {

// BevelWidth rings of one bevel; returns the rectangle inside them.
TRect DrawBevel(TCanvas* Canvas, TRect R, TBevelCut Cut, int32_t Width) {
  // bvNone takes no room, whereas bvSpace uses up Width pixels without drawing; FrameWidth counts
  // them the same way.
  if (Cut == bvNone) return R;
  for (int32_t i = 0; i < Width && !R.IsEmpty(); ++i) {
    if (Cut == bvSpace)
      R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    else
      R = TControlLook::Edge(Canvas, R, Cut == bvRaised ? esRaised : esSunken);
  }
  return R;
}

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csOpaque, csDoubleClicks, csReplicatable});
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

void TPanel::Publish(TPublisher<TPanel>& p) {
  PublishLayout(p);
  p.Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, AlignmentType, taCenter);
  PublishAutoSize(p);
  p.Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, BevelCutType, bvNone)
      .Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, BevelCutType, bvRaised)
      .Int("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
      .Int("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0)
      .Enum("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle, BorderStyleType, bsNone);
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

// Without a border line, two bevels of BevelWidth 2 and a BorderWidth of 3 give 3 + 2 + 2 = 7
// pixels on each side.
int32_t TPanel::FrameWidth() const {
  int32_t w = BorderSize(FBorderStyle) + FBorderWidth;
  if (FBevelOuter != bvNone) w += FBevelWidth;
  if (FBevelInner != bvNone) w += FBevelWidth;
  return w;
}

void TPanel::AdjustClientRect(TRect& Rect) {
  TWinControl::AdjustClientRect(Rect);
  const int32_t w = FrameWidth();
  Rect = vitrel::Rect(Rect.Left + w, Rect.Top + w, Rect.Right - w, Rect.Bottom - w);
}

void TPanel::PaintWindow(TCanvas* Canvas) {
  TRect r = ClientRect();
  TControlLook::Fill(Canvas, r, Color());
  r = DrawBorder(Canvas, r, FBorderStyle);
  r = DrawBevel(Canvas, r, FBevelOuter, FBevelWidth);
  // The border keeps the fill colour. It comes off between the two bevels, so the inner one starts
  // BorderWidth pixels inside the outer one.
  r = Rect(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth,
           r.Bottom - FBorderWidth);
  r = DrawBevel(Canvas, r, FBevelInner, FBevelWidth);
  Canvas->SetFont(Font());
  // The caption gets only what is left inside the inner bevel.
  TControlLook::Text(Canvas, r, Caption(), FAlignment, Enabled(), Font()->Color());
}

}  // namespace vitrel
