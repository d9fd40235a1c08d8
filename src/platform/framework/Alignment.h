// TAlignment and TTextLayout: the framework's horizontal and vertical
// alignment of text, shared by the controls and the text drawing of the
// imaging unit.
#pragma once

#include <cstdint>

namespace vitrel {

struct TEnumType;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
extern const TEnumType AlignmentType;
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
extern const TEnumType TextLayoutType;

}  // namespace vitrel
