// Form files on disk: read by content into the tree of objects, written back
// in either format without ever leaving a half-written file behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SafeWrite.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/FormData.h"

namespace vitrel::tool {

struct FormFile {
  std::string Path;
  TStreamOriginalFormat Format = sofUnknown;  // sofBinary or sofText
  TFormObject Root;
};

// Raises ToolError naming the file: missing or unreadable, not a form file,
// or the parser's error with its line or offset.
FormFile ReadFormFile(const std::string& Path);
// The same for bytes already read from Path.
FormFile ParseFormFile(const std::string& Path, std::vector<uint8_t> Bytes);
void WriteFormFile(const std::string& Path, const TFormObject& Root, TStreamOriginalFormat Format);

std::vector<uint8_t> ReadFileBytes(const std::string& Path);

const char* FormatName(TStreamOriginalFormat Format);

}  // namespace vitrel::tool
