/*
 * Moves form files between disk and the tree of objects. Reading goes from raw bytes to a format
 * test on their content and then to the parser, while writing converts the whole tree in memory
 * first and hands the finished bytes to WriteFileBytes. Framework exceptions raised by parsing or
 * converting leave here as ToolError with the path in front.
 */
#include "FormFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "CommandLine.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormText.h"
#include "platform/framework/Stream.h"

namespace vitrel::tool {

std::vector<uint8_t> ReadFileBytes(const std::string& Path) {
  // With ec given, a missing path does not throw but answers false here, so the open below reports
  // it.
  std::error_code ec;
  if (std::filesystem::is_directory(Path, ec)) throw ToolError(Path + ": is a directory");
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw ToolError(Path + ": cannot open: " + std::strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError(Path + ": cannot read: " + std::strerror(errno));
  return bytes;
}

FormFile ReadFormFile(const std::string& Path) {
  return ParseFormFile(Path, ReadFileBytes(Path));
}

FormFile ParseFormFile(const std::string& Path, std::vector<uint8_t> Bytes) {
  FormFile file;
  file.Path = Path;
  TMemoryStream stream(std::move(Bytes));
  file.Format = TestStreamFormat(stream);
  if (file.Format == sofUnknown)
    throw ToolError(Path +
                    ": not a form file (neither binary, starting with \"TPF0\", nor text, "
                    "starting with \"object\")");
  try {
    file.Root = ReadFormObject(stream);
  } catch (const Exception& e) {
    throw ToolError(Path + ": " + e.Message());
  }
  return file;
}

void WriteFormFile(const std::string& Path, const TFormObject& Root, TStreamOriginalFormat Format) {
  std::vector<uint8_t> bytes;
  // The conversion ends before WriteFileBytes is called, so a tree that cannot be converted leaves
  // the file at Path untouched.
  try {
    if (Format == sofText) {
      const std::string text = WriteTextForm(Root);
      bytes.assign(text.begin(), text.end());
    } else {
      bytes = WriteBinaryForm(Root);
    }
  } catch (const Exception& e) {
    throw ToolError(Path + ": " + e.Message());
  }
  WriteFileBytes(Path, bytes);
}

const char* FormatName(TStreamOriginalFormat Format) {
  return Format == sofText ? "text" : Format == sofBinary ? "binary" : "unknown";
}

}  // namespace vitrel::tool
