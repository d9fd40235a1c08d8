// A list of selected objects as the designer and its design windows pass it
// around; it does not own them.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/framework/Exceptions.h"
#include "platform/framework/Persistent.h"

namespace vitrel {

class TDesignerSelections {
 public:
  TDesignerSelections() = default;
  // Adds an object once; returns its index.
  int Add(TPersistent* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) return static_cast<int>(it - FItems.begin());
    FItems.push_back(Item);
    return Count() - 1;
  }
  bool Remove(TPersistent* Item) { return std::erase(FItems, Item) > 0; }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
  TPersistent* Items(int Index) const {
    if (Index < 0 || Index >= Count())
      throw EListError(Format("List index out of bounds (%d)", Index));
    return FItems[static_cast<size_t>(Index)];
  }
  bool Contains(const TPersistent* Item) const {
    return std::find(FItems.begin(), FItems.end(), Item) != FItems.end();
  }
  const std::vector<TPersistent*>& List() const { return FItems; }
  bool operator==(const TDesignerSelections& Other) const { return FItems == Other.FItems; }

 private:
  std::vector<TPersistent*> FItems;
};

}  // namespace vitrel
