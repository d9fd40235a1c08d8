// File dialogs as real QFileDialogs.
#pragma once

#include "platform/widgetset/Widgetset.h"

class QWidget;

namespace vitrel::qt {

// Runs the dialog modally over owner (may be null) and returns the choice.
TFileDialogAnswer RunFileDialog(const TFileDialogRequest& request, QWidget* owner);

}  // namespace vitrel::qt
