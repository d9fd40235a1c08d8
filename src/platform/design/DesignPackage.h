// Design packages: a library's registration function, which the builder
// calls once at start. The platform's standard controls come first, then the
// product's design units, each group in the order its packages were added.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vitrel {

enum TPackageOrder : uint8_t { poStandard, poProduct };

struct TDesignPackage {
  std::string Name;
  TPackageOrder Order = poProduct;
  std::function<void()> Register;
};

// Adds a package; raises Exception for a name already added.
void AddDesignPackage(TDesignPackage Package);
// Calls the Register of every package not loaded yet, in order; returns the
// names it loaded. A Register that raises stops the load with that error,
// naming the package; the packages before it stay loaded.
std::vector<std::string> LoadDesignPackages();
const std::vector<TDesignPackage>& DesignPackages();

}  // namespace vitrel
