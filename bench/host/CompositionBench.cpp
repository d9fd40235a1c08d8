// The host's Update (clear, one blend per layer, the premultiplied copy and
// the push) for an 800 x 600 window of 20 layers of 64 x 64 to 400 x 300 with
// mixed transparency, against the same picture composed by QPainter from
// premultiplied images with drawImage and opacity and pushed to the same
// layered window through the same push, so both sides pay the same window
// manager cost. Further runs show how the cost grows with the
// number and the area of the layers, and what one effect step of ten running
// 128 x 128 cross-fades costs next to its blends alone.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "host/LayerMessages.h"
#include "host/LayeredPush.h"
#include "host/Layers32.h"
#include "imaging/BitmapImages32.h"
#include "platform/controls/Form.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel {
namespace {

// Shows a fixed picture; in an effect it cross-fades between two.
class TBenchLayer : public TCustomLayerControl {
  VITREL_CLASS(TBenchLayer, TCustomLayerControl)

  explicit TBenchLayer(TComponent* AOwner) : TCustomLayerControl(AOwner) {}

  void SetPicture(TBitmap32* Picture) { Clone32(Picture, FBitmap32.get()); }
  TBitmap32* From = nullptr;
  TBitmap32* To = nullptr;

  bool DoPaintEffect(TEffectObject* Effect) override {
    if (!From || !To) return false;
    int32_t step = Effect->CurrentStep();
    uint8_t alphaFrom = 0, alphaTo = 0;
    CalculateAlphaLine(step, 1, 255, alphaFrom, alphaTo);
    // Round and round: the effect never ends while the benchmark runs.
    Effect->SetCurrentStep(step >= 255 ? 0 : step);
    FillColorA32(FBitmap32.get(), 0, 0);
    const TRect r = From->GetRect();
    DrawAlphaBlend32(From, FBitmap32.get(), r, r, alphaFrom);
    DrawAlphaBlend32(To, FBitmap32.get(), r, r, alphaTo);
    return true;
  }
};

uint32_t Pixel(int kind, int x, int y, int w, int h, int i) {
  const uint32_t rgb =
      (uint32_t(40 + i * 11) << 16) | (uint32_t(200 - i * 7) << 8) | uint32_t(i * 13);
  switch (kind) {
    case 0:
      return 0xFF000000 | rgb;
    case 1:
      return 0x80000000 | rgb;
    default: {
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
      const double d = std::sqrt(dx * dx + dy * dy);
      const uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d));
      return (a << 24) | rgb;
    }
  }
}

struct LayerPlan {
  TRect Bounds;
  uint8_t Alpha;
  std::unique_ptr<TBitmap32> Picture;
  QImage Premultiplied;
};

// Layers of the 20-layer scene, scaled in area by Scale / 100 per side, on a
// Width x Height window.
std::vector<LayerPlan> MakeScene(int Count, int Scale, int Width = 800, int Height = 600) {
  std::vector<LayerPlan> scene;
  for (int i = 0; i < Count; ++i) {
    const int t = Count > 1 ? i * 19 / (Count - 1) : 0;
    const int w = std::max(8, (64 + (400 - 64) * t / 19) * Scale / 100);
    const int h = std::max(8, (64 + (300 - 64) * t / 19) * Scale / 100);
    LayerPlan s;
    s.Bounds = Bounds((i * 37) % std::max(1, Width - w), (i * 53) % std::max(1, Height - h), w, h);
    s.Alpha = i % 4 == 3 ? 180 : 255;
    s.Picture = std::make_unique<TBitmap32>();
    s.Picture->SetSize(w, h);
    QImage straight(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = Pixel(i % 3, x, y, w, h, i);
        s.Picture->Bitmap()->SetPixel(x, y, p);
        straight.setPixel(x, y, p);
      }
    s.Premultiplied = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    scene.push_back(std::move(s));
  }
  return scene;
}

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// The two pictures every bench cross-fade blends between.
struct FadePair {
  std::unique_ptr<TBitmap32> From = std::make_unique<TBitmap32>();
  std::unique_ptr<TBitmap32> To = std::make_unique<TBitmap32>();

