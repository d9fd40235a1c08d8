// Arbitrary bytes as the stored "List" property of a transformation chain:
// reading never raises or reads past the content, every record becomes an
// item, writing the chain again gives a canonical form that reads back to
// itself, and rendering any chain read is reported, never a crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/Transform32.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {
namespace {

class TFuzzChainHolder : public TComponent {
  VITREL_CLASS(TFuzzChainHolder, TComponent)

  explicit TFuzzChainHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TTransform32Collection* Transformation() const { return FTransformation.get(); }
  static void Publish(TPublisher<TFuzzChainHolder>& p) {
    p.Object("Transformation", &TFuzzChainHolder::Transformation);
  }

 private:
  std::unique_ptr<TTransform32Collection> FTransformation =
      std::make_unique<TTransform32Collection>(this);
};

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr size_t PayloadLength[] = {0, 8, 1, 3, 8, 4, 8};

std::vector<uint8_t> Read(TFuzzChainHolder& holder, std::vector<uint8_t> content) {
  TFormObject form;
  form.ClassName = "TFuzzChainHolder";
  form.Properties.push_back({"Transformation.List", FormBinary(std::move(content)), {}});
  TReader reader;
  reader.ReadRootComponent(form, &holder);
  TWriter writer;
  for (const TFormProperty& p : writer.WriteRootComponent(&holder).Properties)
    if (p.Name == "Transformation.List") return p.Value.Bytes;
  std::abort();
}

}  // namespace
}  // namespace vitrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vitrel;
  // Records expected from the content alone: every tag 1 to 6 starts one,
  // its payload (as far as the content goes) follows, other bytes are skipped.
  size_t records = 0;
  size_t canonical = 0;
  for (size_t i = 0; i < size;) {
    const uint8_t tag = data[i++];
    if (tag < 1 || tag > 6) continue;
    ++records;
    canonical += 1 + PayloadLength[tag];
    i += PayloadLength[tag];
  }

  TFuzzChainHolder holder(nullptr);
  const std::vector<uint8_t> written = Read(holder, std::vector<uint8_t>(data, data + size));
  TTransform32Collection& chain = *holder.Transformation();
  Check(chain.List().size() == records);
  Check(written.size() == canonical);

  // The canonical form is a fixed point.
  TFuzzChainHolder again(nullptr);
  Check(Read(again, written) == written);

  // Applying the chain and rendering through it.
  TGPMatrix matrix;
  ColorMatrix colors;
  SetColorMatrix(colors, 255, 255, 255, 255);
  for (TTransform32Item* item : chain.List()) {
    Check(item->Transformfunction() != nullptr);
    Check(item->Transformfunction()(item, matrix, colors));
  }
  TBitmap32 source, dest;
  source.SetSize(8, 6);
  FillColorA32(&source, 0x336699, 200);
  const bool drawn =
      Transform32(&source, &dest, &matrix, colors, InterpolationModeHighQualityBilinear);
  Check(dest.Width() == 8 && dest.Height() == 6);
  // A refused draw leaves the cleared frame; a matrix without an inverse is
  // always refused.
  if (!drawn) Check(dest.FillingRect().IsEmpty());
  if (!matrix.IsInvertible()) Check(!drawn);
  return 0;
}
