// The text form of form files (`object Name: TClass ... end`): reading it into
// a TFormObject tree with the value types the binary writer would choose, and
// writing a tree in the classic layout.
#pragma once

#include <string>
#include <string_view>

#include "platform/framework/FormData.h"

namespace vitrel {

// Accepts UTF-8 text (a leading byte-order mark is skipped) with LF or CRLF
// line breaks. Raises EParserError naming the line, the column and what was
// expected.
TFormObject ReadTextForm(std::string_view text);

// Writes UTF-8 with LF line breaks, two spaces per level. Raises EWriteError
// for a tree the text cannot hold: names that are no identifiers, infinite
// or NaN floats, nesting beyond the readers' limits.
std::string WriteTextForm(const TFormObject& root);

}  // namespace vitrel
