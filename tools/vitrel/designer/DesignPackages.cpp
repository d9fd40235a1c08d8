/*
 * Registers the form classes and the design packages on the first call only, by way of a static
 * initializer, then loads on each call whatever is still waiting.
 */
#include "designer/DesignPackages.h"

#include "FormClasses.h"
#include "platform/design/DesignPackage.h"
#include "platform/design/StandardPackage.h"
#ifdef VITREL_HAVE_VITRELREG32
#include "design/Register.h"
#endif

namespace vitrel::tool {

std::vector<std::string> LoadDesignerPackages() {
  static const bool added = [] {
    RegisterFormClasses();
    AddDesignPackage(StandardDesignPackage());
#ifdef VITREL_HAVE_VITRELREG32
    AddDesignPackage(Vitrelreg32::Package());
#endif
    return true;
  }();
  (void)added;
  return LoadDesignPackages();
}

}  // namespace vitrel::tool
