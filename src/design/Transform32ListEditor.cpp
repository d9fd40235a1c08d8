/*
 * Opens the transformation collection editor from the inspector, passing on the property's
 * designer and component.
 */
#include "design/Transform32ListEditor.h"

#include "controls/ShadowLayerControl.h"
#include "design/FormTransformCollection.h"

namespace vitrel {

TPropertyAttributes TTransform32ListEditor::GetAttributes() const {
  return TPropertyAttributes{paDialog};
}

std::string TTransform32ListEditor::GetValue() const {
  return "(" + ClassName() + ")";
}

void TTransform32ListEditor::Edit() {
  // The cast comes first, so a wrong component raises before any window opens.
  auto* shadow = As<TCustomShadowLayerControl>(GetComponent(0));
  ShowDisplayTransformationCollectionEditor(Designer(), shadow);
}

}  // namespace vitrel
