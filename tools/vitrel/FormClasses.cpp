/*
 * Registers the form, menu and layer classes by name, so that form files naming them can be read.
 */
#include "FormClasses.h"

#include "controls/LayerClasses.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/framework/ClassRegistry.h"

namespace vitrel::tool {

void RegisterFormClasses() {
  RegisterClasses<TForm, TStandInForm, TPopupMenu, TMenuItem>();
  RegisterLayerClasses();
}

}  // namespace vitrel::tool
