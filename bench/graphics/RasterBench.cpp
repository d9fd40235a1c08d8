// Raster engine throughput against the anchor libraries. Every benchmark
// reports pixels and bytes per second; the summary at the end prints each
// goal ratio (ours / anchor) and each efficiency against memcpy or memset of
// the same working set, all measured in this run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <agg_pixfmt_rgba.h>
#include <agg_rendering_buffer.h>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/raster/Kernels.h"

using namespace vitrel;

namespace {

// ---- deterministic inputs ------------------------------------------------

enum TInput { inSkin, inRandomRuns, inOpaque };
// The word becomes part of both the benchmark names and the ratio table's keys, for example
// "over/ours/skin/256x256".
const char* InputName(TInput i) {
  return i == inSkin ? "skin" : i == inRandomRuns ? "runs" : "opaque";
}

// A skin: transparent surroundings, an opaque rounded panel with a soft
// shadow, a half-transparent inner panel and anti-aliased edges.
void MakeSkin(const TGPSurface& s) {
  // The corner radius is 12% of the shorter side: 30.72 pixels at 256x256 and 129.6 at 1920x1080.
  // It also scales the shadow's softness below, so the mix of transparent, soft and opaque areas
  // stays similar across sizes.
  const double w = s.Width, h = s.Height, r = std::min(w, h) * 0.12;
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) {
      // Distances are measured from the pixel's centre, so the one-pixel edge ramp below is
      // symmetric about the outline.
      const double px = x + 0.5, py = y + 0.5;
      // Clamps the point into the rectangle shrunk by rad on every side and subtracts rad from the
      // distance to that clamped point. Points within the shrunk rectangle all give exactly -rad,
      // so the value is a true distance only near and outside the outline. rad must not exceed
      // half of either side, or std::clamp would get a lower bound above its upper one.
      auto roundedDistance = [&](double l, double t, double rr, double bb, double rad) {
        const double cx = std::clamp(px, l + rad, rr - rad), cy = std::clamp(py, t + rad, bb - rad);
        return std::hypot(px - cx, py - cy) - rad;  // < 0 inside
      };
      const double panel = roundedDistance(w * 0.1, h * 0.1, w * 0.9, h * 0.85, r);
      const double shadow = roundedDistance(w * 0.12, h * 0.14, w * 0.93, h * 0.9, r);
      uint8_t* p = s.Row(y) + 4 * x;
      // Turns distance into coverage over one pixel: -0.5 or less gives 1, 0 gives 0.5, and 0.5 or
      // more gives 0.
      double a = std::clamp(0.5 - panel, 0.0, 1.0);
      double cb = 40 + 150 * px / w, cg = 60 + 120 * py / h, cr = 200;
      const double inner = roundedDistance(w * 0.3, h * 0.3, w * 0.7, h * 0.6, r * 0.5);
      // The inner panel replaces the colour and alpha outright, with no edge ramp. Its alpha of
      // 0.55 is stored as 140.
      if (inner < 0) a = 0.55, cb = 250, cg = 250, cr = 250;
      // The shadow is computed only where the panel has no coverage at all, so the panel's edge
      // pixels keep their own colour with partial alpha.
      if (a == 0) {
        a = std::clamp(-shadow / (r * 0.5), 0.0, 1.0) * 0.0;
        // Falls linearly from 1 at the shadow's outline to 0 at 0.6 of the radius outside it,
        // which is about 18 pixels at 256x256.
        const double soft = std::clamp(1 - shadow / (r * 0.6), 0.0, 1.0);
        // Within the outline the alpha is 0.45, stored as 115. The comparison acts as a factor of
        // 0 or 1: it drops the faintest 2% of the falloff to full transparency.
        a = shadow < 0 ? 0.45 : soft * 0.45 * (soft > 0.02);
        cb = cg = cr = 0;
      }
      // Bytes are stored as blue, green, red, alpha, with the colour not multiplied by alpha. The
      // anchors that need premultiplied pixels get them through Premultiplied.
      p[0] = uint8_t(cb), p[1] = uint8_t(cg), p[2] = uint8_t(cr),
      p[3] = uint8_t(std::lround(a * 255));
    }
}

