#include "platform/controls/Frame.h"

#include "platform/framework/PropInfo.h"

namespace vitrel {

TFrame::TFrame(TComponent* AOwner) : TScrollBox(AOwner) {
  SetBorderStyle(bsNone);
  SetTabStop(false);
  SetBounds(0, 0, 320, 240);
}

void TFrame::Publish(TPublisher<TFrame>& p) {
  p.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, BorderStyleType,
         bsNone);
  PublishTabs(p, false);
}

}  // namespace vitrel
