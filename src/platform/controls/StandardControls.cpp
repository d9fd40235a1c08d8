#include "platform/controls/StandardControls.h"

#include "platform/controls/Action.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/PictureDialog.h"
#include "platform/controls/PopupMenu.h"
#include "platform/framework/ClassRegistry.h"

namespace vitrel {

void RegisterStandardControls() {
  RegisterClasses<TForm, TPopupMenu, TMenuItem, TActionList, TAction, TImageList, TButton,
                  TOpenDialog, TSaveDialog, TOpenPictureDialog, TSavePictureDialog>();
}

}  // namespace vitrel
