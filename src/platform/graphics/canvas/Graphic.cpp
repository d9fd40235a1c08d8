/*
 * Brings loading down to one call: a file is opened as a stream, the rest of the stream is read
 * into a buffer, and the subclass decodes that in LoadFromMemory. Saving to a file ends in the
 * subclass's SaveToStream. By default the form property takes the same two routes.
 */
#include "platform/graphics/canvas/Graphic.h"

#include <vector>

#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/GraphicsExceptions.h"

namespace vitrel {

void TGraphic::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const std::string& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TGraphic::LoadFromStream(TStream* Stream) {
  if (!Stream) throw EInvalidGraphic("No stream to read the picture from");
  const std::vector<uint8_t> bytes = Stream->ReadRemaining();
  LoadFromMemory(bytes.data(), bytes.size());
}

void TGraphic::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(&s); }, [this](TStream& s) { WriteData(&s); },
      !Empty());
}

// The flag is set first, so an OnChange handler already sees Modified as true.
void TGraphic::Changed() {
  FModified = true;
  OnChange(this);
}

}  // namespace vitrel