// Fills the surface with runs of pixels that share a kind of alpha: transparent, opaque or
// arbitrary. The run state lives outside both loops, so a run carries on over the end of a row.
// Irregular run lengths keep a blend from settling into one case for long.
void MakeRuns(const TGPSurface& s, uint32_t seed) {
  std::mt19937 rng(seed);
  int run = 0, kind = 0;
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) {
      // The pixel that starts a run is not counted in the new length, so a run covers 2 to 65
      // pixels: with run set to 1, this pixel and the next share the kind, and the one after draws
      // a new one.
      if (run-- <= 0) run = 1 + int(rng() % 64), kind = int(rng() % 3);
      uint32_t v = rng();
      // Kind 0 clears only the alpha and leaves a random colour behind it, so a transparent pixel
      // is generally not an all-zero word. Kind 1 forces alpha to 255, and kind 2 keeps the random
      // alpha.
      v = kind == 0 ? v & 0x00ffffff : kind == 1 ? v | 0xff000000 : v;
      std::memcpy(s.Row(y) + 4 * x, &v, 4);
    }
}

// Random colours with alpha forced to 255, so a blend meets no transparent source pixel before the
// global alpha is applied.
void MakeOpaque(const TGPSurface& s, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) {
      const uint32_t v = rng() | 0xff000000;
      std::memcpy(s.Row(y) + 4 * x, &v, 4);
    }
}

// The same input, size and seed give the same pixels on each call, which is what lets each engine
// build its own copy and still be compared on equal work. The skin ignores the seed.
std::unique_ptr<TGPBitmap> MakeInput(TInput input, int w, int h, uint32_t seed = 1) {
  auto b = std::make_unique<TGPBitmap>(w, h);
  if (input == inSkin) MakeSkin(b->Surface());
  if (input == inRandomRuns) MakeRuns(b->Surface(), seed);
  if (input == inOpaque) MakeOpaque(b->Surface(), seed);
  return b;
}

// Returns a tightly packed premultiplied copy, four bytes a pixel with no row padding, for pixman
// and Qt. Callers make it before their timed loop, so the conversion is not charged to the anchor.
std::vector<uint32_t> Premultiplied(const TGPBitmap& b) {
  const TGPSurface s = b.Surface();
  std::vector<uint32_t> out(size_t(s.Width) * size_t(s.Height));
  raster::StraightToPremultiplied(s.Bits, s.Stride, reinterpret_cast<uint8_t*>(out.data()),
                                  s.Width * 4, s.Width, s.Height);
  return out;
}

// The image borrows the vector's memory rather than copying it, so the vector must stay alive and
// must not be resized until the image is released. The caller owns the returned reference and has
// to unref it.
pixman_image_t* PixmanImage(std::vector<uint32_t>& bits, int w, int h) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits.data(), w * 4);
}

