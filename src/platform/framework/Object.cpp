/*
 * Compares class names without regard to ASCII case, searches parent chains by name and creates
 * instances through the stored function.
 */
#include "platform/framework/Object.h"

namespace vitrel {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool TClassInfo::InheritsFrom(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (SameText(c->FName, name)) return true;
  return false;
}

TObject* TClassInfo::Create(TComponent* AOwner) const {
  if (!FCreate)
    throw EClassNotFound(Format("Cannot create an instance of class %s", FName.c_str()));
  return FCreate(AOwner);
}

const TClassInfo* TObject::ClassInfo() {
  // A function-local static is built on first call, so derived classes can take this record as
  // their parent in whatever order they are first used.
  static const TClassInfo info("TObject", nullptr, CreateFnOf<TObject>(), nullptr);
  return &info;
}

}  // namespace vitrel
