// A caption drawn by DrawStringOnSurface against the same caption drawn by
// Pango straight into a cairo ARGB32 image, plus the blend step alone against
// memcpy of the same bytes. Our overhead is the ratio of the first two.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/graphics/text/CoverageBlend.h"
#include "platform/graphics/text/TextRenderer.h"
#include "text/PangoCaption.h"

namespace {

using namespace vitrel;

// Times one caption drawn by DrawStringOnSurface and by Pango, and the row blend kernels against a
// memcpy. The benchmarks share one size, 300 x 40 pixels of 4 bytes, so each iteration counts as
// 12000 items and 48000 bytes and the rates compare directly. Buffers and the mask are prepared
// before the timing loop, and Counters runs after it, when the iteration count is final.
constexpr const char* kCaption = "Vitrel skinned window caption, 40 chars";  // 40 characters
constexpr int kWidth = 300, kHeight = 40, kFontPx = 18;

void Counters(benchmark::State& state, int64_t bytesPerIteration) {
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.SetBytesProcessed(state.iterations() * bytesPerIteration);
}

void BM_CaptionVitrel(benchmark::State& state) {
  // Not cleared between iterations: from the second one on the text blends over itself, as it also
  // does on the Pango side.
  std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
  const TGPSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4,
                           TSurfaceFormat(state.range(0))};
  for (auto _ : state) {
    // Rebuilt per call, as the text layer control does.
    TGPFont font("DejaVu Sans", kFontPx, FontStyleRegular, UnitPixel);
    TGPStringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    TGPSolidBrush brush(0xFF202020);
    benchmark::DoNotOptimize(DrawStringOnSurface(surface, nullptr,
                                                 TextRenderingHintAntiAliasGridFit, kCaption, -1,
                                                 font, {0, 0, kWidth, kHeight}, &format, brush));
  }
  Counters(state, int64_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_CaptionVitrel)->Arg(sfStraightARGB)->Arg(sfPremultipliedBGRA);

void BM_CaptionPangoCairo(benchmark::State& state) {
  PangoCairoCaption(state, kCaption, kWidth, kHeight, kFontPx);
  Counters(state, int64_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_CaptionPangoCairo);

// The blend alone over a realistic glyph mask (runs of 0 and 255).
std::vector<uint8_t> CaptionMask() {
  std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
  const TGPSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, sfStraightARGB};
  DrawStringOnSurface(surface, nullptr, TextRenderingHintAntiAliasGridFit, kCaption, -1,
                      TGPFont("DejaVu Sans", kFontPx, 0, UnitPixel), {0, 0, kWidth, kHeight},
                      nullptr, TGPSolidBrush(0xFF000000));
  std::vector<uint8_t> mask(kWidth * kHeight);
  // Opaque text over transparent straight pixels leaves its coverage in the alpha, the fourth byte
  // of each pixel: mask[2] comes from pixels[11].
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = pixels[i * 4 + 3];
  return mask;
}

void BM_BlendOnly(benchmark::State& state) {
  // Static, so the text is drawn once for all six kernels and outside the timing loop.
  static const std::vector<uint8_t> mask = CaptionMask();
  const TCoverageBlendRow kernels[] = {
      BlendCoverageStraightScalar,    BlendCoverageStraightSse2,
      BlendCoverageStraightAvx2,      BlendCoveragePremultipliedScalar,
      BlendCoveragePremultipliedSse2, BlendCoveragePremultipliedAvx2};
  // The table holds two groups of three with AVX2 last in each, so indexes 2 and 5 are the ones
  // that need the check before they are called. The table order must match this and the DenseRange
  // below.
  if ((state.range(0) % 3) == 2 && !HasAvx2()) {
    state.SkipWithError("no AVX2");
    return;
  }
  const TCoverageBlendRow blend = kernels[state.range(0)];
  std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0x40);
  for (auto _ : state) {
    // The kernels take one row at a time: pixels advance by 1200 bytes per row, the mask by 300.
    for (int y = 0; y < kHeight; ++y)
      blend(pixels.data() + y * kWidth * 4, mask.data() + y * kWidth, kWidth, 0xC0203040);
    benchmark::DoNotOptimize(pixels.data());
  }
  Counters(state, int64_t(kWidth) * kHeight * 4);
}
// 0 to 2: straight scalar, SSE2, AVX2; 3 to 5: premultiplied.
BENCHMARK(BM_BlendOnly)->DenseRange(0, 5)->ArgNames({"kernel"});

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<uint8_t> a(kWidth * kHeight * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }
  Counters(state, int64_t(a.size()));
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace

BENCHMARK_MAIN();
