/*
 * Registers the platform's own component classes on four palette pages and describes that routine
 * as a package. The description carries only a name, a load order and a function pointer, so
 * nothing is registered until whoever loads the package calls the pointer.
 */
#include "platform/design/StandardPackage.h"

#include "platform/controls/ActionList.h"
#include "platform/controls/Bevel.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Button.h"
#include "platform/controls/Image.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/Panel.h"
#include "platform/controls/PictureDialog.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/ToolBar.h"
#include "platform/design/DesignRegistry.h"

namespace vitrel {

void RegisterStandardDesignPackage() {
  // Menu items, actions and tool buttons are made inside their holders, not
  // placed on a form, so they have no palette button; they are still read.
  RegisterStandardControls();
  // A class gets its place on a page by having its ClassInfo in one of these lists, and its header
  // has to be included above for that.
  RegisterComponents("Standard",
                     {TPopupMenu::ClassInfo(), TLabel::ClassInfo(), TButton::ClassInfo(),
                      TListBox::ClassInfo(), TPanel::ClassInfo(), TActionList::ClassInfo()});
  RegisterComponents("Additional",
                     {TBitBtn::ClassInfo(), TSpeedButton::ClassInfo(), TImage::ClassInfo(),
                      TBevel::ClassInfo(), TScrollBox::ClassInfo()});
  RegisterComponents("Win32",
                     {TImageList::ClassInfo(), TListView::ClassInfo(), TToolBar::ClassInfo()});
  RegisterComponents("Dialogs", {TOpenDialog::ClassInfo(), TSaveDialog::ClassInfo(),
                                 TOpenPictureDialog::ClassInfo(), TSavePictureDialog::ClassInfo()});
}

TDesignPackage StandardDesignPackage() {
  // The routine is passed by address, not called, so asking for the description leaves the
  // registry unchanged and can be repeated.
  return {"StandardControls", poStandard, &RegisterStandardDesignPackage};
}

}  // namespace vitrel
