#include "platform/framework/Alignment.h"

#include "platform/framework/PropInfo.h"

namespace vitrel {

const TEnumType AlignmentType{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};

}  // namespace vitrel
