// File dialogs of the desktop: the window manager's door to the widgetset's
// dialog, which is modal over its owner's top-level window and blocks the
// caller until the user decides. The queue is not pumped meanwhile.
#pragma once

#include "platform/widgetset/Widgetset.h"
#include "platform/windows/Messages.h"

namespace vitrel {

// What the user chose; not Accepted when cancelled. Owner may be null.
TFileDialogAnswer RunFileDialog(HWND owner, const TFileDialogRequest& request);

}  // namespace vitrel
