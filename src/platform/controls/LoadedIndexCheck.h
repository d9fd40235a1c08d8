// Indexes a form file gives before what they point into is read (the lines of
// a list, the images of a list its owner names): a kind checks them once the
// whole form is there, from its Loaded, and an index that points nowhere is a
// read error the reader reports at the property's line or offset.
#pragma once

#include <cstdint>

namespace vitrel {

class TCustomImageList;

// EPropertyValueError "List index out of bounds (Index)" for Property when
// Index is not -1 and not below Count.
void CheckLoadedIndex(const char* Property, int32_t Index, int32_t Count);

// EPropertyValueError "Image index Index is out of range (the list has N
// images)" for Property when Images is there and Index is not below its count.
// Negative indexes are "no image"; without a list nothing is checked (the
// index stays for the list that may come later).
void CheckLoadedImageIndex(const char* Property, const TCustomImageList* Images, int32_t Index);

}  // namespace vitrel
