// The design packages this program loads, in the builder's order: the
// platform's standard controls, then the product's design unit when this
// build has it.
#pragma once

#include <string>
#include <vector>

namespace vitrel::tool {

// Adds them (once) and loads every package added and not loaded yet;
// returns the names loaded now.
std::vector<std::string> LoadDesignerPackages();

}  // namespace vitrel::tool
