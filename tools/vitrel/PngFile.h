// Straight-alpha BGRA pixels written as a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace vitrel::tool {

// Raises ToolError when the picture is empty or the file cannot be written.
void WritePng(const std::string& Path, int32_t Width, int32_t Height, const uint8_t* Bgra,
              int32_t Stride);

}  // namespace vitrel::tool