// Takes the work of one iteration and scales it by the iteration count, so it must be called after
// the timed loop. Callers count bytes as traffic, reads plus writes: a blend counts 12 per pixel,
// for source read, destination read and destination write.
void Count(benchmark::State& state, int64_t pixels, int64_t bytes) {
  state.SetItemsProcessed(int64_t(state.iterations()) * pixels);
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

struct TBenchSize {
  int W, H;
};
// At four bytes a pixel, one picture takes 262,144 bytes at the small size and 8,294,400 at the
// large one.
const TBenchSize Sizes[] = {{256, 256}, {1920, 1080}};
std::string SizeName(TBenchSize s) {
  return std::to_string(s.W) + "x" + std::to_string(s.H);
}

// ---- reference copies ----------------------------------------------------

void BenchMemcpy(benchmark::State& state, size_t bytes) {
  // Filling both buffers writes every page before timing starts, so first-touch page faults stay
  // out of the loop.
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    // Nothing reads the copy afterwards. This and the clobber below make the compiler treat the
    // buffer as used, so it can't remove the memcpy.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  // Counts each byte twice, once read and once written; BenchMemset only writes and counts it
  // once.
  Count(state, int64_t(bytes / 4), int64_t(bytes) * 2);
}

void BenchMemset(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> a(bytes, 1);
  for (auto _ : state) {
    std::memset(a.data(), 0, bytes);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  Count(state, int64_t(bytes / 4), int64_t(bytes));
}

// ---- 1:1 source-over with a global alpha ---------------------------------

constexpr uint8_t GlobalAlpha = 200;

// Blends through the public drawing call, so its cost includes the per-call setup as well as the
// pixel kernel. Bitmaps, attributes and graphics object are built once, outside the timing.
void OverOurs(benchmark::State& state, TInput input, TBenchSize size) {
  auto src = MakeInput(input, size.W, size.H);
  // Seed 7 differs from the source's default of 1, so with random runs the two pictures don't
  // coincide.
  auto dst = MakeInput(inRandomRuns, size.W, size.H, 7);
  ColorMatrix m;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[4][4] = 1;
  // Scales the source alpha by 200/255, about 0.784, the same weight the pixman mask and the agg
  // cover apply.
  m.m[3][3] = GlobalAlpha / 255.0f;
  TGPImageAttributes attributes;
  attributes.SetColorMatrix(&m);
  TGPGraphics g(dst.get());
  const TGPRect r{0, 0, size.W, size.H};
  // The destination is never restored, so each iteration blends over the previous result. The
  // pixman and agg versions do the same, which keeps the three comparable.
  for (auto _ : state) {
    g.DrawImage(src.get(), r, 0, 0, size.W, size.H, UnitPixel, &attributes);
    benchmark::ClobberMemory();
  }
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 12);
}

void OverPixman(benchmark::State& state, TInput input, TBenchSize size) {
  auto s = MakeInput(input, size.W, size.H);
  auto d = MakeInput(inRandomRuns, size.W, size.H, 7);
  std::vector<uint32_t> sp = Premultiplied(*s), dp = Premultiplied(*d);
  pixman_image_t* src = PixmanImage(sp, size.W, size.H);
  pixman_image_t* dst = PixmanImage(dp, size.W, size.H);
  // Pixman colour channels are 16 bits wide, and multiplying by 257 spreads 8 bits over the full
  // range: 255 becomes 65535 and 200 becomes 51400. Only the mask's alpha takes part.
  const pixman_color_t maskColour{0, 0, 0, uint16_t(GlobalAlpha * 257)};
  pixman_image_t* mask = pixman_image_create_solid_fill(&maskColour);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, size.W, size.H);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 12);
}

// Uses agg's blender for non-premultiplied colour, so it works directly on the bitmaps without the
// conversion pixman needs.
void OverAgg(benchmark::State& state, TInput input, TBenchSize size) {
  auto s = MakeInput(input, size.W, size.H);
  auto d = MakeInput(inRandomRuns, size.W, size.H, 7);
  using TBlender = agg::blender_rgba_plain<agg::rgba8, agg::order_bgra>;
  using TPixfmt = agg::pixfmt_alpha_blend_rgba<TBlender, agg::rendering_buffer>;
  // Both buffers are described with a stride of exactly four bytes times the width, so this relies
  // on bitmap rows having no padding.
  agg::rendering_buffer rs(s->Surface().Bits, size.W, size.H, size.W * 4);
  agg::rendering_buffer rd(d->Surface().Bits, size.W, size.H, size.W * 4);
  TPixfmt ps(rs), pd(rd);
  for (auto _ : state) {
    // The copy works a row at a time, with the global alpha passed as the coverage of the whole
    // row.
    for (int y = 0; y < size.H; ++y) pd.blend_from(ps, 0, y, 0, y, unsigned(size.W), GlobalAlpha);
    benchmark::ClobberMemory();
  }
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 12);
}

// ---- clear and straight-to-premultiplied ---------------------------------

void ClearOurs(benchmark::State& state, TBenchSize size) {
  TGPBitmap b(size.W, size.H);
  TGPGraphics g(&b);
  for (auto _ : state) {
    g.Clear(0);
    benchmark::ClobberMemory();
  }
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 4);
}

// Writes into one destination bitmap that is reused for every iteration.
void PremultiplyOurs(benchmark::State& state, TBenchSize size) {
  auto s = MakeInput(inSkin, size.W, size.H);
  TGPBitmap d(size.W, size.H);
  for (auto _ : state) {
    raster::StraightToPremultiplied(s->Surface().Bits, size.W * 4, d.Surface().Bits, size.W * 4,
                                    size.W, size.H);
    benchmark::ClobberMemory();
  }
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 8);
}

void PremultiplyQt(benchmark::State& state, TBenchSize size) {
  auto s = MakeInput(inSkin, size.W, size.H);
  // Wraps the bitmap's pixels without copying them, so the bitmap must outlive the image.
  const QImage image(s->Surface().Bits, size.W, size.H, size.W * 4, QImage::Format_ARGB32);
  for (auto _ : state) {
    // Each conversion yields a new image, so allocating and freeing the result is part of the
    // measured time.
    QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    benchmark::DoNotOptimize(converted.constBits());
  }
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 8);
}

