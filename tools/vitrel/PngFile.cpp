/*
 * Encodes the pixels to PNG in memory and only then hands the bytes to WriteFileBytes, so an empty
 * or refused picture leaves a file already at the path untouched.
 */
#include "PngFile.h"

#include <vector>

#include "CommandLine.h"
#include "FormFile.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel::tool {

void WritePng(const std::string& Path, int32_t Width, int32_t Height, const uint8_t* Bgra,
              int32_t Stride) {
  if (Width <= 0 || Height <= 0) throw ToolError(Path + ": nothing to write, the picture is empty");
  std::vector<uint8_t> png;
  if (EncodeImage(ClsidPngCodec, Bgra, Width, Height, Stride, png) != Ok)
    throw ToolError(Path + ": the PNG encoder refused the picture");
  WriteFileBytes(Path, png);
}

}  // namespace vitrel::tool
