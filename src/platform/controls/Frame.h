// TFrame: a container designed on its own and placed on forms, scrolling
// its children like a scroll box but without a frame of its own.
#pragma once

#include "platform/controls/ScrollBox.h"

namespace vitrel {

class TFrame : public TScrollBox {
  VITREL_CLASS(TFrame, TScrollBox)

  explicit TFrame(TComponent* AOwner);
  static void Publish(TPublisher<TFrame>& p);
};

}  // namespace vitrel
