// The imaging unit's operations against the graphics-layer call each of them
// makes, in the same run. The summary prints each pair's ratio (kernel time /
// imaging time; 1.0 means no overhead, the goal is at least 0.9) and the scan
// of GetFillingRect against a plain read of the same buffer (goal at least
// 0.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/CopyStretch.h"
#include "imaging/FixedStreamAdapter.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/codecs/Codec.h"
#include "platform/graphics/raster/Kernels.h"

namespace {

using namespace vitrel;

// A skin-like picture: a transparent border, a soft-edged opaque panel with
// a gradient, and semi-transparent shading.
std::unique_ptr<TBitmap32> Skin(int32_t w, int32_t h) {
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(w, h);
  TBitmapData d;
  b->Bitmap()->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &d);
  for (int32_t y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(d.Scan0) + y * d.Stride;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      const uint8_t a = edge < w / 16 ? 0 : edge < w / 16 + 8 ? uint8_t(32 * (edge - w / 16)) : 255;
      const uint8_t shade = (x / 32 + y / 32) % 5 == 0 ? 160 : 255;
      row[4 * x + 0] = uint8_t(x * 255 / w);
      row[4 * x + 1] = uint8_t(y * 255 / h);
      row[4 * x + 2] = uint8_t((x ^ y) & 0xFF);
      row[4 * x + 3] = a == 255 ? shade : a;
    }
  }
  b->Bitmap()->UnlockBits(&d);
  return b;
}

void Pixels(benchmark::State& state, int64_t n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * n * 4);
}

constexpr int32_t FullW = 1920, FullH = 1080;

// ---- FillColorA32 clear ----
void BM_FillColorA32Clear_Imaging(benchmark::State& state) {
  TBitmap32 b;
  b.SetSize(FullW, FullH);
  for (auto _ : state) benchmark::DoNotOptimize(FillColorA32(&b, 0, 0));
  Pixels(state, int64_t(FullW) * FullH);
}
void BM_FillColorA32Clear_Kernel(benchmark::State& state) {
  TGPBitmap b(FullW, FullH);
  for (auto _ : state) {
    TBitmapData d;
    b.LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &d);
    raster::ClearRows(static_cast<uint8_t*>(d.Scan0), d.Stride, 4 * FullW, FullH);
    b.UnlockBits(&d);
    benchmark::ClobberMemory();
  }
  Pixels(state, int64_t(FullW) * FullH);
}
BENCHMARK(BM_FillColorA32Clear_Imaging);
BENCHMARK(BM_FillColorA32Clear_Kernel);

// ---- DrawAlphaBlend32: 1:1 without and with Alpha, and scaled ----
struct TBlendCase {
  int32_t DestW, DestH;
  uint8_t Alpha;
  bool WithAlpha;
};
const TBlendCase BlendCases[] = {{512, 512, 255, false}, {512, 512, 128, true}, {768, 640, 255, false}};

void BM_DrawAlphaBlend32_Imaging(benchmark::State& state) {
  const TBlendCase& c = BlendCases[state.range(0)];
  auto s = Skin(512, 512);
  auto d = Skin(c.DestW, c.DestH);
  const TRect sr = Rect(0, 0, 512, 512), dr = Rect(0, 0, c.DestW, c.DestH);
  for (auto _ : state)
    benchmark::DoNotOptimize(c.WithAlpha ? DrawAlphaBlend32(s.get(), d.get(), sr, dr, c.Alpha)
                                         : DrawAlphaBlend32(s.get(), d.get(), sr, dr));
  Pixels(state, int64_t(c.DestW) * c.DestH);
}
void BM_DrawAlphaBlend32_Kernel(benchmark::State& state) {
  const TBlendCase& c = BlendCases[state.range(0)];
  auto s = Skin(512, 512);
  auto d = Skin(c.DestW, c.DestH);
  for (auto _ : state) {
    TGPGraphics g(d->Bitmap());
    TGPImageAttributes attributes;
    ColorMatrix m;
    if (c.WithAlpha) {
      SetColorMatrix(m, 255, 255, 255, c.Alpha);
      attributes.SetColorMatrix(&m);
    }
    benchmark::DoNotOptimize(g.DrawImage(s->Bitmap(), TGPRect{0, 0, c.DestW, c.DestH}, 0, 0, 512,
                                         512, UnitPixel, c.WithAlpha ? &attributes : nullptr));
  }
  Pixels(state, int64_t(c.DestW) * c.DestH);
}
BENCHMARK(BM_DrawAlphaBlend32_Imaging)->DenseRange(0, 2);
BENCHMARK(BM_DrawAlphaBlend32_Kernel)->DenseRange(0, 2);

