/*
 * Re-points a change link: the old list drops it before the new one registers it.
 */
#include "host/ImageListLink.h"

#include "imaging/ImageList.h"

namespace vitrel {

void LinkImageList(TChangeLink& Link, TBitmaps32List* Value, TComponent* Listener) {
  if (TBitmaps32List* old = Link.Sender()) old->UnRegisterChanges(&Link);
  if (!Value) return;
  Value->RegisterChanges(&Link);
  Value->FreeNotification(Listener);
}

}  // namespace vitrel