// ---- axis-aligned scaling ------------------------------------------------

TBenchSize Scaled(TBenchSize s, double f) {
  // Rounds to the nearest pixel: 256 scaled by 0.3 is 76.8 and becomes 77. All scaling benchmarks
  // take their output size from here, so they produce equally many pixels.
  return {int(std::lround(s.W * f)), int(std::lround(s.H * f))};
}

void ScaleOurs(benchmark::State& state, TBenchSize size, double factor, InterpolationMode mode) {
  auto s = MakeInput(inSkin, size.W, size.H);
  const TBenchSize o = Scaled(size, factor);
  TGPBitmap d(o.W, o.H);
  TGPGraphics g(&d);
  g.SetInterpolationMode(mode);
  // Source copy replaces the destination instead of blending with it, matching PIXMAN_OP_SRC in
  // the pixman version.
  g.SetCompositingMode(CompositingModeSourceCopy);
  const TGPRect r{0, 0, o.W, o.H};
  for (auto _ : state) {
    g.DrawImage(s.get(), r, 0, 0, size.W, size.H, UnitPixel);
    benchmark::ClobberMemory();
  }
  // Counts the output written plus the whole input read once, whatever the filter's real number of
  // reads per pixel.
  Count(state, int64_t(o.W) * o.H, int64_t(o.W) * o.H * 4 + int64_t(size.W) * size.H * 4);
}

void ScalePixman(benchmark::State& state, TBenchSize size, double factor, bool convolution) {
  auto s = MakeInput(inSkin, size.W, size.H);
  const TBenchSize o = Scaled(size, factor);
  std::vector<uint32_t> sp = Premultiplied(*s), dp(size_t(o.W) * o.H);
  pixman_image_t* src = PixmanImage(sp, size.W, size.H);
  pixman_image_t* dst = PixmanImage(dp, o.W, o.H);
  pixman_transform_t t;
  // Taken from the rounded output size rather than from 1 / factor, so the output spans the source
  // exactly: 256 / 77 is about 3.32, where 1 / 0.3 would give 3.33.
  const double sx = double(size.W) / o.W, sy = double(size.H) / o.H;
  // Pixman's transform leads from destination to source, hence the source/output ratio: enlarging
  // by 1.5 uses about 0.667.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(src, &t);
  // Samples beyond the border repeat the edge pixel. With pixman's default they would read as
  // transparent and fade the rim.
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
  if (convolution) {
    int n = 0;
    // When shrinking, a box sample averages over the source area under an output pixel; when
    // enlarging, a point sample of the cubic is enough.
    const pixman_kernel_t sample = factor < 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE;
    // The filter's scale never goes below 1: enlarging by 1.5 gives 0.667, which is raised to 1 so
    // that the cubic keeps its full width. When shrinking, it widens with the ratio, to about 3.32
    // for 256 to 77. The last two arguments are bits of subpixel position, so 4 means 16 phases
    // per axis.
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)),
        PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_CUBIC, sample, sample, 4, 4);
    pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    // Setting the filter copies the parameters, so the array can be released before the loop.
    free(params);
  } else {
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, o.W, o.H);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Count(state, int64_t(o.W) * o.H, int64_t(o.W) * o.H * 4 + int64_t(size.W) * size.H * 4);
}

