// The inspector's editor for image indexes (TLayerImageIndex): a drop-down of
// the valid indexes of an image list, each entry with a 32 x 32 thumbnail of
// its image. The value stays an integer that can be typed, -1 included.
#pragma once

#include <cstdint>
#include <string>

#include "platform/design/PropertyDrawing.h"
#include "platform/design/StandardProperties.h"

namespace vitrel {

class TBitmaps32List;

class TCustomBitmaps32ListIndexProperty : public TIntegerProperty,
                                          public ICustomPropertyListDrawing,
                                          public ICustomPropertyDrawing {
  VITREL_CLASS(TCustomBitmaps32ListIndexProperty, TIntegerProperty)
  using TIntegerProperty::TIntegerProperty;

  TPropertyAttributes GetAttributes() const override;
  // "0" to Count - 1 of Images; nothing without a list.
  void GetValues(const TGetStrProc& Proc) const override;

  void ListMeasureWidth(const std::string& Value, TCanvas* ACanvas, int32_t& AWidth) override;
  void ListMeasureHeight(const std::string& Value, TCanvas* ACanvas, int32_t& AHeight) override;
  // The thumbnail at the list's left edge, the number 40 pixels in. The text
  // is drawn also when the thumbnail fails; the error goes on afterwards.
  void ListDrawValue(const std::string& Value, TCanvas* ACanvas, const TRect& ARect,
                     bool ASelected) override;
  void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) override;
  void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) override;

  TBitmaps32List* Images() const { return GetImages(); }

 protected:
  virtual TBitmaps32List* GetImages() const = 0;
};

// The list of the edited object: a layer control's own, the one of the
// control that owns an effect settings object, or the host's.
class TBitmaps32ListIndexProperty : public TCustomBitmaps32ListIndexProperty {
  VITREL_CLASS(TBitmaps32ListIndexProperty, TCustomBitmaps32ListIndexProperty)
  using TCustomBitmaps32ListIndexProperty::TCustomBitmaps32ListIndexProperty;

 protected:
  TBitmaps32List* GetImages() const override;
};

}  // namespace vitrel
