// The form files of form classes, by class name: what a form of that class is
// read from when it is made (NewForm, TApplication::CreateForm). Either form
// file format; the bytes are kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vitrel {

// Replaces an earlier registration of the same class name.
void RegisterFormResource(const std::string& ClassName, std::vector<uint8_t> Data);
// Registers the content of a file; raises EFOpenError when it cannot be read.
void RegisterFormResourceFile(const std::string& ClassName, const std::string& FileName);
void UnRegisterFormResource(std::string_view ClassName);
// Case-insensitive; null when none is registered.
const std::vector<uint8_t>* FindFormResource(std::string_view ClassName);

}  // namespace vitrel
