// The inspector's editor of an image list's Images: the dialog button opens
// the bitmap collection editor on a copy; OK copies the result back.
#pragma once

#include "platform/design/StandardProperties.h"

namespace vitrel {

class TBitmap32ListEditor : public TClassProperty {
  VITREL_CLASS(TBitmap32ListEditor, TClassProperty)
  using TClassProperty::TClassProperty;

  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

}  // namespace vitrel
