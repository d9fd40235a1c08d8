#include "platform/controls/LoadedIndexCheck.h"

#include "platform/controls/ImageList.h"
#include "platform/framework/Exceptions.h"

namespace vitrel {

void CheckLoadedIndex(const char* Property, int32_t Index, int32_t Count) {
  if (Index < -1 || Index >= Count)
    throw EPropertyValueError(Property, Format("List index out of bounds (%d)", Index));
}

void CheckLoadedImageIndex(const char* Property, const TCustomImageList* Images, int32_t Index) {
  if (!Images || Index < Images->Count()) return;
  throw EPropertyValueError(Property,
                            Format("Image index %d is out of range (the list has %d images)",
                                   Index, Images->Count()));
}

}  // namespace vitrel
