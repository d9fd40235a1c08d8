#include "platform/controls/DialectProperties.h"

#include "platform/framework/Filer.h"

namespace vitrel {

namespace {

void DefineKept(TFiler* Filer, const char* Name, std::optional<int32_t>& Value) {
  Filer->DefineProperty(
      Name, [&Value](TReader& r) { Value = static_cast<int32_t>(r.ReadInteger()); },
      [&Value](TWriter& w) { w.WriteInteger(*Value); }, Value.has_value());
}

}  // namespace

void TExplicitBounds::Define(TFiler* Filer) {
  DefineKept(Filer, "ExplicitLeft", Left);
  DefineKept(Filer, "ExplicitTop", Top);
  DefineKept(Filer, "ExplicitWidth", Width);
  DefineKept(Filer, "ExplicitHeight", Height);
}

void TDesignSize::Define(TFiler* Filer) {
  Filer->DefineProperty(
      "DesignSize",
      [this](TReader& r) {
        r.ReadListBegin();
        Width = static_cast<int32_t>(r.ReadInteger());
        Height = static_cast<int32_t>(r.ReadInteger());
        r.ReadListEnd();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        w.WriteInteger(*Width);
        w.WriteInteger(*Height);
        w.WriteListEnd();
      },
      Width.has_value() && Height.has_value());
}

}  // namespace vitrel
