// Transformation chains: ordered items, each a geometric operation (scale,
// mirror, shear, offset, rotate) or a colour operation, that contribute in
// list order to a matrix pair through which Transform32 renders a bitmap.
// Every matrix operation is prepended, so a later item acts on the image
// before the items in front of it. A chain is stored as the binary property
// "List": one record per item, a tag byte and a fixed payload.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/ImagingEvents.h"
#include "imaging/ImagingStyles.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/GPMatrix.h"
#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

class TBitmap32;
class TFiler;
class TStream;
class TTransform32Collection;
class TTransform32Item;

// The ordinal is the record tag of the stored form.
enum TTransformStyle : uint8_t { tsNone, tsScale, tsMirrow, tsColor, tsShear, tsRotate, tsOffset };

// True when the item was of the function's kind and contributed.
using TTransformfunction = bool (*)(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix,
                                    ColorMatrix& AColorMatrix);

// The base item does nothing and stores no payload.
class TTransform32Item : public TPersistent {
  VITREL_CLASS(TTransform32Item, TPersistent)

  // With a collection, the item is appended to it (which then owns it) and
  // its change event bound to the collection's Changed.
  explicit TTransform32Item(TTransform32Collection* AOwner);
  ~TTransform32Item() override;
  TTransform32Item(const TTransform32Item&) = delete;
  TTransform32Item& operator=(const TTransform32Item&) = delete;

  // Any item of the same kind: its values are copied, nothing announced.
  // Anything else: the framework's assignment error.
  void Assign(TPersistent* Source) override;
  virtual void Changed();
  // The record payload, by raw reads and writes of the fields. Content that
  // ends early leaves the constructor's bytes in what was not read.
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);
  // Appends to Collection and binds the change event; nil does nothing.
  virtual void SetCollection(TTransform32Collection* Collection);

  TPersistent* GetOwner() const override { return FOwner; }
  const TChangedEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TChangedEvent Value) { FOnChanged = std::move(Value); }
  TTransformStyle TransformStyle() const { return FTransformStyle; }
  TTransformfunction Transformfunction() const { return FTransformfunction; }
  void SetTransformfunction(TTransformfunction Value) { FTransformfunction = Value; }

 protected:
  TTransform32Item(TTransform32Collection* AOwner, TTransformStyle Style,
                   TTransformfunction Function);

 private:
  TPersistent* FOwner;
  TChangedEvent FOnChanged;
  TTransformfunction FTransformfunction = nullptr;
  TTransformStyle FTransformStyle = tsNone;
};

class TTransformScale32Item : public TTransform32Item {
  VITREL_CLASS(TTransformScale32Item, TTransform32Item)

  explicit TTransformScale32Item(TTransform32Collection* AOwner);
  static void Publish(TPublisher<TTransformScale32Item>& p);

  float X() const { return FX; }
  // Values of 0 and below raise "The value can not be less or equal than 0".
  void SetX(float Value);
  float Y() const { return FY; }
  void SetY(float Value);

  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

 private:
  float FX = 1.0f;
  float FY = 1.0f;
};

class TTransformMirrow32Item : public TTransform32Item {
  VITREL_CLASS(TTransformMirrow32Item, TTransform32Item)

  explicit TTransformMirrow32Item(TTransform32Collection* AOwner);
  static void Publish(TPublisher<TTransformMirrow32Item>& p);

  TMirrowStyle MirrowStyle() const { return FMirrowStyle; }
  void SetMirrowStyle(TMirrowStyle Value);

  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

 private:
  TMirrowStyle FMirrowStyle = msNone;
};

class TTransformColor32Item : public TTransform32Item {
  VITREL_CLASS(TTransformColor32Item, TTransform32Item)

  explicit TTransformColor32Item(TTransform32Collection* AOwner);
  static void Publish(TPublisher<TTransformColor32Item>& p);

  uint8_t R() const { return FR; }
  void SetR(uint8_t Value);
  uint8_t G() const { return FG; }
  void SetG(uint8_t Value);
  uint8_t B() const { return FB; }
  void SetB(uint8_t Value);

  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

