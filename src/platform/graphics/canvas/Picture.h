// TPicture: holds one graphic of any kind (a bitmap or an icon) and stores it
// in form files as the binary property "Data": the graphic's class name as a
// short string, then the graphic's own data. Both dialects' picture classes
// are read ("TBitmap", "TIcon", "TPngImage", "TPortableNetworkGraphic",
// "TJPEGImage", ...); pictures of the compressed kinds are shown as bitmaps
// and written back with the bytes they were read from while unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/Events.h"
#include "platform/framework/Persistent.h"

namespace vitrel {

class TBitmap;
class TGraphic;
class TIcon;
class TStream;

class TPicture : public TPersistent {
  VITREL_CLASS(TPicture, TPersistent)

  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // Null while the picture is empty.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // A copy of Value (of its own class); null empties the picture.
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap; a picture of another kind is first replaced by
  // an empty bitmap, as the classic picture does.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value);
  TIcon* Icon();

  int32_t Width() const;
  int32_t Height() const;

  // An icon file becomes an icon, any other image file the codecs read a
  // bitmap. Raises EInvalidGraphic for other bytes; the picture is unchanged.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  // Pictures, graphics and null.
  void Assign(TPersistent* Source) override;

  TNotifyEvent OnChange;

 protected:
  void DefineProperties(TFiler* Filer) override;
  void AssignTo(TPersistent* Dest) const override;

 private:
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;
  // Takes Graphic (null empties) and announces the change.
  void Take(std::unique_ptr<TGraphic> Graphic);
  void Changed();

  std::unique_ptr<TGraphic> FGraphic;
  // The class name and data the picture was read under, for writing back.
  std::string FStoredClass;
  std::vector<uint8_t> FStoredData;
  bool FIconChanged = false;
};

}  // namespace vitrel
