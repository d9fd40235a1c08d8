/*
 * Keeps one process-wide list of class descriptors and answers name lookups by walking it in
 * registration order. Registration runs the same case-insensitive lookup first, so TFoo and TFOO
 * count as one name. FindClass is GetClass with an exception in place of null.
 */
#include "platform/framework/ClassRegistry.h"

#include <algorithm>
#include <string>

namespace vitrel {

namespace {

std::vector<const TClassInfo*>& Registry() {
  // Built on the first call, so a registration made during static initialisation elsewhere finds a
  // ready list.
  static std::vector<const TClassInfo*> classes;
  return classes;
}

}  // namespace

void RegisterClass(const TClassInfo* AClass) {
  if (!AClass) return;
  if (const TClassInfo* existing = GetClass(AClass->Name())) {
    if (existing == AClass) return;
    throw EFilerError(Format("A class named %s already exists", AClass->Name().c_str()));
  }
  Registry().push_back(AClass);
}

void UnRegisterClass(const TClassInfo* AClass) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), AClass), r.end());
}

const TClassInfo* GetClass(std::string_view AClassName) {
  for (const TClassInfo* c : Registry())
    if (SameText(c->Name(), AClassName)) return c;
  return nullptr;
}

const TClassInfo* FindClass(std::string_view AClassName) {
  if (const TClassInfo* c = GetClass(AClassName)) return c;
  throw EClassNotFound(Format("Class %s not found", std::string(AClassName).c_str()));
}

std::vector<const TClassInfo*> RegisteredClasses() {
  return Registry();
}

}  // namespace vitrel