// ---- Clone: the premultiplied copy every push makes ----
void BM_Clone_Imaging(benchmark::State& state) {
  auto s = Skin(FullW, FullH);
  TBitmap d;
  for (auto _ : state) benchmark::DoNotOptimize(Clone(s.get(), &d));
  Pixels(state, int64_t(FullW) * FullH);
}
void BM_Clone_Kernel(benchmark::State& state) {
  auto s = Skin(FullW, FullH);
  TBitmap d;
  d.SetPixelFormat(pf32bit);
  d.SetSize(FullW, FullH);
  TGPSurface target;
  d.Canvas()->GetSurface(target);
  for (auto _ : state) {
    TBitmapData data;
    s->Bitmap()->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data);
    raster::StraightToPremultiplied(static_cast<uint8_t*>(data.Scan0), data.Stride, target.Bits,
                                    target.Stride, FullW, FullH);
    s->Bitmap()->UnlockBits(&data);
    benchmark::ClobberMemory();
  }
  Pixels(state, int64_t(FullW) * FullH);
}
BENCHMARK(BM_Clone_Imaging);
BENCHMARK(BM_Clone_Kernel);

// ---- GetFillingRect: nothing visible (every pixel read) and a skin ----
std::unique_ptr<TBitmap32> ScanInput(int64_t kind) {
  if (kind == 1) return Skin(FullW, FullH);
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(FullW, FullH);
  FillColorA32(b.get(), 0x00FFFFFF, 0);
  return b;
}
void BM_GetFillingRect_Imaging(benchmark::State& state) {
  auto b = ScanInput(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(b->GetFillingRect());
  Pixels(state, int64_t(FullW) * FullH);
}
void BM_GetFillingRect_PlainRead(benchmark::State& state) {
  auto b = ScanInput(state.range(0));
  for (auto _ : state) {
    TBitmapData d;
    b->Bitmap()->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &d);
    uint64_t acc = 0;
    for (int32_t y = 0; y < FullH; ++y) {
      const auto* row = reinterpret_cast<const uint64_t*>(static_cast<uint8_t*>(d.Scan0) +
                                                          y * d.Stride);
      for (int32_t i = 0; i < FullW / 2; ++i) acc += row[i];
    }
    b->Bitmap()->UnlockBits(&d);
    benchmark::DoNotOptimize(acc);
  }
  Pixels(state, int64_t(FullW) * FullH);
}
BENCHMARK(BM_GetFillingRect_Imaging)->Arg(0)->Arg(1);
BENCHMARK(BM_GetFillingRect_PlainRead)->Arg(0)->Arg(1);

// ---- Trim32: one scan plus one exact copy ----
void BM_Trim32_Imaging(benchmark::State& state) {
  auto s = Skin(1024, 1024);
  TBitmap32 d;
  for (auto _ : state) benchmark::DoNotOptimize(Trim32(s.get(), &d));
  Pixels(state, 1024 * 1024);
}
void BM_Trim32_Kernel(benchmark::State& state) {
  auto s = Skin(1024, 1024);
  const TRect r = s->GetFillingRect();
  TGPBitmap d(r.Width(), r.Height());
  for (auto _ : state) {
    benchmark::DoNotOptimize(s->GetFillingRect());
    TGPGraphics g(&d);
    g.SetCompositingMode(CompositingModeSourceCopy);
    benchmark::DoNotOptimize(g.DrawImage(s->Bitmap(), TGPRect{0, 0, r.Width(), r.Height()},
                                         r.Left, r.Top, r.Width(), r.Height(), UnitPixel));
  }
  Pixels(state, 1024 * 1024);
}
BENCHMARK(BM_Trim32_Imaging);
BENCHMARK(BM_Trim32_Kernel);

// ---- StretchBitmap32 for each interpolation style, 512 -> 768 ----
void BM_StretchBitmap32_Imaging(benchmark::State& state) {
  auto s = Skin(512, 512);
  TBitmap32 d;
  d.SetSize(768, 768);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        StretchBitmap32(s.get(), &d, 768, 768, TInterpolationStyle(state.range(0))));
  Pixels(state, 768 * 768);
}
void BM_StretchBitmap32_Kernel(benchmark::State& state) {
  auto s = Skin(512, 512);
  TGPBitmap d(768, 768);
  for (auto _ : state) {
    TGPGraphics g(&d);
    g.SetInterpolationMode(InterpolationMode(state.range(0) - 1));
    benchmark::DoNotOptimize(
        g.DrawImage(s->Bitmap(), TGPRect{0, 0, 768, 768}, 0, 0, 512, 512, UnitPixel));
  }
  Pixels(state, 768 * 768);
}
BENCHMARK(BM_StretchBitmap32_Imaging)->DenseRange(0, 8);
BENCHMARK(BM_StretchBitmap32_Kernel)->DenseRange(0, 8);

