// The layer controls' per-frame work against the raster operations each of
// them calls, in the same run: one fade step of an effect button (a clear and
// two blends of its size), one zoom step of a stretch button for each
// interpolation style (the scaling, a clear and a blend), one shadow
// re-derivation through a four-item chain (a placement, the transformed draw
// and the copy back), and one text composition (the text draw into the host
// picture). Each pair runs interleaved, one call of each per iteration in
// alternating order, so load from elsewhere hits both alike. The "ratio"
// counter (and the summary) is kernel time / control time; the goal is at
// least 1 / 1.15, i.e. the control costs at most 15% more than its kernels.
#include <benchmark/benchmark.h>

#include "InterleavedTiming.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/EffectButtonLayerControl.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButtonLayerControl.h"
#include "controls/TextLayerControl.h"
#include "effects/EffectObject.h"
#include "host/Vitrel.h"
#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/CopyStretch.h"
#include "imaging/TextDrawing.h"
#include "imaging/Transform32.h"
#include "platform/controls/Form.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace {

using namespace vitrel;

constexpr double Goal = 1.0 / 1.15;

// A skin-like picture: opaque and translucent areas, a soft transparent rim.
std::unique_ptr<TBitmap32> Picture(int32_t w, int32_t h, uint32_t tint) {
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      const uint32_t a = edge < 4 ? uint32_t(edge * 60) : ((x / 8 + y / 8) % 3 ? 255u : 140u);
      const uint32_t rgb = (tint + uint32_t(x * 3) + (uint32_t(y * 5) << 8)) & 0xFFFFFF;
      b->Bitmap()->SetPixel(x, y, a << 24 | rgb);
    }
  return b;
}

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// An active host on a form: the controls as a loaded skin has them.
struct Scene {
  std::unique_ptr<TForm> Form;
  TVitrel* Host = nullptr;
  TBitmaps32List* Images = nullptr;

