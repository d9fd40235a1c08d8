// Arbitrary bytes as the stored Data of a TBitmap or a TIcon in a form file
// (what their DefineBinaryProperty reader gets). A picture that reads has a
// size within the bitmap limit, writes its Data back, and that Data reads to
// a picture of the same size; anything but a framework exception is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/framework/Exceptions.h"
#include "platform/framework/ResourceLimits.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Icon.h"

namespace {

using namespace vitrel;

// The readers the form reader calls through DefineBinaryProperty.
template <class T>
struct TOpen : T {
  using T::ReadData;
  using T::WriteData;
};

struct TPicture {
  std::unique_ptr<TOpen<TIcon>> Icon;
  std::unique_ptr<TOpen<TBitmap>> Bitmap;
  TGraphic& Graphic() const { return Icon ? static_cast<TGraphic&>(*Icon) : *Bitmap; }
  void ReadData(TStream* s) { Icon ? Icon->ReadData(s) : Bitmap->ReadData(s); }
  void WriteData(TStream* s) const { Icon ? Icon->WriteData(s) : Bitmap->WriteData(s); }
};

TPicture Make(bool icon) {
  TPicture p;
  if (icon)
    p.Icon = std::make_unique<TOpen<TIcon>>();
  else
    p.Bitmap = std::make_unique<TOpen<TBitmap>>();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool icon = data[0] & 1;
  TPicture picture = Make(icon);
  TMemoryStream in(std::vector<uint8_t>(data + 1, data + size));
  try {
    picture.ReadData(&in);
  } catch (const Exception&) {
    return 0;
  }
  const TGraphic& read = picture.Graphic();
  if (read.Width() < 0 || read.Height() < 0) std::abort();
  if (!WithinBitmapLimits(read.Width(), read.Height())) std::abort();
  if (read.Empty()) return 0;
  TMemoryStream out;
  picture.WriteData(&out);
  out.SetPosition(0);
  TPicture again = Make(icon);
  again.ReadData(&out);
  if (again.Graphic().Width() != read.Width() || again.Graphic().Height() != read.Height())
    std::abort();
  return 0;
}
