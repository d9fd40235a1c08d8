// Lossless saving: a form file's tree with only what changed since it was
// read. Original is the tree as the file holds it, Baseline what the writer
// gave right after reading it, Current what the writer gives now. Whatever
// Baseline and Current agree on keeps the file's own form (its order, value
// types and anything the writer would put otherwise); only the properties
// and objects that differ are taken from Current.
#pragma once

#include <map>
#include <string>

#include "platform/framework/FormData.h"

namespace vitrel {

// Origins maps the name of each component in Current that was read from the
// file to the name it has there (so renamed ones still match); a component
// not in it is new and written whole.
TFormObject MergeFormChanges(const TFormObject& Original, const TFormObject& Baseline,
                             const TFormObject& Current,
                             const std::map<std::string, std::string>& Origins);

}  // namespace vitrel