 private:
  uint8_t FR = 255;
  uint8_t FG = 255;
  uint8_t FB = 255;
};

class TTransformShear32Item : public TTransform32Item {
  VITREL_CLASS(TTransformShear32Item, TTransform32Item)

  explicit TTransformShear32Item(TTransform32Collection* AOwner);
  static void Publish(TPublisher<TTransformShear32Item>& p);

  float X() const { return FX; }
  void SetX(float Value);
  float Y() const { return FY; }
  void SetY(float Value);

  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

 private:
  float FX = 0.0f;
  float FY = 0.0f;
};

// Pixels.
class TTransformOffset32Item : public TTransform32Item {
  VITREL_CLASS(TTransformOffset32Item, TTransform32Item)

  explicit TTransformOffset32Item(TTransform32Collection* AOwner);
  static void Publish(TPublisher<TTransformOffset32Item>& p);

  int32_t X() const { return FX; }
  void SetX(int32_t Value);
  int32_t Y() const { return FY; }
  void SetY(int32_t Value);

  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

 private:
  int32_t FX = 0;
  int32_t FY = 0;
};

// Degrees, about the top-left corner.
class TTransformRotate32Item : public TTransform32Item {
  VITREL_CLASS(TTransformRotate32Item, TTransform32Item)

  explicit TTransformRotate32Item(TTransform32Collection* AOwner);
  static void Publish(TPublisher<TTransformRotate32Item>& p);

  float Angle() const { return FAngle; }
  void SetAngle(float Value);

  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

 private:
  float FAngle = 0.0f;
};

// A new item of the kind Style (a base item for tsNone), appended to AOwner.
TTransform32Item* CreateTransform32Item(TTransformStyle Style, TTransform32Collection* AOwner);

class TTransform32Collection : public TPersistent {
  VITREL_CLASS(TTransform32Collection, TPersistent)

  explicit TTransform32Collection(TPersistent* AOwner);
  ~TTransform32Collection() override;
  TTransform32Collection(const TTransform32Collection&) = delete;
  TTransform32Collection& operator=(const TTransform32Collection&) = delete;

  // The items in chain order; the collection owns them. Code that removes an
  // entry frees its item.
  std::vector<TTransform32Item*>& List() { return FList; }
  const std::vector<TTransform32Item*>& List() const { return FList; }
  const TChangedEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TChangedEvent Value) { FOnChanged = std::move(Value); }

  // A collection: a copy of each of its items but the base ones, nothing
  // announced. Anything else: the framework's assignment error.
  void Assign(TPersistent* Source) override;
  virtual void Changed();
  // Frees every item; nothing announced.
  virtual void Clear();
  // Appends without announcing (the items' SetCollection calls it).
  void Add(TTransform32Item* Item);
  TPersistent* GetOwner() const override { return FOwner; }

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);

  std::vector<TTransform32Item*> FList;
  TChangedEvent FOnChanged;
  TPersistent* FOwner;
};

bool TransformScale32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix,
                      ColorMatrix& AColorMatrix);
bool TransformMirrow32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix,
                       ColorMatrix& AColorMatrix);
// Replaces the whole colour matrix, so only the last colour item counts.
bool TransformColor32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix,
                      ColorMatrix& AColorMatrix);
bool TransformShear32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix,
                      ColorMatrix& AColorMatrix);
bool TransformOffset32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix,
                       ColorMatrix& AColorMatrix);
bool TransformRotate32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix,
                       ColorMatrix& AColorMatrix);

// Dest becomes Source's size, cleared, with Source drawn into it through
// Matrix and AColorMatrix; what the matrix maps outside the frame is cut
// off. InterpolationMode is a platform interpolation mode value. False (and
// a log entry for an error) when nothing could be drawn.
bool Transform32(TBitmap32* Source, TBitmap32* Dest, const TGPMatrix* Matrix,
                 ColorMatrix AColorMatrix, int32_t InterpolationMode);

}  // namespace vitrel