// Qt gets pixels that are already premultiplied, and the image only borrows them from sp. As in
// PremultiplyQt, each iteration creates its result image.
void ScaleQt(benchmark::State& state, TBenchSize size, double factor) {
  auto s = MakeInput(inSkin, size.W, size.H);
  std::vector<uint32_t> sp = Premultiplied(*s);
  const QImage image(reinterpret_cast<const uchar*>(sp.data()), size.W, size.H, size.W * 4,
                     QImage::Format_ARGB32_Premultiplied);
  const TBenchSize o = Scaled(size, factor);
  for (auto _ : state) {
    QImage scaled = image.scaled(o.W, o.H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  Count(state, int64_t(o.W) * o.H, int64_t(o.W) * o.H * 4 + int64_t(size.W) * size.H * 4);
}

// ---- affine: rotate 30 degrees plus shear, diagonal colour matrix ----------

TGPMatrix AffineFor(TBenchSize size) {
  // Both affine benchmarks take their matrix from here, so they place the picture identically. The
  // opposite translations, 128 and -128 at 256x256, bracket the rotation, shear and scale so that
  // these act about the picture's centre.
  TGPMatrix m;
  m.Translate(size.W * 0.5f, size.H * 0.5f);
  m.Rotate(30);
  m.Shear(0.2f, 0.1f);
  m.Scale(0.7f, 0.7f);
  m.Translate(-size.W * 0.5f, -size.H * 0.5f);
  return m;
}

void AffineOurs(benchmark::State& state, TBenchSize size) {
  auto s = MakeInput(inSkin, size.W, size.H);
  TGPBitmap d(size.W, size.H);
  TGPGraphics g(&d);
  g.SetInterpolationMode(InterpolationModeBilinear);
  const TGPMatrix m = AffineFor(size);
  g.SetTransform(&m);
  // Scales the three colour channels by different amounts and keeps alpha. The pixman run has no
  // matching step, so the ratio charges this work to our side alone.
  ColorMatrix cm;
  cm.m[0][0] = 0.9f, cm.m[1][1] = 0.8f, cm.m[2][2] = 0.7f, cm.m[3][3] = 1, cm.m[4][4] = 1;
  TGPImageAttributes attributes;
  attributes.SetColorMatrix(&cm);
  for (auto _ : state) {
    g.DrawImage(s.get(), TGPRect{0, 0, size.W, size.H}, 0, 0, size.W, size.H, UnitPixel,
                &attributes);
    benchmark::ClobberMemory();
  }
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 8);
}

void AffinePixman(benchmark::State& state, TBenchSize size) {
  auto s = MakeInput(inSkin, size.W, size.H);
  std::vector<uint32_t> sp = Premultiplied(*s), dp(size_t(size.W) * size.H);
  pixman_image_t* src = PixmanImage(sp, size.W, size.H);
  pixman_image_t* dst = PixmanImage(dp, size.W, size.H);
  // Our engine takes the source-to-destination matrix, while pixman needs the way back, hence the
  // inversion.
  TGPMatrix inverse = AffineFor(size);
  inverse.Invert();
  const float* e = inverse.Elements();
  pixman_transform_t t;
  // pixman maps destination to source with column vectors.
  pixman_transform_init_identity(&t);
  // The elements are laid out as two per row with the translation last, so the source x is e[0]*x
  // + e[2]*y + e[4] and the source y is e[1]*x + e[3]*y + e[5]. That is why the indices step by
  // two along each pixman row. Values are converted to 16.16 fixed point.
  t.matrix[0][0] = pixman_double_to_fixed(e[0]);
  t.matrix[0][1] = pixman_double_to_fixed(e[2]);
  t.matrix[0][2] = pixman_double_to_fixed(e[4]);
  t.matrix[1][0] = pixman_double_to_fixed(e[1]);
  t.matrix[1][1] = pixman_double_to_fixed(e[3]);
  t.matrix[1][2] = pixman_double_to_fixed(e[5]);
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, size.W, size.H);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Count(state, int64_t(size.W) * size.H, int64_t(size.W) * size.H * 8);
}

// ---- registration and summary --------------------------------------------

// Keeps each benchmark's time for the ratio table: the median of its
// repetitions when there are several (--benchmark_repetitions), its one run
// otherwise. On a noisy machine, repetitions with
// --benchmark_enable_random_interleaving=true spread the noise over ours and
// the anchors alike.
class TRecorder : public benchmark::ConsoleReporter {
 public:
  // Per iteration in the benchmarks' time unit; only their ratios are read.
  std::map<std::string, double> WallTime;  // wall time
  // Filled together with WallTime under the same names, so a benchmark is present in both maps or
  // in neither.
  std::map<std::string, double> CpuTime;   // processor time of all threads
  // The highest count seen on a median; it stays 1 without repetitions, and main then leaves out
  // the note about medians.
  int64_t Repetitions = 1;
  // Called by the library during the run with batches of results. It picks out the one time per
  // name that main needs, then passes the batch on for normal printing.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // A failed benchmark leaves no entry, and main then skips each ratio that needs it.
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      // Drops the other aggregates, such as mean and standard deviation, which would otherwise
      // overwrite the time under the same name.
      if (r.run_type != Run::RT_Iteration && !median) continue;
      // The full run name carries additions such as "/process_time/real_time", and the lookups in
      // main use the plain registered name.
      const std::string name = r.run_name.function_name;  // without the timing suffixes
      // Once a median is recorded, single runs of that benchmark no longer replace it. Until then
      // each run overwrites the one before.
      if (!median && FMedians.count(name)) continue;
      if (median) {
        FMedians.insert(name);
        Repetitions = std::max(Repetitions, r.repetitions);
      }
      WallTime[name] = r.GetAdjustedRealTime();
      CpuTime[name] = r.GetAdjustedCPUTime();
    }
    // Without this call the usual console table would stay empty.
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  // Names whose stored time is already a median.
  std::set<std::string> FMedians;
};

