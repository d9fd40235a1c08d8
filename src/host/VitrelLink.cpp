/*
 * Forwards change and hit-test calls to handlers that may be unassigned, and leaves the host on
 * destruction.
 */
#include "host/VitrelLink.h"

#include "host/CustomVitrel.h"

namespace vitrel {

TVitrelLink::~TVitrelLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TVitrelLink::Change() {
  if (FOnChange) FOnChange();
}

bool TVitrelLink::HitTest(const TPoint& Value) {
  if (!FOnHitTest) return false;
  return FOnHitTest(FSender, Value);
}

}  // namespace vitrel
