// The keys that move the current line of a list (list boxes, list views).
#pragma once

#include <algorithm>

#include "platform/windows/Keyboard.h"

namespace vitrel {

// The line Key moves the current line of a list of Count lines to, Current
// being -1 while there is none and a page Page lines; -1 for any other key.
inline int ListKeyTarget(WORD Key, int Current, int Count, int Page) {
  const int last = Count - 1;
  switch (Key) {
    case VK_UP:
      return Current <= 0 ? 0 : Current - 1;
    case VK_DOWN:
      return std::min(Current + 1, last);
    case VK_HOME:
      return 0;
    case VK_END:
      return last;
    case VK_PRIOR:
      return std::max(0, Current - Page + 1);
    case VK_NEXT:
      return std::min(last, std::max(Current, 0) + Page - 1);
    default:
      return -1;
  }
}

}  // namespace vitrel
