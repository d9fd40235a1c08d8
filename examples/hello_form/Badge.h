// A small custom-painted graphic control: a filled rectangle with a frame and
// its caption centred in white.
#pragma once

#include "platform/controls/GraphicControl.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"

// Paints a framed box in the published colour, then the caption over it in white, whatever colour
// the published font has.
class TBadge : public vitrel::TGraphicControl {
  VITREL_CLASS(TBadge, vitrel::TGraphicControl)

  explicit TBadge(vitrel::TComponent* AOwner) : vitrel::TGraphicControl(AOwner) {
    SetBounds(0, 0, 100, 40);
  }

  static void Publish(vitrel::TPublisher<TBadge>& p) {
    PublishCaption(p);
    PublishColor(p, vitrel::clWindow);
    PublishFont(p);
    PublishVisible(p);
    PublishClickEvents(p);
  }

 protected:
  void Paint() override {
    vitrel::TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(vitrel::clBlack);
    c->Rectangle(ClientRect());
    c->Font()->Assign(Font());
    c->Font()->SetColor(vitrel::clWhite);
    // Keeps the text from filling its own background.
    c->Brush()->SetStyle(vitrel::bsClear);
    const vitrel::TSize text = c->TextExtent(Caption());
    // A caption larger than the control gets a negative offset and overhangs evenly.
    c->TextOut((Width() - text.cx) / 2, (Height() - text.cy) / 2, Caption());
    // Restored so that the next Rectangle on this canvas is filled again.
    c->Brush()->SetStyle(vitrel::bsSolid);
  }
};
