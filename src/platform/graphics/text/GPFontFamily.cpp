/*
 * Turns a requested name into the family the collection really offers, once, while the object is
 * constructed. The default constructor and the generic factories take the same path, so the
 * fallback and the exact flag work alike for them.
 */
#include "platform/graphics/text/GPFontFamily.h"

#include "platform/graphics/text/FontSystem.h"

namespace vitrel {

TGPFontFamily::TGPFontFamily() : TGPFontFamily(std::string("sans-serif")) {}

TGPFontFamily::TGPFontFamily(const std::string& name) {
  // Assigned in the body: FExact's default initialiser would overwrite it.
  bool exact = false;
  FName = ResolveFontFamily(name, exact);
  FExact = exact;
}

TGPFontFamily TGPFontFamily::GenericSansSerif() {
  return TGPFontFamily(std::string("sans-serif"));
}
TGPFontFamily TGPFontFamily::GenericSerif() {
  return TGPFontFamily(std::string("serif"));
}
TGPFontFamily TGPFontFamily::GenericMonospace() {
  return TGPFontFamily(std::string("monospace"));
}

Status TGPFontFamily::GetFamilyName(std::string& name) const {
  name = FName;
  return Ok;
}

}  // namespace vitrel
