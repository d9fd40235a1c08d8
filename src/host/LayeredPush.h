// The layered-window push, kept apart from the control headers: the window
// manager's layered-window header and the framework's colour header both
// define RGB.
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"
#include "platform/graphics/Gdi.h"
#include "platform/windows/Handles.h"

namespace vitrel {

// Whether the platform offers UpdateLayeredWindow (bound on the way).
bool LayeredWindowsAvailable();
// The shared push parameters as every host starts them: source-over with
// per-pixel alpha, constant alpha 255, origin (0, 0).
void ResetPushParameters();
// Pushes Width x Height premultiplied pixels of Source to Wnd with the
// constant alpha Alpha; the window keeps its position and takes the size.
// With Changed, only that part differs from the picture pushed before.
void PushPicture(HWND Wnd, HDC Source, int32_t Width, int32_t Height, uint8_t Alpha,
                 const TRect* Changed = nullptr);

}  // namespace vitrel
