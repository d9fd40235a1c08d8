#include "imaging/ImageFiles.h"

#include <iterator>

#include "imaging/Log.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {

namespace {

constexpr const char* LoadFromFilePrefix = "LoadFromFile(GPBitmap: TGPBitmap; FileName: String) ";
constexpr const char* SaveToFilePrefix = "SaveToFile(GPBitmap: TGPBitmap; FileName: String) ";

const char* StatusName(Status S) {
  static constexpr const char* Names[] = {
      "Ok",
      "GenericError",
      "InvalidParameter",
      "OutOfMemory",
      "ObjectBusy",
      "InsufficientBuffer",
      "NotImplemented",
      "Win32Error",
      "WrongState",
      "Aborted",
      "FileNotFound",
      "ValueOverflow",
      "AccessDenied",
      "UnknownImageFormat",
  };
  const auto i = static_cast<size_t>(S);
  return i < std::size(Names) ? Names[i] : "GenericError";
}

// From the last dot of the file name (not of a folder), the dot included;
// empty when there is none.
std::string ExtractFileExt(const std::string& FileName) {
  const size_t dot = FileName.find_last_of("./\\");
  if (dot == std::string::npos || FileName[dot] != '.') return {};
  return FileName.substr(dot);
}

std::string LowerCase(std::string S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return S;
}

}  // namespace

int32_t GetEncoderClsid(const std::string& Format, CLSID& Clsid) {
  return FindImageEncoder(Format, &Clsid);
}

bool LoadFromFile(TGPBitmap*& GPBitmap, const std::string& FileName) {
  return Guarded(LoadFromFilePrefix, [&] {
    GPBitmap = TGPBitmap::FromFile(FileName, false);
    const Status status = GPBitmap->GetLastStatus();
    // Reporting success for a picture that did not load would let the caller
    // add an empty image in its place.
    if (status != Ok || !GPBitmap->HasPixels())
      throw Exception("Cannot load \"" + FileName + "\": " + StatusName(status));
    return true;
  });
}

bool SaveToFile(TGPBitmap* GPBitmap, const std::string& FileName) {
  return Guarded(SaveToFilePrefix, [&] {
    const TGPBitmap& bitmap = NotNil(GPBitmap);
    std::string extension = LowerCase(ExtractFileExt(FileName));
    if (!extension.empty()) extension.erase(0, 1);
    CLSID encoder;
    if (GetEncoderClsid("image/" + extension, encoder) < 0) return false;
    return bitmap.Save(FileName, &encoder) == Ok;
  });
}

}  // namespace vitrel