// ---- Mirrow32 into a new bitmap (the copy kernel) and over a sized one ----
void BM_Mirrow32New_Imaging(benchmark::State& state) {
  auto s = Skin(FullW, FullH);
  for (auto _ : state) {
    TBitmap32 d;
    benchmark::DoNotOptimize(Mirrow32(s.get(), &d, msBoth));
  }
  Pixels(state, int64_t(FullW) * FullH);
}
void BM_Mirrow32New_Kernel(benchmark::State& state) {
  auto s = Skin(FullW, FullH);
  for (auto _ : state) {
    TGPBitmap d(FullW, FullH);
    TBitmapData from, to;
    s->Bitmap()->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &from);
    d.LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &to);
    raster::CopyFlipped(static_cast<uint8_t*>(from.Scan0), from.Stride,
                        static_cast<uint8_t*>(to.Scan0), to.Stride, FullW, FullH, true, true);
    d.UnlockBits(&to);
    s->Bitmap()->UnlockBits(&from);
    benchmark::ClobberMemory();
  }
  Pixels(state, int64_t(FullW) * FullH);
}
void BM_Mirrow32Over_Imaging(benchmark::State& state) {
  auto s = Skin(512, 512);
  TBitmap32 d;
  d.SetSize(512, 512);
  for (auto _ : state) benchmark::DoNotOptimize(Mirrow32(s.get(), &d, msBoth));
  Pixels(state, 512 * 512);
}
void BM_Mirrow32Over_Kernel(benchmark::State& state) {
  auto s = Skin(512, 512);
  TGPBitmap d(512, 512);
  for (auto _ : state) {
    TGPMatrix m(-1, 0, 0, -1, 512, 512);
    TGPGraphics g(&d);
    g.SetTransform(&m);
    benchmark::DoNotOptimize(
        g.DrawImage(s->Bitmap(), TGPRect{0, 0, 512, 512}, 0, 0, 512, 512, UnitPixel));
  }
  Pixels(state, 512 * 512);
}
BENCHMARK(BM_Mirrow32New_Imaging);
BENCHMARK(BM_Mirrow32New_Kernel);
BENCHMARK(BM_Mirrow32Over_Imaging);
BENCHMARK(BM_Mirrow32Over_Kernel);

// ---- PNG store and load of a 512 x 512 bitmap through the form writer ----
class TBenchHolder : public TComponent {
  VITREL_CLASS(TBenchHolder, TComponent)
  explicit TBenchHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TBitmap32* Picture() const { return FPicture.get(); }
  static void Publish(TPublisher<TBenchHolder>& p) { p.Object("Picture", &TBenchHolder::Picture); }

 private:
  std::unique_ptr<TBitmap32> FPicture = std::make_unique<TBitmap32>();
};

void BM_PngStore_Imaging(benchmark::State& state) {
  TBenchHolder holder(nullptr);
  holder.Picture()->Assign(Skin(512, 512).get());
  for (auto _ : state) {
    TWriter writer;
    benchmark::DoNotOptimize(writer.WriteRootComponent(&holder));
  }
  Pixels(state, 512 * 512);
}
void BM_PngStore_Kernel(benchmark::State& state) {
  auto s = Skin(512, 512);
  CLSID png;
  FindImageEncoder("image/png", &png);
  for (auto _ : state) {
    std::vector<uint8_t> out;
    TBitmapData d;
    s->Bitmap()->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &d);
    EncodeImage(png, static_cast<uint8_t*>(d.Scan0), 512, 512, d.Stride, out);
    s->Bitmap()->UnlockBits(&d);
    benchmark::DoNotOptimize(out.data());
  }
  Pixels(state, 512 * 512);
}
TFormObject StoredSkin() {
  TBenchHolder holder(nullptr);
  holder.Picture()->Assign(Skin(512, 512).get());
  TWriter writer;
  return writer.WriteRootComponent(&holder);
}
void BM_PngLoad_Imaging(benchmark::State& state) {
  const TFormObject form = StoredSkin();
  TBenchHolder holder(nullptr);
  for (auto _ : state) {
    TReader reader;
    benchmark::DoNotOptimize(reader.ReadRootComponent(form, &holder));
  }
  Pixels(state, 512 * 512);
}
void BM_PngLoad_Kernel(benchmark::State& state) {
  const std::vector<uint8_t> bytes = StoredSkin().Properties.front().Value.Bytes;
  for (auto _ : state) {
    TDecodedImage image;
    benchmark::DoNotOptimize(DecodeImage(bytes.data(), bytes.size(), image));
  }
  Pixels(state, 512 * 512);
}
BENCHMARK(BM_PngStore_Imaging);
BENCHMARK(BM_PngStore_Kernel);
BENCHMARK(BM_PngLoad_Imaging);
BENCHMARK(BM_PngLoad_Kernel);

// Collects the time per iteration of every run for the summary.
class TCollector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) Times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

void Summary(const TCollector& c) {
  std::printf("\nratio = reference time / imaging time (goal >= 0.90; GetFillingRect >= 0.50)\n");
  for (const auto& [name, time] : c.Times) {
    const size_t at = name.find("_Imaging");
    if (at == std::string::npos) continue;
    std::string reference = name;
    const bool scan = name.starts_with("BM_GetFillingRect");
    reference.replace(at, 8, scan ? "_PlainRead" : "_Kernel");
    const auto other = c.Times.find(reference);
    if (other == c.Times.end()) continue;
    const double ratio = other->second / time;
    const double goal = scan ? 0.5 : 0.9;
    std::printf("%-40s %6.3f  %s\n", name.c_str(), ratio, ratio >= goal ? "ok" : "BELOW GOAL");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  Summary(collector);
  benchmark::Shutdown();
  return 0;
}
