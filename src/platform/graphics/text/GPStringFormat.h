// How a string is placed in its layout rectangle: horizontal alignment, line
// (vertical) alignment and format flags. Without flags text wraps at word
// boundaries (breaking words longer than a line) and is clipped to the
// rectangle.
#pragma once

#include <cstdint>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

class TGPStringFormat {
 public:
  explicit TGPStringFormat(int32_t formatFlags = 0, uint16_t language = 0);

  Status SetAlignment(StringAlignment align);
  StringAlignment GetAlignment() const { return FAlignment; }
  Status SetLineAlignment(StringAlignment align);
  StringAlignment GetLineAlignment() const { return FLineAlignment; }
  Status SetFormatFlags(int32_t flags);
  int32_t GetFormatFlags() const { return FFlags; }
  uint16_t GetLanguage() const { return FLanguage; }
  Status GetLastStatus() const { return FStatus; }

 private:
  StringAlignment FAlignment = StringAlignmentNear;
  StringAlignment FLineAlignment = StringAlignmentNear;
  int32_t FFlags = 0;
  uint16_t FLanguage = 0;
  mutable Status FStatus = Ok;
};

}  // namespace vitrel
