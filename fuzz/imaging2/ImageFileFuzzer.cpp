// Arbitrary bytes as an image file read through LoadFromFile: never a crash,
// success exactly when a picture with pixels arrived, a failure logged, and
// a picture that did load is stored again as a PNG that loads to the same
// pixels.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "imaging/Bitmap32.h"
#include "imaging/ImageFiles.h"
#include "imaging/Log.h"
#include "platform/graphics/GPBitmap.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string TempName(const char* extension) {
  return "/tmp/vitrel_fuzz_image_" + std::to_string(getpid()) + extension;
}

bool WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vitrel;
  const std::string input = TempName(".bin");
  if (!WriteFile(input, data, size)) return 0;
  FLogClass->SetSystemLog("fuzz");
  TGPBitmap* loaded = nullptr;
  const bool ok = LoadFromFile(loaded, input);
  std::remove(input.c_str());
  Check(loaded != nullptr);
  std::unique_ptr<TGPBitmap> owned(loaded);
  Check(ok == loaded->HasPixels());
  if (!ok) {
    Check(loaded->GetWidth() == 0 && loaded->GetHeight() == 0);
    Check(FLogClass->SystemLog().rfind("LoadFromFile(", 0) == 0);
    return 0;
  }
  // Copying and re-encoding pictures of hundreds of megabytes tells nothing
  // new and only exhausts the fuzzer's memory.
  if (uint64_t(loaded->GetWidth()) * loaded->GetHeight() > (uint64_t(1) << 22)) return 0;
  TBitmap32 picture;
  picture.SetBitmap(loaded);
  Check(uint32_t(picture.Width()) == loaded->GetWidth());
  const std::string png = TempName(".png");
  Check(SaveToFile(picture.Bitmap(), png));
  TGPBitmap* back = nullptr;
  Check(LoadFromFile(back, png));
  std::unique_ptr<TGPBitmap> ownedBack(back);
  std::remove(png.c_str());
  Check(back->GetWidth() == loaded->GetWidth() && back->GetHeight() == loaded->GetHeight());
  for (uint32_t y = 0; y < back->GetHeight(); ++y)
    for (uint32_t x = 0; x < back->GetWidth(); ++x) {
      ARGB a = 0, b = 0;
      loaded->GetPixel(int32_t(x), int32_t(y), &a);
      back->GetPixel(int32_t(x), int32_t(y), &b);
      Check(a >> 24 == b >> 24 && (a >> 24 == 0 || a == b));
    }
  return 0;
}
