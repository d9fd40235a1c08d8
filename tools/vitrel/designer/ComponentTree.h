// What the designer's component tree lists: the designed form, its
// components under the control that holds them, and under each component
// the items of its collection properties (an image list's pictures, a
// shadow's transformations), each under the property's name, as a form
// designer's structure view shows them.
#pragma once

#include <string>
#include <vector>

namespace vitrel {
class TComponent;
class TPersistent;
}  // namespace vitrel

namespace vitrel::tool {

struct TTreeEntry {
  std::string Text;  // indented two spaces a level
  // What choosing the line picks: a component, or a collection item; the
  // line that names a collection property picks the component that has it.
  TPersistent* Object = nullptr;
  bool IsItem = false;
  bool IsProperty = false;
};

std::vector<TTreeEntry> ComponentTree(TComponent* Root);

}  // namespace vitrel::tool
