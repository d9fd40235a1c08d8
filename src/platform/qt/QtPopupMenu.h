// Popup menus as real QMenus.
#pragma once

#include <vector>

#include "platform/widgetset/Widgetset.h"

namespace vitrel::qt {

// Shows the menu at a screen point until the user chooses or dismisses it; the
// command of the chosen item, 0 when dismissed.
uint32_t RunPopupMenu(const std::vector<TPopupMenuItem>& items, TPoint screen);

}  // namespace vitrel::qt
