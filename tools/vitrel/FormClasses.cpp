/*
 * Fills the class registry that GetClass searches; unless this has run, PrepareForm cannot tell
 * known components from unknown ones.
 */
#include "FormClasses.h"

#include "PreviewForm.h"
#include "controls/LayerClasses.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/ClassRegistry.h"

namespace vitrel::tool {

void RegisterFormClasses() {
  RegisterStandardControls();
  RegisterClasses<TStandInForm, TPreviewForm>();
  RegisterLayerClasses();
}

}  // namespace vitrel::tool
