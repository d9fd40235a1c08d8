// Moving a registration link (image list, host or followed control) when the
// property that names its sender changes.
#pragma once

#include "platform/framework/Component.h"

namespace vitrel {

// Takes Link off the sender it is registered with and registers it with
// Value (nil: with none), asking Value to tell Listener when it goes. The
// link, not a stored pointer, says where it is registered: a sender being
// destroyed has released it already and must not be called.
template <class TLink, class TSender>
void MoveLink(TLink& Link, TSender* Value, TComponent* Listener) {
  if (TSender* old = Link.Sender()) old->UnRegisterChanges(&Link);
  if (!Value) return;
  Value->RegisterChanges(&Link);
  Value->FreeNotification(Listener);
}

}  // namespace vitrel