  explicit FadePair(int Size = 128) {
    From->SetSize(Size, Size);
    To->SetSize(Size, Size);
    FillColorA32(From.get(), 0x3366CC, 255);
    FillColorA32(To.get(), 0xCC6633, 200);
  }
};

// An active host on an 800 x 600 form holding the scene's layers.
struct HostScene {
  std::unique_ptr<TForm> Form;
  TVitrel* Host = nullptr;
  std::vector<TBenchLayer*> Layers;
  std::vector<LayerPlan> Plans;

  HostScene(int Count, int Scale, int Width = 800, int Height = 600)
      : Plans(MakeScene(Count, Scale, Width, Height)) {
    ActiveWidgetset();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(10, 10, Width, Height);
    Host = new TVitrel(Form.get());
    Host->Loaded();
    for (LayerPlan& s : Plans) {
      auto* layer = new TBenchLayer(Form.get());
      layer->SetParent(Form.get());
      layer->SetBoundsRect(s.Bounds);
      layer->SetAlphaValue(s.Alpha);
      layer->SetCustomVitrel(Host);
      layer->SetPicture(s.Picture.get());
      Layers.push_back(layer);
    }
    Drain();
  }

  // A whole composition and push, as after a change the host cannot bound.
  void WholeUpdate() {
    Host->ChangeCount();
    Host->SetUpdateCount(0);
    MSG msg;  // the request's own message, which would find nothing to do
    PeekMessageW(&msg, Form->Handle(), WM_LAYERUPDATE, WM_LAYERUPDATE, PM_REMOVE);
    Host->Update();
  }
};

