// The form files of the editor windows, compiled into the program from
// src/design/forms/*.dfm.
#pragma once

namespace vitrel {

// Registers each form file for its class (TFFormBitmap32Collection,
// TFBitmap32Test, TFormTransformCollection, TFEditorMessage) and the classes
// themselves, so that NewForm reads them.
void RegisterEditorFormResources();

}  // namespace vitrel
