// TBitmap32: the one image type of the system. 32 bits per pixel, bytes B, G,
// R, A with straight alpha, rows top to bottom, held in an owned TGPBitmap
// that the raster operations draw into and lock directly. Stored in form
// files as the binary property "Bitmap": one complete PNG file, or no bytes
// for an empty bitmap.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/ImagingEvents.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/Types.h"
#include "platform/graphics/GPBitmap.h"

namespace vitrel {

class TFiler;
class TStream;

class TBitmap32 : public TPersistent {
  VITREL_CLASS(TBitmap32, TPersistent)

  TBitmap32();
  ~TBitmap32() override;
  TBitmap32(const TBitmap32&) = delete;
  TBitmap32& operator=(const TBitmap32&) = delete;

  // The owned pixels; never null. Callers draw into it and lock it but
  // neither free nor replace it.
  TGPBitmap* Bitmap() const { return FBitmap.get(); }
  // Becomes an exact copy of Value (null: nothing happens), then Changed.
  void SetBitmap(TGPBitmap* Value);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return GetEmpty(); }
  bool GetEmpty() const { return FWidth == 0 || FHeight == 0; }
  TRect FillingRect() const { return GetFillingRect(); }
  // The smallest rectangle holding every pixel whose alpha is not 0; an empty
  // rectangle (test it with IsEmpty) when there is none.
  TRect GetFillingRect() const;
  TGPRect GetGPRect() const { return {0, 0, FWidth, FHeight}; }
  TRect GetRect() const { return {0, 0, FWidth, FHeight}; }

  const TChangedEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TChangedEvent Value) { FOnChanged = std::move(Value); }

  // A new size gives all-zero pixels and fires OnChanged; the current size
  // does nothing at all. Negative sizes count as 0.
  void SetSize(int32_t AWidth, int32_t AHeight);

  // True exactly for a fully transparent pixel inside the bitmap.
  bool GetAlpha(int32_t AX, int32_t AY) const;
  // Alpha 0 (Value) or 255 for a pixel inside the bitmap; colour kept, no
  // notification.
  void SetAlpha(int32_t AX, int32_t AY, bool Value);

  // A TBitmap32 source: an exact copy (OnChanged only when the size
  // changes). nil: the framework's assignment error. Anything else: ignored.
  void Assign(TPersistent* Source) override;
  void Changed();

 protected:
  void DefineProperties(TFiler* Filer) override;
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);

 private:
  std::unique_ptr<TGPBitmap> FBitmap;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TChangedEvent FOnChanged;
};

}  // namespace vitrel
