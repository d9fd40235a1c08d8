// The common base of fonts, pens and brushes: a persistent object that tells
// its owner (a canvas, a control) when one of its properties changes.
#pragma once

#include "platform/framework/Events.h"
#include "platform/framework/Persistent.h"

namespace vitrel {

class TGraphicsObject : public TPersistent {
  VITREL_CLASS(TGraphicsObject, TPersistent)

  TNotifyEvent OnChange;

 protected:
  // Fires OnChange with this object as the sender.
  virtual void Changed();
};

}  // namespace vitrel
