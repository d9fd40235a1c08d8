/*
 * Keeps the added design packages in one shared list; nothing of a package runs until
 * LoadDesignPackages calls its Register, and a further call takes only those not loaded yet.
 */
#include "platform/design/DesignPackage.h"

#include <algorithm>

#include "platform/framework/Exceptions.h"
#include "platform/framework/Object.h"

namespace vitrel {

namespace {

struct TPackages {
  std::vector<TDesignPackage> List;
  std::vector<bool> Loaded;
};

TPackages& Packages() {
  static TPackages packages;
  return packages;
}

}  // namespace

void AddDesignPackage(TDesignPackage Package) {
  TPackages& p = Packages();
  for (const TDesignPackage& known : p.List)
    if (SameText(known.Name, Package.Name))
      throw Exception("Design package " + Package.Name + " is added already");
  if (!Package.Register) throw Exception("Design package " + Package.Name + " has no Register");
  p.List.push_back(std::move(Package));
  p.Loaded.push_back(false);
}

std::vector<std::string> LoadDesignPackages() {
  TPackages& p = Packages();
  std::vector<size_t> order(p.List.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indexes keeps List and Loaded in step: with product A, standard B and product C added,
  // order becomes 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return p.List[a].Order < p.List[b].Order; });
  std::vector<std::string> loaded;
  for (size_t i : order) {
    if (p.Loaded[i]) continue;
    try {
      p.List[i].Register();
    } catch (const Exception& e) {
      throw Exception("Design package " + p.List[i].Name + ": " + e.Message());
    }
    // Set only after Register returns, so a package that raised is tried again at the next call.
    p.Loaded[i] = true;
    loaded.push_back(p.List[i].Name);
  }
  return loaded;
}

const std::vector<TDesignPackage>& DesignPackages() {
  return Packages().List;
}

}  // namespace vitrel
