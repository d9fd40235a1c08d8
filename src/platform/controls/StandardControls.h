// The classes of the standard controls, for form files: forms, menus,
// actions, image lists, dialogs and the control kinds. Programs that read
// ordinary forms call RegisterStandardControls once before reading.
#pragma once

namespace vitrel {

void RegisterStandardControls();

}  // namespace vitrel
