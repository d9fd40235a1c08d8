// Arbitrary bytes as the stored "Bitmap" property of a TBitmap32 inside a
// form: reading never crashes, an undecodable picture leaves an empty bitmap,
// the form goes on loading, and whatever was read can be stored again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "imaging/Bitmap32.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {
namespace {

class TFuzzHolder : public TComponent {
  VITREL_CLASS(TFuzzHolder, TComponent)

  explicit TFuzzHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TBitmap32* Picture() const { return FPicture.get(); }
  int32_t Number() const { return FNumber; }
  void SetNumber(int32_t Value) { FNumber = Value; }
  static void Publish(TPublisher<TFuzzHolder>& p) {
    p.Object("Picture", &TFuzzHolder::Picture)
        .Int("Number", &TFuzzHolder::Number, &TFuzzHolder::SetNumber, 0);
  }

 private:
  std::unique_ptr<TBitmap32> FPicture = std::make_unique<TBitmap32>();
  int32_t FNumber = 0;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace
}  // namespace vitrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vitrel;
  TFormObject form;
  form.ClassName = "TFuzzHolder";
  form.Properties.push_back(
      {"Picture.Bitmap", FormBinary(std::vector<uint8_t>(data, data + size)), {}});
  form.Properties.push_back({"Number", FormInt(7), {}});

  TFuzzHolder holder(nullptr);
  TReader reader;
  reader.ReadRootComponent(form, &holder);
  Check(holder.Number() == 7);

  TBitmap32& picture = *holder.Picture();
  if (picture.Empty()) {
    Check(picture.FillingRect().IsEmpty());
  } else {
    Check(picture.Bitmap()->HasPixels());
    Check(int32_t(picture.Bitmap()->GetWidth()) == picture.Width());
    Check(int32_t(picture.Bitmap()->GetHeight()) == picture.Height());
    const TRect r = picture.FillingRect();
    Check(r.IsEmpty() || (r.Left >= 0 && r.Top >= 0 && r.Right <= picture.Width() &&
                          r.Bottom <= picture.Height()));
  }
  // Storing what was read gives one PNG (or nothing for an empty bitmap).
  TWriter writer;
  const TFormObject stored = writer.WriteRootComponent(&holder);
  for (const TFormProperty& p : stored.Properties)
    if (p.Name == "Picture.Bitmap") Check(picture.Empty() == p.Value.Bytes.empty());
  return 0;
}
