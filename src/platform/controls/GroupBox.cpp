#include "platform/controls/GroupBox.h"

#include "platform/controls/ControlLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {

namespace {

constexpr int32_t kCaptionHeight = 16;

}  // namespace

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csDoubleClicks, csOpaque});
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::Publish(TPublisher<TGroupBox>& p) {
  PublishLayout(p);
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

void TGroupBox::AdjustClientRect(TRect& Rect) {
  TWinControl::AdjustClientRect(Rect);
  Rect = vitrel::Rect(Rect.Left + 2, Rect.Top + kCaptionHeight, Rect.Right - 2, Rect.Bottom - 2);
}

void TGroupBox::PaintWindow(TCanvas* Canvas) {
  const TRect all = ClientRect();
  TControlLook::Fill(Canvas, all, Color());
  // An etched frame from the middle of the caption down.
  const TRect frame = Rect(all.Left, all.Top + kCaptionHeight / 2, all.Right, all.Bottom);
  TControlLook::Edge(Canvas, Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom),
                     esRaised);
  Canvas->Brush()->SetColor(clBtnShadow);
  Canvas->FrameRect(Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1));
  if (Caption().empty()) return;
  Canvas->SetFont(Font());
  const int32_t w = Canvas->TextWidth(Caption());
  const TRect text = Rect(8, 0, 8 + w + 4, kCaptionHeight);
  TControlLook::Fill(Canvas, text, Color());
  TControlLook::Text(Canvas, Rect(text.Left + 2, text.Top, text.Right, text.Bottom), Caption(),
                     taLeftJustify, Enabled(), Font()->Color());
}

}  // namespace vitrel
