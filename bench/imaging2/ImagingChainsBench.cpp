// Transform32 through a chain against the graphics layer's affine draw of the
// same matrix, DrawString32 of a caption against the same caption drawn by
// Pango into cairo directly, and the image list's Assign. The summary at the
// end prints each goal as ours / anchor in time (lower is better).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/ImageList.h"
#include "imaging/TextDrawing.h"
#include "imaging/Transform32.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/canvas/Font.h"
#include "text/PangoCaption.h"

namespace {

using namespace vitrel;

constexpr int32_t kSide = 512;

// A picture with varying colour and alpha, so no fast path sees a constant.
std::unique_ptr<TBitmap32> Picture(int32_t W, int32_t H) {
  // Alpha runs from 64 to 255 and is never 0: x = 191, y = 0 gives 255, x = 200, y = 0 gives 72.
  // The colour bytes wrap at 256, so x = 300 gives red 44.
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      b->Bitmap()->SetPixel(
          x, y, MakeARGB(uint8_t(64 + (x ^ y) % 192), uint8_t(x), uint8_t(y), uint8_t(x + y)));
  return b;
}

// The benchmark chain: offset, rotate 15 degrees, shear, colour.
struct TChain {
  TTransform32Collection Items{nullptr};
  TGPMatrix Matrix;
  ColorMatrix Colors;
  TChain() {
    auto* offset = new TTransformOffset32Item(&Items);
    offset->SetX(120);
    offset->SetY(-40);
    (new TTransformRotate32Item(&Items))->SetAngle(15);
    auto* shear = new TTransformShear32Item(&Items);
    shear->SetX(0.2f);
    shear->SetY(0.1f);
    auto* color = new TTransformColor32Item(&Items);
    color->SetR(200);
    color->SetG(180);
    color->SetB(90);
    // The colours need their starting value before the items work on them; the matrix begins as
    // the identity.
    SetColorMatrix(Colors, 255, 255, 255, 255);
    // The items apply in list order, and the order counts: shifting and then rotating gives
    // another matrix than rotating and then shifting.
    for (TTransform32Item* item : Items.List()) item->Transformfunction()(item, Matrix, Colors);
  }
};

void Transform32Chain(benchmark::State& state) {
  const auto source = Picture(kSide, kSide);
  // Starts without a size and is kept across the iterations, so only the first call meets an empty
  // target.
  TBitmap32 dest;
  const TChain chain;
  for (auto _ : state) {
    if (!Transform32(source.get(), &dest, &chain.Matrix, chain.Colors,
                     InterpolationModeHighQualityBilinear))
      state.SkipWithError("Transform32 failed");
    benchmark::DoNotOptimize(dest.Bitmap());
  }
  // Counts the 512 * 512 = 262144 source pixels per iteration, as GraphicsAffineDraw does, so the
  // items per second of the two compare directly.
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// The same draw on the graphics layer alone: one surface, the same matrix,
// attributes and interpolation, into a bitmap that is not cleared.
void GraphicsAffineDraw(benchmark::State& state) {
  const auto source = Picture(kSide, kSide);
  TGPBitmap dest(kSide, kSide);
  const TChain chain;
  for (auto _ : state) {
    // Graphics and attributes are set up anew in each iteration, so the anchor's time includes the
    // setup and not just the draw.
    TGPGraphics graphics(&dest);
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&chain.Colors);
    graphics.SetInterpolationMode(InterpolationModeHighQualityBilinear);
    graphics.SetTransform(&chain.Matrix);
    if (graphics.DrawImage(source->Bitmap(), TGPRect{0, 0, kSide, kSide}, 0, 0, kSide, kSide,
                           UnitPixel, &attributes) != Ok)
      state.SkipWithError("DrawImage failed");
    benchmark::DoNotOptimize(&dest);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// The text, box and font size are shared with the Pango benchmark; changing them here keeps the
// two comparable.
constexpr const char* kCaption = "Vitrel skinned window caption, 40 chars";
constexpr int32_t kTextW = 300, kTextH = 40, kFontPx = 18;

void DrawString32Caption(benchmark::State& state) {
  TBitmap32 bitmap;
  bitmap.SetSize(kTextW, kTextH);
  TFont font;
  font.SetName("DejaVu Sans");
  // A negative height asks for the character height in pixels without the leading, so -18 is an 18
  // pixel font; a positive one would mean the cell height and give smaller letters.
  font.SetHeight(-kFontPx);
  font.SetColor(0x202020);
  for (auto _ : state) {
    if (!DrawString32(&bitmap, kCaption, &font, taCenter, tlCenter, trHintAntiAliasGridFit,
                      {0, 0, kTextW, kTextH}, 255))
      state.SkipWithError("DrawString32 failed");
    benchmark::DoNotOptimize(bitmap.Bitmap());
  }
}

void PangoCairoCaption(benchmark::State& state) {
  // The qualification is needed: the bare name would find this function, which hides the one in
  // vitrel. The callee gets the state because it has to run the timing loop.
  vitrel::PangoCairoCaption(state, kCaption, kTextW, kTextH, kFontPx);
}

void ImageListAssign(benchmark::State& state) {
  TBitmaps32List source(nullptr), copy(nullptr);
  for (int i = 0; i < 20; ++i) source.Images()->Add()->Bitmap32()->Assign(Picture(128, 128).get());
  TChangeLink link;
  int64_t changes = 0;
  link.SetOnChange([&] { ++changes; });
  // Registered on the copy, so only notices raised by the list being assigned to are counted. The
  // copy is empty at the first Assign and is assigned over from then on.
  copy.RegisterChanges(&link);
  for (auto _ : state) {
    copy.Assign(&source);
    benchmark::DoNotOptimize(copy.GetBitmap32(19));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 20);
  // The mean number of notices per Assign: 1 would mean one for the whole list, 20 one for each
  // picture.
  state.counters["changes/op"] = benchmark::Counter(double(changes) / double(state.iterations()));
}

class TRecorder : public benchmark::ConsoleReporter {
 public:
  // Holds time per iteration in the unit of the run, microseconds for the benchmarks registered
  // here, despite the name. A ratio of two entries is right only while both use the same unit.
  std::map<std::string, double> Seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred) Seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Ours and Anchor must match the registered benchmark names to the letter, since they're the keys
// looked up in the recorder.
struct TGoal {
  const char* Ours;
  const char* Anchor;
  const char* Label;
  double Limit;  // ours / anchor in time must not exceed it
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("transform32/chain/512", Transform32Chain)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("graphics/affine/512", GraphicsAffineDraw)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("drawstring32/caption", DrawString32Caption)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("pangocairo/caption", PangoCairoCaption)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("imagelist/assign/20x128", ImageListAssign)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  TRecorder recorder;
  // Passing the recorder replaces the default console reporter; it still prints the usual table
  // through its base class.
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const TGoal goals[] = {
      {"transform32/chain/512", "graphics/affine/512", "Transform32 vs graphics affine draw", 1.10},
      {"drawstring32/caption", "pangocairo/caption", "DrawString32 vs Pango/cairo", 1.25},
  };
  std::printf("\n%-44s %8s %6s\n", "ratio (ours / anchor, time)", "value", "limit");
  for (const TGoal& g : goals) {
    auto a = recorder.Seconds.find(g.Ours), b = recorder.Seconds.find(g.Anchor);
    // A goal needs both times; if a filter or an error removed either, no line is printed.
    if (a == recorder.Seconds.end() || b == recorder.Seconds.end()) continue;
    // 60 us against 50 us gives 1.2, which misses a limit of 1.10 but meets one of 1.25. The
    // verdict is only printed; the exit code stays 0.
    const double value = a->second / b->second;
    std::printf("%-44s %8.3f %6.2f %s\n", g.Label, value, g.Limit,
                value <= g.Limit ? "met" : "NOT MET");
  }
  benchmark::Shutdown();
  return 0;
}
