#include "FormClasses.h"

#include "PreviewForm.h"
#include "controls/LayerClasses.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/framework/ClassRegistry.h"

namespace vitrel::tool {

void RegisterFormClasses() {
  RegisterClasses<TForm, TStandInForm, TPreviewForm, TPopupMenu, TMenuItem>();
  RegisterLayerClasses();
}

}  // namespace vitrel::tool
