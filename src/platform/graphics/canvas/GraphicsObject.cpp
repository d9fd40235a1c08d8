/*
 * Passes a change on to OnChange, which TPen's setters reach after storing the new value.
 */
#include "platform/graphics/canvas/GraphicsObject.h"

namespace vitrel {

void TGraphicsObject::Changed() {
  OnChange(this);
}

}  // namespace vitrel
