// Writing a file the way careful tools do, so that a failed or interrupted
// write never damages what was there and a successful one changes nothing
// but the content: the new bytes go to a temporary file in the same folder
// with the old file's mode (and owner, where allowed), are flushed to disk
// and renamed over the old name, then the folder is flushed. A symbolic link
// is written through to its target; a file with several hard links is
// rewritten in place (from a flushed copy), so that every link sees the new
// content; anything that is not a regular file (a FIFO, a device, a folder)
// and a read-only file are refused with a message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vitrel::tool {

// Raises ToolError naming Path and the reason.
void WriteFileBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);

// Raises ToolError when Output names the same file as one of Inputs (also
// through a link), so that a command never writes over what it reads.
void RefuseInputAsOutput(const std::string& Output, const std::vector<std::string>& Inputs);

}  // namespace vitrel::tool
