// The classes form files may name, looked up by class name when a reader
// creates components, collection items and persistent objects.
#pragma once

#include <string_view>
#include <vector>

#include "platform/framework/Object.h"

namespace vitrel {

// Registering a class twice is harmless; a different class under a name
// already taken raises EFilerError "A class named %s already exists".
void RegisterClass(const TClassInfo* AClass);
void UnRegisterClass(const TClassInfo* AClass);
template <class... T>
void RegisterClasses() {
  (RegisterClass(T::ClassInfo()), ...);
}

// Case-insensitive; null when not registered.
const TClassInfo* GetClass(std::string_view AClassName);
// Raises EClassNotFound "Class %s not found" when not registered.
const TClassInfo* FindClass(std::string_view AClassName);
std::vector<const TClassInfo*> RegisteredClasses();

}  // namespace vitrel
