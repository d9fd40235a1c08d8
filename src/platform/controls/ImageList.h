// TCustomImageList and TImageList: pictures of one size, addressed by index,
// drawn on a canvas by tool bars, list views, menus and the clients of actions.
//
// Every image keeps its straight-alpha B, G, R, A pixels as given, so a list
// read from a form file writes back the same bytes. Images with masks become
// alpha: a masked pixel is transparent, every other one opaque.
//
// Form files hold the images in the binary property "Bitmap", in this
// format of our own (little-endian):
//   bytes 0..3   "VTIL"
//   uint16       version, 1
//   int32        Width, int32 Height (of every image), int32 Count
//   Count times  Width * Height pixels, 4 bytes each (B, G, R, A, straight
//                alpha), rows top to bottom
// An empty list stores no "Bitmap". Other data (another program's image
// list) is reported as a read error "Unknown image list data".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/framework/Component.h"
#include "platform/graphics/canvas/Color.h"

namespace vitrel {

class TBitmap;
class TCanvas;
class TStream;

class TCustomImageList : public TComponent {
  VITREL_CLASS(TCustomImageList, TComponent)

  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;

  // Changing the size clears the list. Sizes below 1 raise EInvalidOperation
  // "Invalid image size".
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetWidth(int32_t Value) { SetSize(Value, FHeight); }
  void SetHeight(int32_t Value) { SetSize(FWidth, Value); }
  void SetSize(int32_t AWidth, int32_t AHeight);
  int32_t Count() const { return static_cast<int32_t>(FImages.size()); }

  // Adds the images of a strip: Image's width in steps of Width (at least one
  // image), its height cut or padded to Height. With a mask (same size),
  // white mask pixels make the image transparent there. 32-bit bitmaps bring
  // their alpha, 24-bit ones are opaque. Returns the index of the first image
  // added; -1 for a null or empty image.
  int32_t Add(TBitmap* Image, TBitmap* Mask);
  // Pixels of MaskColor become transparent.
  int32_t AddMasked(TBitmap* Image, TColor MaskColor);
  // Straight B, G, R, A pixels, Width * Height of them; returns the index.
  int32_t AddPixels(const std::vector<uint8_t>& Pixels);
  void Replace(int32_t Index, TBitmap* Image, TBitmap* Mask);
  void Delete(int32_t Index);
  void Move(int32_t CurIndex, int32_t NewIndex);
  void Clear();
  // The image's straight pixels; raises EInvalidOperation "Invalid image
  // index %d" outside 0..Count-1.
  const std::vector<uint8_t>& Pixels(int32_t Index) const;
  // Fills Image (made 32 bits, Width x Height) with the image; false for an
  // index out of range (Image unchanged).
  bool GetBitmap(int32_t Index, TBitmap* Image) const;

  // Blends the image over the canvas with its top-left at (X, Y); disabled
  // images are drawn grey at half opacity. An index out of range draws nothing.
  void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled = true) const;

  void Assign(TPersistent* Source) override;

  // Kept as read and written back; drawing does not use them.
  int32_t AllocBy() const { return FAllocBy; }
  void SetAllocBy(int32_t Value) { FAllocBy = Value; }
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor Value) { FBkColor = Value; }
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor Value) { FBlendColor = Value; }
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value) { FMasked = Value; }
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool Value) { FShareImages = Value; }

  TNotifyEvent OnChange;

 protected:
  void DefineProperties(TFiler* Filer) override;
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;
  virtual void Change();

 private:
  void CheckIndex(int32_t Index) const;
  std::vector<uint8_t> Cut(TBitmap* Image, TBitmap* Mask, int32_t Column) const;

  int32_t FAllocBy = 4;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  bool FMasked = true;
  bool FShareImages = false;
  int32_t FWidth = 16;
  int32_t FHeight = 16;
  std::vector<std::vector<uint8_t>> FImages;
};

class TImageList : public TCustomImageList {
  VITREL_CLASS(TImageList, TCustomImageList)

  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  static void Publish(TPublisher<TImageList>& p);
};

}  // namespace vitrel
