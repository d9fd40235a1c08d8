// The design unit Vitrelreg32: what the builder calls when it loads the
// package, and the package itself.
#pragma once

#include "platform/design/DesignPackage.h"

namespace vitrel::Vitrelreg32 {

// The palette page "Vitrel2013" with the seven components, the property
// editors of images, image indexes and transformation chains, and the
// component editor of every component.
void Register();

// The package the builder loads: Register, after the standard controls.
TDesignPackage Package();

}  // namespace vitrel::Vitrelreg32
