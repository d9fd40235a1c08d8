#include "host/Vitrel.h"

#include "platform/framework/ClassRegistry.h"

namespace vitrel {

namespace {
// Form files name the host by this class.
const bool Registered = (RegisterClasses<TVitrel>(), true);
}  // namespace

TVitrel::TVitrel(TComponent* AOwner) : TCustomVitrel(AOwner) {}

}  // namespace vitrel
