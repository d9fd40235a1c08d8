// The inspector's editor of a shadow control's Transformation: the dialog
// button opens the transformation collection editor for the control.
#pragma once

#include <string>

#include "platform/design/PropertyEditor.h"

namespace vitrel {

class TTransform32ListEditor : public TPropertyEditor {
  VITREL_CLASS(TTransform32ListEditor, TPropertyEditor)
  using TPropertyEditor::TPropertyEditor;

  TPropertyAttributes GetAttributes() const override;
  // "(TTransform32ListEditor)", whatever the chain holds.
  std::string GetValue() const override;
  // Raises the framework's invalid-cast error for anything but a shadow.
  void Edit() override;
};

}  // namespace vitrel
