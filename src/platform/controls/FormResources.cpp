/*
 * Keeps form file bytes in one map for the whole program, keyed by class name. Registration fills
 * it from memory or from a file, and lookup hands out a pointer to the stored bytes instead of a
 * copy.
 */
#include "platform/controls/FormResources.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/framework/Object.h"
#include "platform/framework/Stream.h"

namespace vitrel {

namespace {

// Folds only A to Z: TMainForm equals tmainform, and TForm sorts before TForm1 because it is the
// shorter one.
struct TCaseless {
  bool operator()(const std::string& a, const std::string& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
      const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
      if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
  }
};

std::map<std::string, std::vector<uint8_t>, TCaseless>& Resources() {
  // Built on the first call, so a registration made during static initialization still finds a
  // ready map.
  static std::map<std::string, std::vector<uint8_t>, TCaseless> resources;
  return resources;
}

}  // namespace

void RegisterFormResource(const std::string& ClassName, std::vector<uint8_t> Data) {
  Resources()[ClassName] = std::move(Data);
}

void RegisterFormResourceFile(const std::string& ClassName, const std::string& FileName) {
  TMemoryStream file;
  file.LoadFromFile(FileName);
  RegisterFormResource(ClassName, file.Bytes());
}

void UnRegisterFormResource(std::string_view ClassName) {
  Resources().erase(std::string(ClassName));
}

const std::vector<uint8_t>* FindFormResource(std::string_view ClassName) {
  auto& resources = Resources();
  auto it = resources.find(std::string(ClassName));
  // The pointer leads into the map: registering other names leaves it valid, unregistering this
  // name ends it.
  return it == resources.end() ? nullptr : &it->second;
}

}  // namespace vitrel
