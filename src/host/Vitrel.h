// TVitrel: the host as application developers place it on a form. It
// publishes the host's properties and adds no behaviour.
#pragma once

#include "host/CustomVitrel.h"

namespace vitrel {

class TVitrel : public TCustomVitrel {
  VITREL_CLASS(TVitrel, TCustomVitrel)

  // Out of line, so that whoever makes a TVitrel also links its registration.
  explicit TVitrel(TComponent* AOwner);
};

}  // namespace vitrel