  Scene() {
    ActiveWidgetset();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(10, 10, 640, 400);
    Host = new TVitrel(Form.get());
    Host->Loaded();
    Images = new TBitmaps32List(Form.get());
    Images->Images()->Add()->Bitmap32()->Assign(Picture(64, 64, 0x203040).get());
    Drain();
  }
  template <class T>
  T* Add(int32_t l, int32_t t, int32_t w, int32_t h) {
    T* c = new T(Form.get());
    c->SetParent(Form.get());
    c->SetBounds(l, t, w, h);
    return c;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

struct TPair {
  std::string Name;
  std::function<void()> Control;
  std::function<void()> Kernel;
};

// One step of a cross-fade along the line curve, round and round.
TPair FadeStep(int32_t size) {
  Scene& s = TheScene();
  auto* button = s.Add<TEffectButtonLayerControl>(0, 0, size, size);
  button->SetCustomVitrel(s.Host);  // a running host: the step fades
  button->Effect()->SetEffectStyle(efLine);
  button->Effect()->FTempEffect = true;
  button->Effect()->FBitmapOld->Assign(Picture(size, size, 0x102030).get());
  button->Effect()->FBitmapNew->Assign(Picture(size, size, 0x405060).get());
  button->Bitmap32()->SetSize(size, size);
  auto effect = std::make_shared<TEffectObject>(button);
  auto kernelBitmap = std::make_shared<TBitmap32>();
  kernelBitmap->SetSize(size, size);
  TPair p;
  p.Name = "fade step " + std::to_string(size) + "x" + std::to_string(size);
  p.Control = [button, effect] {
    if (effect->CurrentStep() >= 255) effect->SetCurrentStep(0);
    benchmark::DoNotOptimize(button->DoPaintEffect(effect.get()));
  };
  p.Kernel = [button, kernelBitmap, effect] {
    TEffectButton& e = *button->Effect();
    const TRect r = kernelBitmap->GetRect();
    // The alphas of the step the control has just drawn.
    const uint8_t a1 = uint8_t(effect->CurrentStep() - 1);
    FillColorA32(kernelBitmap.get(), 0, 0);
    DrawAlphaBlend32(e.FBitmapOld.get(), kernelBitmap.get(), r, r, uint8_t(255 - a1));
    DrawAlphaBlend32(e.FBitmapNew.get(), kernelBitmap.get(), r, r, a1);
  };
  return p;
}

// One zoom step between 1.0 and 1.5 in 255 steps, round and round.
TPair ZoomStep(TInterpolationStyle style, const char* name) {
  Scene& s = TheScene();
  auto* button = s.Add<TStretchButtonLayerControl>(0, 0, 96, 96);
  button->SetImages(s.Images);
  TStretchButton& e = *button->Effect();
  e.SetImage(0);
  e.SetEffectCountStep(255);
  e.SetInterpolationStyle(style);
  e.FTempImage = 0;
  e.FTempEffect = true;
  e.FTempStretchOld = 1.0f;
  e.FTempStretch = 1.5f;
  auto effect = std::make_shared<TEffectObject>(button);
  auto dest = std::make_shared<TBitmap32>();
  TPair p;
  p.Name = std::string("zoom step ") + name;
  p.Control = [button, effect] {
    if (!button->DoPaintEffect(effect.get())) effect->FCurrentSingleStep = 0;
  };
  p.Kernel = [button, dest, style, &s] {
    TBitmap32* image = s.Images->GetBitmap32(0);
    const TSize size = StretchedSize(image->Width(), image->Height(),
                                     button->Effect()->FTempCurrentStretch, sdCenter);
    TBitmap32 scaled;
    StretchBitmap32(image, &scaled, size.cx, size.cy, style);
    dest->SetSize(96, 96);
    FillColorA32(dest.get(), 0, 0);
    const TRect placed = Bounds((96 - size.cx) / 2, (96 - size.cy) / 2, size.cx, size.cy);
    DrawAlphaBlend32(&scaled, dest.get(), scaled.GetRect(), placed);
  };
  return p;
}

// A 200 x 120 shadow of a picture through scale, shear, offset and colour.
TPair ShadowChain() {
  Scene& s = TheScene();
  auto* followed = s.Add<TEffectButtonLayerControl>(0, 0, 200, 120);
  followed->Bitmap32()->Assign(Picture(200, 120, 0x506070).get());
  auto* shadow = s.Add<TShadowLayerControl>(0, 0, 200, 120);
  TTransform32Collection* chain = shadow->Transformation();
  static_cast<TTransformScale32Item*>(CreateTransform32Item(tsScale, chain))->SetY(0.9f);
  static_cast<TTransformShear32Item*>(CreateTransform32Item(tsShear, chain))->SetX(0.1f);
  auto* offset = static_cast<TTransformOffset32Item*>(CreateTransform32Item(tsOffset, chain));
  offset->SetX(6);
  offset->SetY(4);
  static_cast<TTransformColor32Item*>(CreateTransform32Item(tsColor, chain))->SetR(0);
  shadow->SetCustomLayerControl(followed);
  auto matrix = std::make_shared<TGPMatrix>();
  auto colors = std::make_shared<ColorMatrix>();
  SetColorMatrix(*colors, 255, 255, 255, 255);
  for (TTransform32Item* item : chain->List()) item->Transformfunction()(item, *matrix, *colors);
  auto dest = std::make_shared<TBitmap32>();
  dest->SetSize(200, 120);
  TPair p;
  p.Name = "shadow through a 4-item chain 200x120";
  p.Control = [shadow] { shadow->ImageChanged(); };
  p.Kernel = [followed, dest, matrix, colors] {
    const TRect r = dest->GetRect();
    FillColorA32(dest.get(), 0, 0);
    DrawAlphaBlend32(followed->Bitmap32(), dest.get(), r, r);
    TBitmap32 transformed;
    Transform32(dest.get(), &transformed, matrix.get(), *colors,
                int32_t(isInterpolationModeHighQualityBilinear) - 1);
    FillColorA32(dest.get(), 0, 0);
    DrawAlphaBlend32(&transformed, dest.get(), r, r);
  };
  return p;
}

// A title drawn into the host's picture at composition time.
TPair TextComposition() {
  Scene& s = TheScene();
  auto* text = s.Add<TTextLayerControl>(20, 20, 300, 40);
  text->SetCustomVitrel(s.Host);
  text->SetCaption("Vitrel Player - now playing");
  text->SetParentFont(false);
  text->Font()->SetName("DejaVu Sans");
  text->Font()->SetHeight(-20);
  text->Font()->SetColor(clWhite);
  text->SetTextRendering(trHintAntiAlias);
  text->SetLayout(tlCenter);
  s.Host->Bitmap()->SetSize(640, 400);
  Drain();
  TPair p;
  p.Name = "text composition 300x40";
  p.Control = [text] { text->Paint(); };
  p.Kernel = [text, &s] {
    DrawString32(s.Host->Bitmap(), text->Caption(), text->Font(), text->Alignment(), text->Layout(),
                 text->TextRendering(), text->BoundsRect(), text->AlphaValue());
  };
  return p;
}

std::vector<TPair>& Pairs() {
  static std::vector<TPair> pairs = [] {
    std::vector<TPair> p;
    p.push_back(FadeStep(32));
    p.push_back(FadeStep(128));
    const struct {
      TInterpolationStyle Style;
      const char* Name;
    } styles[] = {
        {isInterpolationModeDefault, "Default"},
        {isInterpolationModeLowQuality, "LowQuality"},
        {isInterpolationModeHighQuality, "HighQuality"},
        {TInterpolationStyle::InterpolationModeBilinear, "Bilinear"},
        {TInterpolationStyle::InterpolationModeBicubic, "Bicubic"},
        {TInterpolationStyle::InterpolationModeNearestNeighbor, "NearestNeighbor"},
        {isInterpolationModeHighQualityBilinear, "HighQualityBilinear"},
        {isInterpolationModeHighQualityBicubic, "HighQualityBicubic"},
    };
    for (const auto& s : styles) p.push_back(ZoomStep(s.Style, s.Name));
    p.push_back(ShadowChain());
    p.push_back(TextComposition());
    return p;
  }();
  return pairs;
}

std::vector<double> Ratios;

void BM_Pair(benchmark::State& state) {
  TPair& pair = Pairs()[size_t(state.range(0))];
  state.SetLabel(pair.Name);
  const auto times = bench::TimeInterleaved(state, pair.Control, pair.Kernel);
  const auto control = times.First, kernel = times.Second;
  Drain();
  const double ratio = double(kernel.count()) / double(control.count());
  state.counters["ratio"] = ratio;
  state.counters["control_us"] =
      std::chrono::duration<double, std::micro>(control).count() / double(state.iterations());
  Ratios[size_t(state.range(0))] = ratio;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Ratios.assign(Pairs().size(), 0);
  benchmark::RegisterBenchmark("BM_Pair", BM_Pair)->DenseRange(0, int(Pairs().size()) - 1);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-44s %7s %5s\n", "kernel time / control time", "ratio", "goal");
  for (size_t i = 0; i < Pairs().size(); ++i) {
    if (Ratios[i] == 0) continue;
    std::printf("%-44s %7.3f %5.2f %s\n", Pairs()[i].Name.c_str(), Ratios[i], Goal,
                Ratios[i] >= Goal ? "ok" : "BELOW GOAL");
  }
  benchmark::Shutdown();
  return 0;
}
