// The framework's abstract picture: something with a size that draws itself
// on a canvas and loads from a file or a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/framework/Events.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/Types.h"

namespace vitrel {

class TCanvas;
class TFiler;
class TStream;

class TGraphic : public TPersistent {
  VITREL_CLASS(TGraphic, TPersistent)

  bool Empty() const { return GetEmpty(); }
  virtual bool GetEmpty() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SetWidth(int32_t Value) = 0;
  virtual void SetHeight(int32_t Value) = 0;

  // Raises EFOpenError when the file cannot be read and EInvalidGraphic when
  // it holds no picture of this kind; the picture is unchanged then.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;
  // The rest of Stream, from its position.
  void LoadFromStream(TStream* Stream);
  // The picture as a file of its kind.
  virtual void SaveToStream(TStream* Stream) const = 0;
  // The picture from a file's bytes held in memory.
  virtual void LoadFromMemory(const uint8_t* Data, size_t Size) = 0;

  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  friend class TPicture;
  // Draws the picture scaled into Rect of the canvas's surface.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  virtual void Changed();
  // Form files keep the picture as the binary property "Data".
  void DefineProperties(TFiler* Filer) override;
  virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
  virtual void WriteData(TStream* Stream) const { SaveToStream(Stream); }

 private:
  bool FModified = false;
};

}  // namespace vitrel
