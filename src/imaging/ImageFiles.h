// Image files to and from GDI+ bitmaps: any format the codecs decode comes
// in; the encoder going out is the one whose MIME type is exactly "image/"
// followed by the file name's lower-cased extension (so ".jpg" finds no
// "image/jpeg" encoder).
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

class TGPBitmap;

// Index of the installed encoder whose MIME type equals Format exactly, with
// its identifier in Clsid; negative (Clsid untouched) when there is none.
int32_t GetEncoderClsid(const std::string& Format, CLSID& Clsid);

// GPBitmap receives a new bitmap, which the caller owns and frees; what it
// held before is not freed. A file that is missing or cannot be decoded is a
// failure, logged: GPBitmap then holds an image without pixels (0 x 0).
bool LoadFromFile(TGPBitmap*& GPBitmap, const std::string& FileName);
// Whether the file was written; nothing is written when no encoder matches.
bool SaveToFile(TGPBitmap* GPBitmap, const std::string& FileName);

}  // namespace vitrel
