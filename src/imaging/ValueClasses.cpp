/*
 * Registers the properties of the three value pairs and gives TScale its check, its copying and
 * its 8-byte stored form. Published writes go through the setters and so reach Validate and
 * Changed, while Assign and LoadFromStream set the fields directly.
 */
#include "imaging/ValueClasses.h"

#include <bit>

#include "platform/framework/Stream.h"

namespace vitrel {

void TIPoint::Publish(TPublisher<TIPoint>& p) {
  p.Int("X", &TIPoint::X, &TIPoint::SetX)
      .Int("Y", &TIPoint::Y, &TIPoint::SetY)
      .Event("OnChanged", &TIPoint::FOnChanged);
}

void TSPoint::Publish(TPublisher<TSPoint>& p) {
  p.Float("X", &TSPoint::X, &TSPoint::SetX)
      .Float("Y", &TSPoint::Y, &TSPoint::SetY)
      .Event("OnChanged", &TSPoint::FOnChanged);
}

void TScale::Publish(TPublisher<TScale>& p) {
  p.Float("X", &TScale::X, &TScale::SetX)
      .Float("Y", &TScale::Y, &TScale::SetY)
      .Event("OnChanged", &TScale::FOnChanged);
}

void TScale::Validate(float Value) const {
  // The negated test also refuses NaN, for which Value > 0 is false; Value <= 0 would let it
  // through.
  if (!(Value > 0)) throw Exception("The value can not be less or equal than 0");
}

void TScale::Assign(TPersistent* Source) {
  if (auto* scale = dynamic_cast<TScale*>(Source)) {
    FX = scale->FX;
    FY = scale->FY;
  }
}

namespace {

void PutSingle(uint8_t* out, float v) {
  const uint32_t bits = std::bit_cast<uint32_t>(v);
  // Shifting fixes the byte order on any host: 1.0f has the bits 0x3F800000 and is written as 00
  // 00 80 3F.
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(bits >> (8 * i));
}

float GetSingle(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t(in[i]) << (8 * i);
  return std::bit_cast<float>(bits);
}

}  // namespace

void TScale::SaveToStream(TStream& Stream) const {
  uint8_t bytes[8];
  PutSingle(bytes, FX);
  PutSingle(bytes + 4, FY);
  Stream.WriteBuffer(bytes, sizeof bytes);
}

void TScale::LoadFromStream(TStream& Stream) {
  uint8_t bytes[8];
  Stream.ReadBuffer(bytes, sizeof bytes);
  FX = GetSingle(bytes);
  FY = GetSingle(bytes + 4);
}

}  // namespace vitrel
