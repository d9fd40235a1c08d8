// TAlignment: the framework's horizontal alignment of text, shared by the
// controls and the text drawing of the imaging unit.
#pragma once

#include <cstdint>

namespace vitrel {

struct TEnumType;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
extern const TEnumType AlignmentType;

}  // namespace vitrel
