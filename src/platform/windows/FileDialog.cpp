#include "platform/windows/FileDialog.h"

#include "platform/windows/Input.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowManager.h"

namespace vitrel {
using namespace wm;

TFileDialogAnswer RunFileDialog(HWND owner, const TFileDialogRequest& request) {
  TFileDialogRequest asked = request;
  asked.Owner = owner && IsWindow(owner) ? HandleValue(TopLevelOf(owner)) : 0;
  // A press that opened the dialog must not stay captured behind it.
  ReleaseCapture();
  return WM().Widgetset().RunFileDialog(asked);
}

}  // namespace vitrel
