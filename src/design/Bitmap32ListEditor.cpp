/*
 * Edits an image list's bitmaps in a modal dialog and writes them back only on mrOk, so any other
 * way of closing it leaves the list as it was.
 */
#include "design/Bitmap32ListEditor.h"

#include "design/FormBitmap32Collection.h"
#include "imaging/ImageList.h"
#include "platform/controls/Application.h"

namespace vitrel {

TPropertyAttributes TBitmap32ListEditor::GetAttributes() const {
  return TPropertyAttributes{paDialog};
}

void TBitmap32ListEditor::Edit() {
  auto* list = As<TBitmaps32List>(GetComponent(0));
  TFFormBitmap32Collection* window = NewForm<TFFormBitmap32Collection>(Application);
  try {
    window->FBitmaps32List = list;
    window->SetBitmap32Collection(list->Images());
    if (window->ShowModal() == mrOk) {
      list->Images()->Assign(window->Bitmap32Collection());
      // The designed form changed; the designer records it and saves it.
      Modified();
    }
  } catch (...) {
    // Frees the window before an error from the dialog or the copying goes on.
    window->Free();
    throw;
  }
  window->Free();
}

}  // namespace vitrel
