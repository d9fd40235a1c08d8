// The test window of the bitmap collection editor: one image as a borderless
// per-pixel-alpha window at its real size, as a layered form shows it. Any
// mouse button drags it; a double click closes it, and it frees itself.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/controls/Form.h"

namespace vitrel {

class TBitmap32;

class TFBitmap32Test : public TForm {
  VITREL_CLASS(TFBitmap32Test, TForm)

  explicit TFBitmap32Test(TComponent* AOwner);
  ~TFBitmap32Test() override;
  static void Publish(TPublisher<TFBitmap32Test>& p);

  TBitmap32* Bitmap32() const { return FBitmap32.get(); }
  // Copies the pixels, takes the image's size and pushes the picture.
  void SetBitmap32(TBitmap32* Value);
  bool IsDragging() const { return FIsDragging; }

  void StartDragg(int32_t X, int32_t Y);
  void EndDragg();

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDblClick(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

 private:
  std::unique_ptr<TBitmap32> FBitmap32;
  bool FIsDragging = false;
  int32_t FOldX = 0;
  int32_t FOldY = 0;
};

}  // namespace vitrel
