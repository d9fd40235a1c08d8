// A font family of the process's font collection. A name the collection does
// not know resolves to the generic sans-serif family, so text is always drawn.
#pragma once

#include <string>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

class TGPFontFamily {
 public:
  // The generic sans-serif family.
  TGPFontFamily();
  explicit TGPFontFamily(const std::string& name);

  static TGPFontFamily GenericSansSerif();
  static TGPFontFamily GenericSerif();
  static TGPFontFamily GenericMonospace();

  // The family that is actually used, as the font collection spells it.
  Status GetFamilyName(std::string& name) const;
  const std::string& GetFamilyName() const { return FName; }
  // False when the requested name was unknown and the fallback is in use.
  bool IsRequestedFamily() const { return FExact; }
  // Always Ok: an unknown name falls back instead of failing.
  Status GetLastStatus() const { return Ok; }

 private:
  std::string FName;
  bool FExact = true;
};

}  // namespace vitrel
