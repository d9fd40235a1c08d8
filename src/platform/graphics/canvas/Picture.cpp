/*
 * Holds one owned graphic, replaces it, and moves it in and out of form files. Each replacement is
 * built and loaded first and then handed to Take, so a failed load leaves the old graphic in
 * place. Take also clears the stored class name and bytes, which is why ReadData and Assign fill
 * those in only after it has run. WriteData later uses them to write the original bytes back in
 * place of a fresh encoding.
 */
#include "platform/graphics/canvas/Picture.h"

#include <cstring>
#include <string_view>

#include "platform/framework/Exceptions.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Object.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/GraphicsExceptions.h"
#include "platform/graphics/canvas/Icon.h"

namespace vitrel {

namespace {

// ReadData treats skBitmap and skCompressed alike: both load into a TBitmap. Only the other three
// kinds take a path of their own.
enum TStoredKind : uint8_t { skBitmap, skIcon, skCompressed, skMetafile, skUnknown };

struct TStoredClass {
  const char* Name;
  TStoredKind Kind;
};

// The picture classes real form files name. The compressed kinds are
// decoded into a bitmap; metafiles have no renderer here.
constexpr TStoredClass kStoredClasses[] = {
    {"TBitmap", skBitmap},         {"TIcon", skIcon},
    {"TPngImage", skCompressed},   {"TPNGObject", skCompressed},
    {"TPNGGraphic", skCompressed}, {"TPortableNetworkGraphic", skCompressed},
    {"TJPEGImage", skCompressed},  {"TGIFImage", skCompressed},
    {"TTiffImage", skCompressed},  {"TWICImage", skCompressed},
    {"TMetafile", skMetafile},
};

TStoredKind KindOf(std::string_view ClassName) {
  for (const TStoredClass& c : kStoredClasses)
    if (SameText(ClassName, c.Name)) return c.Kind;
  return skUnknown;
}

// An icon file starts with a zero word, then the type 1 as a little-endian word: 00 00 01 00. A
// cursor file, with type 2, fails this test.
bool IsIconFile(const uint8_t* Data, size_t Size) {
  return Size >= 4 && Data[0] == 0 && Data[1] == 0 && Data[2] == 1 && Data[3] == 0;
}

}  // namespace

// Defaulted here, not in the header, because destroying FGraphic needs the complete TGraphic,
// which the header only forward declares.
TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
  OnChange(this);
}

