/*
 * The names of both text alignments, listed in the ordinal order of their enums.
 */
#include "platform/framework/Alignment.h"

#include "platform/framework/PropInfo.h"

namespace vitrel {

const TEnumType AlignmentType{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
const TEnumType TextLayoutType{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};

}  // namespace vitrel
