// Writing a changed form tree back into the text it was read from: what did
// not change keeps its lines exactly (layout, indentation, line breaks,
// number and string spellings), and only changed or new properties and
// objects are written anew, in the file's own line breaks.
#pragma once

#include <optional>
#include <string>

#include "platform/framework/FormData.h"

namespace vitrel {

// Original is the tree ReadTextForm gave for Text (with its lines); Output is
// a tree made from it (MergeFormChanges), whose elements still carrying the
// lines of Original are the unchanged ones. The result reads back as Output;
// none when Text is laid out in a way this cannot follow (several elements
// on one line), so that the caller writes the whole text instead.
std::optional<std::string> PatchTextForm(const std::string& Text, const TFormObject& Original,
                                         const TFormObject& Output);

}  // namespace vitrel
