// Small persistent value pairs offered with the imaging unit: an integer
// point, a single-precision point and a scale whose factors must be positive.
#pragma once

#include <cstdint>

#include "imaging/ImagingEvents.h"
#include "platform/framework/Persistent.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

class TStream;

// Writers store a different value and call Changed, which fires OnChanged.
template <class V>
class TValuePair : public TPersistent {
 public:
  V X() const { return FX; }
  V Y() const { return FY; }
  void SetX(V Value) { SetField(FX, Value); }
  void SetY(V Value) { SetField(FY, Value); }
  const TNotifyLayerEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyLayerEvent Value) { FOnChanged = std::move(Value); }

  virtual void Changed() { FOnChanged(); }

 protected:
  TValuePair(V AX, V AY) : FX(AX), FY(AY) {}
  // Checks a new value before it is stored; the default accepts all.
  virtual void Validate(V) const {}

  V FX;
  V FY;
  TNotifyLayerEvent FOnChanged;

 private:
  void SetField(V& Field, V Value) {
    if (Field == Value) return;
    Validate(Value);
    Field = Value;
    Changed();
  }
};

class TIPoint : public TValuePair<int32_t> {
  VITREL_CLASS(TIPoint, TPersistent)

  explicit TIPoint(int32_t AX = 0, int32_t AY = 0) : TValuePair(AX, AY) {}
  ~TIPoint() override = default;

  static void Publish(TPublisher<TIPoint>& p);
};

class TSPoint : public TValuePair<float> {
  VITREL_CLASS(TSPoint, TPersistent)

  explicit TSPoint(float AX = 0, float AY = 0) : TValuePair(AX, AY) {}
  ~TSPoint() override = default;

  static void Publish(TPublisher<TSPoint>& p);
};

// Created values are not checked (0 stays 0); written values must be > 0.
class TScale : public TValuePair<float> {
  VITREL_CLASS(TScale, TPersistent)

  explicit TScale(float AX = 0, float AY = 0) : TValuePair(AX, AY) {}
  ~TScale() override = default;

  // Copies another TScale's factors unchecked and silently; anything else,
  // nil included, is ignored.
  void Assign(TPersistent* Source) override;
  // X then Y as little-endian IEEE singles, 8 bytes; loading neither checks
  // nor notifies.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  static void Publish(TPublisher<TScale>& p);

 protected:
  void Validate(float Value) const override;
};

}  // namespace vitrel