void BM_VitrelUpdate(benchmark::State& state) {
  HostScene scene(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    scene.WholeUpdate();
    benchmark::ClobberMemory();
  }
  Drain();
  int64_t area = 0;
  for (const LayerPlan& s : scene.Plans) area += int64_t(s.Bounds.Width()) * s.Bounds.Height();
  state.counters["layer_px"] = double(area);
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A device bitmap of the window's size pushed to a layered window of its own.
struct PushTarget {
  HostScene Window{0, 100};  // an empty host: only its layered window is used
  TBitmap Pushed;

  PushTarget() {
    Window.Host->Update();
    Pushed.SetPixelFormat(pf32bit);
    Pushed.SetSize(800, 600);
  }
  void Push() { PushPicture(Window.Form->Handle(), Pushed.Canvas()->Handle(), 800, 600, 255); }
};

// The anchor: the same picture composed with QPainter, copied into the push
// target and pushed.
struct QtFrame {
  PushTarget Out;
  QImage Target{800, 600, QImage::Format_ARGB32_Premultiplied};

  void Draw(const std::vector<LayerPlan>& Scene) {
    Target.fill(Qt::transparent);
    QPainter painter(&Target);
    for (const LayerPlan& s : Scene) {
      painter.setOpacity(s.Alpha / 255.0);
      painter.drawImage(QPoint(s.Bounds.Left, s.Bounds.Top), s.Premultiplied);
    }
    painter.end();
    for (int y = 0; y < 600; ++y)
      std::memcpy(Out.Pushed.ScanLine(y), Target.constScanLine(y), 800 * 4);
    Out.Push();
  }
};

void BM_QtCompose(benchmark::State& state) {
  const std::vector<LayerPlan> scene = MakeScene(int(state.range(0)), int(state.range(1)));
  QtFrame qt;
  for (auto _ : state) qt.Draw(scene);
  Drain();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The window manager's share: the push of a ready picture alone.
void BM_PushOnly(benchmark::State& state) {
  PushTarget out;
  for (auto _ : state) out.Push();
  Drain();
}
BENCHMARK(BM_PushOnly)->Unit(benchmark::kMicrosecond);

// Count of layers, area scale in percent per side.
void SceneArgs(benchmark::internal::Benchmark* b) {
  b->Args({20, 100});
  for (int n : {1, 5, 10}) b->Args({n, 100});
  for (int scale : {50, 150}) b->Args({20, scale});
}

BENCHMARK(BM_VitrelUpdate)->Apply(SceneArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtCompose)->Apply(SceneArgs)->Unit(benchmark::kMicrosecond);

// Both sides alternately in one loop, so that load from elsewhere hits both
// alike; reports each side's mean time per frame and Vitrel's frame-rate
// ratio over Qt's.
void BM_InterleavedRatio(benchmark::State& state) {
  HostScene vitrel(int(state.range(0)), int(state.range(1)));
  QtFrame qt;
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    vitrel.WholeUpdate();
    const auto t1 = Clock::now();
    qt.Draw(vitrel.Plans);
    const auto t2 = Clock::now();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  Drain();
  const double n = double(state.iterations());
  const double us = std::chrono::duration<double, std::micro>(ours).count() / n;
  const double qtUs = std::chrono::duration<double, std::micro>(theirs).count() / n;
  state.counters["vitrel_us"] = us;
  state.counters["qt_us"] = qtUs;
  state.counters["fps_ratio"] = qtUs / us;
}
BENCHMARK(BM_InterleavedRatio)->Apply(SceneArgs)->Unit(benchmark::kMicrosecond);

// One effect step with ten running 128 x 128 cross-fades: the blends, the
// requests it posts and the mouse pump; the recomposition it asks for is not
// part of the step.
void BM_EffectStep(benchmark::State& state) {
  ActiveWidgetset();
  TForm form(nullptr);
  form.SetBounds(10, 10, 800, 600);
  auto* host = new TVitrel(&form);
  host->Loaded();
  const FadePair fade;
  for (int i = 0; i < 10; ++i) {
    auto* layer = new TBenchLayer(&form);
    layer->SetParent(&form);
    layer->SetBounds(i * 60, i * 40, 128, 128);
    layer->Bitmap32()->SetSize(128, 128);
    layer->From = fade.From.get();
    layer->To = fade.To.get();
    layer->SetCustomVitrel(host);  // starts its endless cross-fade
  }
  Drain();
  for (auto _ : state) {
    host->EffectList()->PrepareEffect();
    state.PauseTiming();
    Drain();
    state.ResumeTiming();
  }
  state.counters["effects"] = double(host->EffectList()->Count());
  host->EffectList()->ClearEffect();
  Drain();
}
BENCHMARK(BM_EffectStep)->Unit(benchmark::kMicrosecond);

// The same twenty blends and ten clears, alone.
void BM_EffectBlendsAlone(benchmark::State& state) {
  const FadePair fade;
  std::vector<std::unique_ptr<TBitmap32>> frames;
  for (int i = 0; i < 10; ++i) {
    frames.push_back(std::make_unique<TBitmap32>());
    frames.back()->SetSize(128, 128);
  }
  uint8_t a = 0;
  const TRect r = fade.From->GetRect();
  for (auto _ : state) {
    ++a;
    for (auto& f : frames) {
      FillColorA32(f.get(), 0, 0);
      DrawAlphaBlend32(fade.From.get(), f.get(), r, r, uint8_t(255 - a));
      DrawAlphaBlend32(fade.To.get(), f.get(), r, r, a);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EffectBlendsAlone)->Unit(benchmark::kMicrosecond);

// A 64 x 64 button fading on top of the 20-layer skin of a window of the
// given size, with its cross-fade and its window-manager targets ready; the
// three benchmarks below time one step of it three ways.
struct FadeScene {
  HostScene Vitrel;
  FadePair Fade{64};
  TRect Place;
  // The anchor: the same scene, premultiplied, its own target and window.
  QImage FromQt{64, 64, QImage::Format_ARGB32_Premultiplied};
  QImage ToQt{64, 64, QImage::Format_ARGB32_Premultiplied};
  QImage Frame{64, 64, QImage::Format_ARGB32_Premultiplied};
  QImage Target;
  TBitmap Pushed;
  HostScene QtWindow;
  int QtStep = 0;

  FadeScene(int Width, int Height)
      : Vitrel(20, Width * 100 / 800, Width, Height),
        Place(Bounds(Width / 2 - 32, Height / 2 - 32, 64, 64)),
        Target(Width, Height, QImage::Format_ARGB32_Premultiplied),
        QtWindow(0, 100, Width, Height) {
    auto* button = new TBenchLayer(Vitrel.Form.get());
    button->SetParent(Vitrel.Form.get());
    button->SetBoundsRect(Place);
    button->Bitmap32()->SetSize(64, 64);
    button->From = Fade.From.get();
    button->To = Fade.To.get();
    button->SetCustomVitrel(Vitrel.Host);  // starts its endless cross-fade
    Drain();
    Vitrel.WholeUpdate();
    FromQt.fill(QColor(0x33, 0x66, 0xCC, 255));
    ToQt.fill(QColor(0xCC, 0x66, 0x33, 200));
    Target.fill(Qt::transparent);
    Pushed.SetPixelFormat(pf32bit);
    Pushed.SetSize(Width, Height);
    QtWindow.Host->Update();
  }
  ~FadeScene() {
    Vitrel.Host->EffectList()->ClearEffect();
    Drain();
  }

  // The step and the recomposition its request asks for (damage-limited).
  void Step() {
    Vitrel.Host->EffectList()->PrepareEffect();
    Vitrel.Host->SetUpdateCount(0);
    Vitrel.Host->Update();
  }
  // The same step followed by a whole composition instead.
  void StepWhole() {
    Vitrel.Host->EffectList()->PrepareEffect();
    Vitrel.WholeUpdate();
  }
  // Qt: the fade's two images blended into the button's frame, every layer
  // drawn through a clip of the damaged region, that region copied and pushed
  // through the same window-manager call.
  void QtStepClipped() {
    QtStep = (QtStep + 1) % 256;
    Frame.fill(Qt::transparent);
    QPainter fader(&Frame);
    fader.setOpacity((255 - QtStep) / 255.0);
    fader.drawImage(0, 0, FromQt);
    fader.setOpacity(QtStep / 255.0);
    fader.drawImage(0, 0, ToQt);
    fader.end();
    QPainter painter(&Target);
    const QRect clip(Place.Left, Place.Top, Place.Width(), Place.Height());
    painter.setClipRect(clip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(clip, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const LayerPlan& s : Vitrel.Plans) {
      painter.setOpacity(s.Alpha / 255.0);
      painter.drawImage(QPoint(s.Bounds.Left, s.Bounds.Top), s.Premultiplied);
    }
    painter.setOpacity(1);
    painter.drawImage(clip.topLeft(), Frame);
    painter.end();
    for (int y = Place.Top; y < Place.Bottom; ++y)
      std::memcpy(static_cast<uint8_t*>(Pushed.ScanLine(y)) + Place.Left * 4,
                  Target.constScanLine(y) + Place.Left * 4, size_t(Place.Width()) * 4);
    PushPicture(QtWindow.Form->Handle(), Pushed.Canvas()->Handle(), Target.width(), Target.height(),
                255, &Place);
  }
};

// Run these with --benchmark_enable_random_interleaving=true: the three
// variants then share the machine's noise.
template <void (FadeScene::*Variant)()>
void BM_FadeStep(benchmark::State& state) {
  FadeScene scene(int(state.range(0)), int(state.range(1)));
  MSG msg;
  for (auto _ : state) {
    (scene.*Variant)();
    state.PauseTiming();
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    state.ResumeTiming();
  }
}
void FadeArgs(benchmark::internal::Benchmark* b) {
  b->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}
BENCHMARK_TEMPLATE(BM_FadeStep, &FadeScene::Step)->Name("BM_FadeStepDamaged")->Apply(FadeArgs);
BENCHMARK_TEMPLATE(BM_FadeStep, &FadeScene::StepWhole)->Name("BM_FadeStepWhole")->Apply(FadeArgs);
BENCHMARK_TEMPLATE(BM_FadeStep, &FadeScene::QtStepClipped)
    ->Name("BM_FadeStepQtClipped")
    ->Apply(FadeArgs);

}  // namespace
}  // namespace vitrel

BENCHMARK_MAIN();
