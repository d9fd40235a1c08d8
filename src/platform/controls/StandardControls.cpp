/*
 * Registers the stock form, dialog, menu and control classes in one explicit call. Nothing here
 * registers itself at startup, so a program that reads forms has to make that call first. The
 * includes supply the class definitions for the template lists, so a new kind needs both its
 * header and an entry in a list.
 */
#include "platform/controls/StandardControls.h"

#include "platform/controls/Action.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/Bevel.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DataModule.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/Frame.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Image.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/MainMenu.h"
#include "platform/controls/Memo.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/PaintBox.h"
#include "platform/controls/Panel.h"
#include "platform/controls/PictureDialog.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/RadioGroup.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/StaticText.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TabSheet.h"
#include "platform/controls/Timer.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ToolButton.h"
#include "platform/controls/TrackBar.h"
#include "platform/controls/TreeView.h"
#include "platform/framework/ClassRegistry.h"

namespace vitrel {

void RegisterStandardControls() {
  // TMenuItem is registered in its own right beside TPopupMenu, and it also serves TMainMenu
  // further down.
  RegisterClasses<TForm, TPopupMenu, TMenuItem, TActionList, TAction, TImageList, TButton,
                  TOpenDialog, TSaveDialog, TOpenPictureDialog, TSavePictureDialog>();
  // TToolButton goes with TToolBar in the same way, as a class of its own next to its container.
  RegisterClasses<TPanel, TLabel, TBevel, TScrollBox, TImage, TBitBtn, TSpeedButton, TListBox,
                  TListView, TToolBar, TToolButton>();
  // TTabSheet accompanies TPageControl, but TStatusBar stands alone: its panels are collection
  // items, and TStatusPanels passes their ClassInfo to its base class itself.
  RegisterClasses<TEdit, TCheckBox, TComboBox, TStatusBar, TSplitter, TPageControl, TTabSheet>();
  // What ordinary forms hold besides.
  RegisterClasses<TGroupBox, TRadioButton, TMainMenu, TTimer, TShape, TPaintBox, TStaticText,
                  TTrackBar, TProgressBar, TFrame, TDataModule, TMemo, TRadioGroup, TTreeView,
                  TStringGrid>();
}

}  // namespace vitrel