void TPicture::Take(std::unique_ptr<TGraphic> Graphic) {
  FGraphic = std::move(Graphic);
  FStoredClass.clear();
  FStoredData.clear();
  FIconChanged = false;
  // The handler captures this picture's address, so a TPicture must not be copied or moved. It is
  // attached after loading, so only later edits set FIconChanged.
  if (FGraphic)
    FGraphic->OnChange = [this](TObject*) {
      FIconChanged = true;
      Changed();
    };
  Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
  // Also catches null on an already empty picture: nothing is announced then, whereas
  // Assign(nullptr) goes straight to Take and does announce.
  if (Value == FGraphic.get()) return;
  if (!Value) {
    Take(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> copy;
  if (dynamic_cast<TBitmap*>(Value))
    copy = std::make_unique<TBitmap>();
  else if (dynamic_cast<TIcon*>(Value))
    copy = std::make_unique<TIcon>();
  else
    AssignError(Value);
  copy->Assign(Value);
  Take(std::move(copy));
}

// Not a plain getter: on an empty picture or an icon it discards what is there and fires OnChange.
// Use Graphic() to look without changing. The result belongs to the picture and dies with the next
// replacement.
TBitmap* TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
  Take(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::SetBitmap(TBitmap* Value) {
  SetGraphic(Value);
}

TIcon* TPicture::Icon() {
  if (auto* icon = dynamic_cast<TIcon*>(FGraphic.get())) return icon;
  Take(std::make_unique<TIcon>());
  return static_cast<TIcon*>(FGraphic.get());
}

int32_t TPicture::Width() const {
  return FGraphic ? FGraphic->Width() : 0;
}

int32_t TPicture::Height() const {
  return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::LoadFromFile(const std::string& FileName) {
  TMemoryStream file;
  file.LoadFromFile(FileName);
  std::unique_ptr<TGraphic> graphic;
  if (IsIconFile(file.Memory(), size_t(file.Size())))
    graphic = std::make_unique<TIcon>();
  else
    graphic = std::make_unique<TBitmap>();
  graphic->LoadFromMemory(file.Memory(), size_t(file.Size()));
  Take(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& FileName) const {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    Take(nullptr);
    return;
  }
  if (auto* picture = dynamic_cast<TPicture*>(Source)) {
    if (picture == this) return;
    SetGraphic(picture->Graphic());
    // The copy is written back as the original would be.
    FStoredClass = picture->FStoredClass;
    FStoredData = picture->FStoredData;
    FIconChanged = picture->FIconChanged;
    return;
  }
  if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(graphic);
    return;
  }
  TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest) const {
  if (auto* graphic = dynamic_cast<TGraphic*>(Dest); graphic && FGraphic) {
    graphic->Assign(FGraphic.get());
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // The last argument is false for a missing or empty graphic, which WriteData relies on since it
  // dereferences FGraphic unchecked.
  Filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
      FGraphic && !FGraphic->Empty());
}

void TPicture::ReadData(TStream& Stream) {
  uint8_t length = 0;
  if (Stream.Read(&length, 1) != 1) throw EInvalidGraphic("Picture data has no class name");
  std::string className(length, '\0');
  if (Stream.Read(className.data(), length) != length)
    throw EInvalidGraphic("Picture data has no class name");
  std::vector<uint8_t> data = Stream.ReadRemaining();
  // Some classes write the data's size before it, others do not.
  const uint8_t* file = data.data();
  size_t size = data.size();
  if (size >= 4) {
    uint32_t prefix = 0;
    std::memcpy(&prefix, file, 4);
    // The first four bytes count as a size only if they match exactly what follows: with 104 bytes
    // in all, a prefix of 100 is skipped and any other value is taken as picture data.
    if (prefix == size - 4) {
      file += 4;
      size -= 4;
    }
  }
  const TStoredKind kind = KindOf(className);
  if (kind == skMetafile)
    throw EInvalidGraphic(Format("%s pictures are not supported", className.c_str()));
  std::unique_ptr<TGraphic> graphic;
  if (kind == skIcon || (kind == skUnknown && IsIconFile(file, size)))
    graphic = std::make_unique<TIcon>();
  else
    graphic = std::make_unique<TBitmap>();
  try {
    graphic->LoadFromMemory(file, size);
  } catch (const EInvalidGraphic&) {
    // An unlisted class is still tried by its content, so the error names the class only once that
    // has failed too.
    if (kind == skUnknown)
      throw EInvalidGraphic(Format("Unknown picture class %s", className.c_str()));
    throw;
  }
  // Keeps the data with its size prefix, so it is written back byte for byte. This copy has to be
  // made before data is moved from below.
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic.get())) bitmap->Keep(data);
  Take(std::move(graphic));
  FStoredClass = className;
  FStoredData = std::move(data);
}

void TPicture::WriteData(TStream& Stream) const {
  std::string className = FGraphic->ClassName();
  const std::vector<uint8_t>* kept = nullptr;
  if (!FStoredClass.empty()) {
    // A bitmap tracks its own kept bytes, and a null Kept() means encoding anew under the
    // graphic's own class name. FIconChanged is set for bitmaps too but consulted only for icons.
    if (auto* bitmap = dynamic_cast<const TBitmap*>(FGraphic.get()))
      kept = bitmap->Kept();
    else if (!FIconChanged)
      kept = &FStoredData;
  }
  if (kept) className = FStoredClass;
  // A stored name always fits, having been read with a one-byte length itself.
  const auto length = static_cast<uint8_t>(className.size());
  Stream.WriteBuffer(&length, 1);
  Stream.WriteBuffer(className.data(), length);
  if (kept)
    Stream.WriteBuffer(kept->data(), int64_t(kept->size()));
  else
    FGraphic->WriteData(&Stream);
}

}  // namespace vitrel