// Every benchmark reports the processor time of the whole process, so that
// draws spread over threads (Qt's scaling and conversion, our large scaled
// and transformed draws) can also be compared by the work they do.
void Register(const std::string& name, std::function<void(benchmark::State&)> f) {
  // UseRealTime makes wall time decide how many iterations run, while MeasureProcessCPUTime counts
  // the processor time of all threads and not just the calling one.
  benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State& s) { f(s); })
      ->Unit(benchmark::kMicrosecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
}

// One row of the final table. Ours and Anchor must match the names given to Register letter for
// letter, since a name without a recorded time drops the row without a message.
struct TRatio {
  std::string Ours, Anchor, Label;
  double Goal;       // 0: informational
  bool Cpu = false;  // compare processor time instead of wall time
};

}  // namespace

// Registers the benchmarks and collects the ratio rows side by side, then runs everything, then
// prints the rows from the recorded times. The benchmarks run only after these loops have ended,
// so the lambdas capture size, factor and byte count by value.
int main(int argc, char** argv) {
  std::vector<TRatio> ratios;
  for (TBenchSize size : Sizes) {
    const std::string sz = SizeName(size);
    const size_t bytes = size_t(size.W) * size.H * 4;
    Register("memcpy/" + sz, [=](benchmark::State& s) { BenchMemcpy(s, bytes); });
    Register("memset/" + sz, [=](benchmark::State& s) { BenchMemset(s, bytes); });
    for (TInput in : {inSkin, inRandomRuns, inOpaque}) {
      const std::string tail = std::string(InputName(in)) + "/" + sz;
      Register("over/ours/" + tail, [=](benchmark::State& s) { OverOurs(s, in, size); });
      Register("over/pixman/" + tail, [=](benchmark::State& s) { OverPixman(s, in, size); });
      Register("over/agg/" + tail, [=](benchmark::State& s) { OverAgg(s, in, size); });
      // A ratio is the anchor's time over ours, so a goal of 1.5 asks pixman to take at least one
      // and a half times as long: 300 against 150 microseconds gives 2.0 and meets it.
      ratios.push_back({"over/ours/" + tail, "over/pixman/" + tail, "over vs pixman " + tail, 1.5});
      ratios.push_back({"over/ours/" + tail, "over/agg/" + tail, "over vs agg " + tail, 3});
      ratios.push_back(
          {"over/ours/" + tail, "memcpy/" + sz, "over efficiency vs memcpy " + tail, 0});
    }
    Register("clear/ours/" + sz, [=](benchmark::State& s) { ClearOurs(s, size); });
    // Allows the clear at most 1 / 0.9, about 1.11 times, the time of a memset of equal size.
    ratios.push_back({"clear/ours/" + sz, "memset/" + sz, "clear vs memset " + sz, 0.9});
    Register("premultiply/ours/" + sz, [=](benchmark::State& s) { PremultiplyOurs(s, size); });
    Register("premultiply/qt/" + sz, [=](benchmark::State& s) { PremultiplyQt(s, size); });
    ratios.push_back(
        {"premultiply/ours/" + sz, "premultiply/qt/" + sz, "premultiply vs qt " + sz, 1.0});
    // The same pair again by processor time, which shows whether a wall-time lead comes from
    // spreading work over threads. With a goal of 0 it is printed without a verdict.
    ratios.push_back({"premultiply/ours/" + sz, "premultiply/qt/" + sz,
                      "premultiply vs qt, cpu time " + sz, 0, true});
    ratios.push_back(
        {"premultiply/ours/" + sz, "memcpy/" + sz, "premultiply efficiency vs memcpy " + sz, 0});
    for (double f : {1.5, 0.3}) {
      const std::string tail = (f > 1 ? std::string("up1.5/") : std::string("down0.3/")) + sz;
      const TBenchSize o = Scaled(size, f);
      const size_t outBytes = size_t(o.W) * o.H * 4;
      // Scaling is measured against a copy of the output, not the input: for 256x256 that is
      // 589,824 bytes at 1.5 and 23,716 at 0.3.
      Register("memcpy/out/" + tail, [=](benchmark::State& s) { BenchMemcpy(s, outBytes); });
      Register("scale/ours-bilinear/" + tail,
               [=](benchmark::State& s) { ScaleOurs(s, size, f, InterpolationModeBilinear); });
      Register("scale/ours-hqbicubic/" + tail, [=](benchmark::State& s) {
        ScaleOurs(s, size, f, InterpolationModeHighQualityBicubic);
      });
      Register("scale/pixman-bilinear/" + tail,
               [=](benchmark::State& s) { ScalePixman(s, size, f, false); });
      Register("scale/pixman-convolution/" + tail,
               [=](benchmark::State& s) { ScalePixman(s, size, f, true); });
      Register("scale/qt-smooth/" + tail, [=](benchmark::State& s) { ScaleQt(s, size, f); });
      ratios.push_back({"scale/ours-bilinear/" + tail, "scale/pixman-bilinear/" + tail,
                        "bilinear vs pixman bilinear " + tail, 2});
      // Pairs like with like: our bicubic against pixman's cubic convolution here, and bilinear
      // against bilinear above. Qt's one smooth mode serves as anchor for both.
      ratios.push_back({"scale/ours-hqbicubic/" + tail, "scale/pixman-convolution/" + tail,
                        "hq bicubic vs pixman convolution " + tail, 5});
      ratios.push_back({"scale/ours-bilinear/" + tail, "scale/qt-smooth/" + tail,
                        "bilinear vs qt smooth " + tail, 1});
      ratios.push_back({"scale/ours-hqbicubic/" + tail, "scale/qt-smooth/" + tail,
                        "hq bicubic vs qt smooth " + tail, 1});
      ratios.push_back({"scale/ours-bilinear/" + tail, "scale/qt-smooth/" + tail,
                        "bilinear vs qt smooth, cpu time " + tail, 0, true});
      ratios.push_back({"scale/ours-hqbicubic/" + tail, "scale/qt-smooth/" + tail,
                        "hq bicubic vs qt smooth, cpu time " + tail, 0, true});
      ratios.push_back({"scale/ours-bilinear/" + tail, "memcpy/out/" + tail,
                        "bilinear efficiency vs memcpy of output " + tail, 0});
    }
    Register("affine/ours/" + sz, [=](benchmark::State& s) { AffineOurs(s, size); });
    Register("affine/pixman/" + sz, [=](benchmark::State& s) { AffinePixman(s, size); });
    ratios.push_back(
        {"affine/ours/" + sz, "affine/pixman/" + sz, "affine bilinear vs pixman " + sz, 2});
    ratios.push_back({"affine/ours/" + sz, "memcpy/" + sz, "affine efficiency vs memcpy " + sz, 0});
  }
  // Takes the benchmark options, such as filter and repetitions, out of the arguments. It has to
  // come before the run for them to have an effect.
  benchmark::Initialize(&argc, argv);
  TRecorder recorder;
  // The recorder stands in for the default console reporter and keeps the times after the run, for
  // the table below.
  benchmark::RunSpecifiedBenchmarks(&recorder);
  std::printf("\n%-58s %9s %6s %s\n", "ratio (ours / anchor, wall time unless marked)", "value",
              "goal", "");
  if (recorder.Repetitions > 1)
    std::printf("(medians of %lld repetitions)\n", static_cast<long long>(recorder.Repetitions));
  for (const TRatio& r : ratios) {
    const std::map<std::string, double>& times = r.Cpu ? recorder.CpuTime : recorder.WallTime;
    auto a = times.find(r.Ours), b = times.find(r.Anchor);
    // A benchmark left out by --benchmark_filter has no time, so a ratio is printed only when both
    // of its sides ran.
    if (a == times.end() || b == times.end()) continue;
    const double value = b->second / a->second;
    if (r.Goal > 0)
      std::printf("%-58s %9.2f %6.2f %s\n", r.Label.c_str(), value, r.Goal,
                  value >= r.Goal ? "met" : "NOT MET");
    else
      std::printf("%-58s %9.2f\n", r.Label.c_str(), value);
  }
  benchmark::Shutdown();
  return 0;
}
