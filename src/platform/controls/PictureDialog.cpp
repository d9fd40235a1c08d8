/*
 * Supplies the filter that picture dialogs start with and turns on the picture preview in the
 * request built by the base class.
 */
#include "platform/controls/PictureDialog.h"

namespace vitrel {

const std::string& PictureFilter() {
  // Description and patterns alternate, split by "|". A new format needs its patterns in both
  // halves of the first entry as well as an entry of its own.
  static const std::string filter =
      "All (*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.webp)|"
      "*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.webp|"
      "Portable network graphics (*.png)|*.png|JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
      "Bitmaps (*.bmp)|*.bmp|GIF Image (*.gif)|*.gif|TIFF Image (*.tif;*.tiff)|*.tif;*.tiff|"
      "WebP Image (*.webp)|*.webp";
  return filter;
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
  SetFilter(PictureFilter());
}

TFileDialogRequest TOpenPictureDialog::Request() const {
  TFileDialogRequest r = TOpenDialog::Request();
  r.PreviewPictures = true;
  return r;
}

}  // namespace vitrel
