// TOpenPictureDialog and TSavePictureDialog: file dialogs for pictures, which
// show the picture under the cursor below the list. Their filter starts as
// the image formats the codecs read.
#pragma once

#include "platform/controls/OpenDialog.h"

namespace vitrel {

// "All (*.png;...)|*.png;...|PNG image (*.png)|*.png|..."
const std::string& PictureFilter();

class TOpenPictureDialog : public TOpenDialog {
  VITREL_CLASS(TOpenPictureDialog, TOpenDialog)

  explicit TOpenPictureDialog(TComponent* AOwner);

 protected:
  TFileDialogRequest Request() const override;
  const std::string& DefaultFilter() const override { return PictureFilter(); }
};

class TSavePictureDialog : public TOpenPictureDialog {
  VITREL_CLASS(TSavePictureDialog, TOpenPictureDialog)

  explicit TSavePictureDialog(TComponent* AOwner) : TOpenPictureDialog(AOwner) {}

 protected:
  TFileDialogKind Kind() const override { return fdSave; }
};

}  // namespace vitrel
