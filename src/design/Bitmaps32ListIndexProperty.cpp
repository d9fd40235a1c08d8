/*
 * Offers the indexes of an image list as drop-down values and draws each row as a picture followed
 * by its number. GetValues produces the strings and ListDrawValue parses them back, so both must
 * agree on plain decimal text. Both get the list through GetImages, which is asked again at each
 * call and may return null.
 */
#include "design/Bitmaps32ListIndexProperty.h"

#include <exception>

#include "controls/CustomLayerControl.h"
#include "controls/EffectSettings.h"
#include "host/CustomVitrel.h"
#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/ImageList.h"
#include "platform/framework/Exceptions.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

namespace {

constexpr int32_t ThumbnailSize = 32;
// Leaves 8 pixels between the 32 pixel thumbnail and the number in a row that starts at 0.
constexpr int32_t TextIndent = 40;

}  // namespace

TPropertyAttributes TCustomBitmaps32ListIndexProperty::GetAttributes() const {
  TPropertyAttributes attributes = TIntegerProperty::GetAttributes();
  attributes.Include(paValueList);
  attributes.Include(paDialog);
  // Excluded last, so these stay off whatever the base class reports. Sorted as text, "10" would
  // come before "2"; and GetImages looks at component 0 alone, which suits a single selection.
  for (TPropertyAttribute a :
       {paSubProperties, paMultiSelect, paAutoUpdate, paSortList, paReadOnly})
    attributes.Exclude(a);
  return attributes;
}

void TCustomBitmaps32ListIndexProperty::GetValues(const TGetStrProc& Proc) const {
  TBitmaps32List* images = Images();
  if (!images) return;
  for (int32_t i = 0; i < images->Images()->Count(); ++i) Proc(std::to_string(i));
}

// The empty body leaves the width as the caller passed it.
void TCustomBitmaps32ListIndexProperty::ListMeasureWidth(const std::string&, TCanvas*, int32_t&) {}

void TCustomBitmaps32ListIndexProperty::ListMeasureHeight(const std::string&, TCanvas*,
                                                          int32_t& AHeight) {
  AHeight = ThumbnailSize;
}

void TCustomBitmaps32ListIndexProperty::ListDrawValue(const std::string& Value, TCanvas* ACanvas,
                                                      const TRect& ARect, bool ASelected) {
  TRect textRect = ARect;
  textRect.Left += TextIndent;
  std::exception_ptr failure;
  try {
    const int32_t index = std::stoi(Value);
    TBitmaps32List* images = Images();
    // Without a list no index is valid, as with one that is too short.
    if (!images) throw EListError(Format("List index out of bounds (%d)", index));
    TBitmap32* bitmap = images->GetBitmap32(index);
    const TRect source{0, 0, bitmap->Width(), bitmap->Height()};
    // A row whose top is 64 gets the rectangle (0, 64, 32, 96), whatever the size of the bitmap.
    const TRect thumbnail{0, ARect.Top, ThumbnailSize, ARect.Top + ThumbnailSize};
    // Fills the whole row, since the text drawing below is given only the part from textRect.Left
    // on.
    ACanvas->FillRect(ARect);
    PaintBitmapList(bitmap, ACanvas->Handle(), source, thumbnail, 255);
  } catch (...) {
    failure = std::current_exception();
  }
  DefaultPropertyListDrawValue(Value, ACanvas, textRect, ASelected);
  if (failure) std::rethrow_exception(failure);
}

void TCustomBitmaps32ListIndexProperty::PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool) {
  DefaultPropertyDrawName(this, ACanvas, ARect);
}

void TCustomBitmaps32ListIndexProperty::PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool) {
  DefaultPropertyDrawValue(this, ACanvas, ARect);
}

// A settings object without a control, or an object of no kind tested here, gives null: GetValues
// then lists nothing and ListDrawValue raises its index error.
TBitmaps32List* TBitmaps32ListIndexProperty::GetImages() const {
  TPersistent* edited = GetComponent(0);
  if (auto* control = dynamic_cast<TCustomLayerControl*>(edited)) return control->Images();
  if (auto* settings = dynamic_cast<TEffectPersistent*>(edited))
    return settings->CustomLayerControl() ? settings->CustomLayerControl()->Images() : nullptr;
  if (auto* host = dynamic_cast<TCustomVitrel*>(edited)) return host->Images();
  return nullptr;
}

}  // namespace vitrel
