// Custom drawing of inspector rows and of the entries of a value list. A
// property editor that implements one of these interfaces draws for itself;
// the default routines draw as the inspector does without them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Types.h"

namespace vitrel {

class TCanvas;
class TPropertyEditor;

class ICustomPropertyListDrawing {
 public:
  virtual ~ICustomPropertyListDrawing() = default;
  // The width the drop-down list needs for Value; AWidth comes in as the
  // inspector proposes.
  virtual void ListMeasureWidth(const std::string& Value, TCanvas* ACanvas, int32_t& AWidth) = 0;
  // The height of the entry; AHeight comes in as the inspector proposes.
  virtual void ListMeasureHeight(const std::string& Value, TCanvas* ACanvas, int32_t& AHeight) = 0;
  virtual void ListDrawValue(const std::string& Value, TCanvas* ACanvas, const TRect& ARect,
                             bool ASelected) = 0;
};

class ICustomPropertyDrawing {
 public:
  virtual ~ICustomPropertyDrawing() = default;
  virtual void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) = 0;
  virtual void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) = 0;
};

// The entry's text in ARect, one pixel in from its left edge, vertically
// centred, over the canvas's brush (the inspector sets the brush and font
// colours for a selected entry before it calls).
void DefaultPropertyListDrawValue(const std::string& Value, TCanvas* ACanvas, const TRect& ARect,
                                  bool ASelected);
// The row's property name.
void DefaultPropertyDrawName(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect);
// The row's value as the inspector shows it (GetVisualValue).
void DefaultPropertyDrawValue(TPropertyEditor* Prop, TCanvas* ACanvas, const TRect& ARect);

}  // namespace vitrel
