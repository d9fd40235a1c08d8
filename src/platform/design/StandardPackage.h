// The design package of the platform's standard controls: their palette
// pages. The builder loads it before every product package.
#pragma once

#include "platform/design/DesignPackage.h"

namespace vitrel {

// The pages "Standard", "Additional", "Win32" and "Dialogs".
void RegisterStandardDesignPackage();

// Named "StandardControls", loaded first (poStandard).
TDesignPackage StandardDesignPackage();

}  // namespace vitrel
