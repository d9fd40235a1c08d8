// What a property editor offers the inspector.
#pragma once

#include <cstdint>

#include "platform/framework/Set.h"

namespace vitrel {

enum TPropertyAttribute : uint8_t {
  paValueList,      // GetValues lists the values (a drop-down)
  paSubProperties,  // GetProperties lists sub-properties (expands in place)
  paDialog,         // Edit opens a dialog (a "..." button)
  paMultiSelect,    // shown when several components are selected
  paAutoUpdate,     // SetValue on every keystroke
  paSortList,       // the value list is shown sorted
  paReadOnly,       // the value text cannot be typed
  paRevertable,     // can be reverted to the inherited value
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

}  // namespace vitrel
