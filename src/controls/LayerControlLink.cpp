/*
 * Passes a change on to OnChange when one is set, and unregisters on destruction.
 */
#include "controls/LayerControlLink.h"

#include "controls/CustomLayerControl.h"

namespace vitrel {

TLayerControlLink::~TLayerControlLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TLayerControlLink::Change() {
  if (FOnChange) FOnChange();
}

}  // namespace vitrel
