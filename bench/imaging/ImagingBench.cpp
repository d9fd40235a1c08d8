// The imaging unit's operations against the graphics-layer call each of them
// makes, in the same run. Each pair runs interleaved: one call of the imaging
// operation and one of its kernel per iteration, in alternating order, so that
// load from elsewhere hits both alike. The "ratio" counter (and the summary
// at the end) is kernel time / imaging time: 1.0 means no overhead, the goal
// is at least 0.9; for GetFillingRect the reference is a plain read of the
// same buffer and the goal at least 0.5. The time column is that of both
// calls together.
#include <benchmark/benchmark.h>

#include "InterleavedTiming.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/CopyStretch.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/codecs/Codec.h"
#include "platform/graphics/raster/Kernels.h"

namespace {

using namespace vitrel;

// Even width matters to FillingRect, whose plain read takes two pixels at a time: 1920 / 2 = 960
// words of 8 bytes cover a row of 7680 bytes exactly.
constexpr int32_t FullW = 1920, FullH = 1080;

// A skin-like picture: a transparent border, a soft edge, an opaque panel
// with gradients and semi-transparent shading.
std::shared_ptr<TBitmap32> Skin(int32_t w, int32_t h) {
  auto b = std::make_shared<TBitmap32>();
  b->SetSize(w, h);
  TBitmapData d;
  // The lock gives the row address and stride used below; the pixels are straight alpha in the
  // byte order blue, green, red, alpha.
  b->Bitmap()->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppARGB, &d);
  for (int32_t y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(d.Scan0) + y * d.Stride;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      // The border is w / 16 on all four sides, whatever the height. At w = 512 alpha is 0 up to
      // edge 32, climbs by 32 per pixel (edge 35 gives 96, edge 39 gives 224) and is 255 from edge
      // 40 on.
      const uint8_t a = edge < w / 16 ? 0 : edge < w / 16 + 8 ? uint8_t(32 * (edge - w / 16)) : 255;
      // Squares of 32 pixels, shaded wherever the sum of column and row number is a multiple of
      // five, so a picture has long opaque runs as well as half-transparent ones.
      const uint8_t shade = (x / 32 + y / 32) % 5 == 0 ? 160 : 255;
      row[4 * x + 0] = uint8_t(x * 255 / w);
      row[4 * x + 1] = uint8_t(y * 255 / h);
      row[4 * x + 2] = uint8_t((x ^ y) & 0xFF);
      // The shading replaces alpha only inside the panel; the border and the soft edge keep their
      // ramp.
      row[4 * x + 3] = a == 255 ? shade : a;
    }
  }
  b->Bitmap()->UnlockBits(&d);
  return b;
}

// The locked pixels of a bitmap for the duration of one kernel call.
struct TLocked {
  TGPBitmap& Bitmap;
  TBitmapData Data;
  // Locking and unlocking happen inside the timed call, so the kernel side pays for access to the
  // pixels too. The bitmap is held by reference and has to outlive this object.
  TLocked(TGPBitmap& b, uint32_t mode) : Bitmap(b) {
    b.LockBits(nullptr, mode, PixelFormat32bppARGB, &Data);
  }
  ~TLocked() { Bitmap.UnlockBits(&Data); }
  uint8_t* Bits() const { return static_cast<uint8_t*>(Data.Scan0); }
};

// One row of the comparison. The closures hold their pictures through shared pointers, so these
// live as long as the pair does; Goal is the lowest accepted kernel time / imaging time, and
// Pixels only feeds the throughput counter.
struct TPair {
  std::string Name;
  int64_t Pixels;
  double Goal;
  std::function<void()> Imaging;
  std::function<void()> Kernel;
};

// A component with nothing but a published picture, so that PngStore and PngLoad can send one
// through the form writer and reader. The holder owns the picture; Picture() lends it.
class TBenchHolder : public TComponent {
  VITREL_CLASS(TBenchHolder, TComponent)
  explicit TBenchHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TBitmap32* Picture() const { return FPicture.get(); }
  static void Publish(TPublisher<TBenchHolder>& p) { p.Object("Picture", &TBenchHolder::Picture); }

 private:
  std::unique_ptr<TBitmap32> FPicture = std::make_unique<TBitmap32>();
};

// Both sides clear the same bitmap, which is fine because each writes zeros over the whole of it.
TPair FillClear() {
  auto b = std::make_shared<TBitmap32>();
  b->SetSize(FullW, FullH);
  return {"FillColorA32 clear 1920x1080", int64_t(FullW) * FullH, 0.9,
          [b] { benchmark::DoNotOptimize(FillColorA32(b.get(), 0, 0)); },
          [b] {
            TLocked l(*b->Bitmap(), ImageLockModeWrite);
            // The row length is in bytes: 4 * 1920 = 7680.
            raster::ClearRows(l.Bits(), l.Data.Stride, 4 * FullW, FullH);
            benchmark::ClobberMemory();
          }};
}

// A negative alpha selects the DrawAlphaBlend32 overload without an alpha argument. Each side
// blends onto a target of its own, equal at the start and not reset between calls, so neither sees
// what the other has drawn.
TPair Blend(const char* name, int32_t dw, int32_t dh, int alpha) {
  auto s = Skin(512, 512);
  auto d1 = Skin(dw, dh);
  auto d2 = Skin(dw, dh);
  return {name, int64_t(dw) * dh, 0.9,
          [=] {
            const TRect sr = Rect(0, 0, 512, 512), dr = Rect(0, 0, dw, dh);
            benchmark::DoNotOptimize(
                alpha < 0 ? DrawAlphaBlend32(s.get(), d1.get(), sr, dr)
                          : DrawAlphaBlend32(s.get(), d1.get(), sr, dr, uint8_t(alpha)));
          },
          [=] {
            TGPGraphics g(d2->Bitmap());
            TGPImageAttributes attributes;
            ColorMatrix m;
            // Only an alpha from 0 to 254 needs the colour matrix. With -1 or 255 the draw gets no
            // attributes at all, so the reference isn't slowed by a matrix that changes nothing.
            if (alpha >= 0 && alpha != 255) {
              SetColorMatrix(m, 255, 255, 255, uint8_t(alpha));
              attributes.SetColorMatrix(&m);
            }
            benchmark::DoNotOptimize(
                g.DrawImage(s->Bitmap(), TGPRect{0, 0, dw, dh}, 0, 0, 512, 512, UnitPixel,
                            alpha >= 0 && alpha != 255 ? &attributes : nullptr));
          }};
}

TPair ClonePush() {
  auto s = Skin(FullW, FullH);
  auto d1 = std::make_shared<TBitmap>();
  auto d2 = std::make_shared<TBitmap>();
  // The kernel writes straight into the surface of d2, so its format and size must be set
  // beforehand; d1 goes to Clone as it was constructed.
  d2->SetPixelFormat(pf32bit);
  d2->SetSize(FullW, FullH);
  return {"Clone (premultiplied push copy) 1920x1080", int64_t(FullW) * FullH, 0.9,
          [=] { benchmark::DoNotOptimize(Clone(s.get(), d1.get())); },
          [=] {
            TGPSurface target;
            d2->Canvas()->GetSurface(target);
            TLocked l(*s->Bitmap(), ImageLockModeRead);
            raster::StraightToPremultiplied(l.Bits(), l.Data.Stride, target.Bits, target.Stride,
                                            FullW, FullH);
            benchmark::ClobberMemory();
          }};
}

// Two extremes for the search: a picture without a visible pixel, where nothing found can end it
// early, and the skin, whose first visible pixels lie 121 in from the edges (1920 / 16 = 120,
// where the ramp still gives 0).
TPair FillingRect(const char* name, bool skin) {
  std::shared_ptr<TBitmap32> b = skin ? Skin(FullW, FullH) : std::make_shared<TBitmap32>();
  if (!skin) {
    b->SetSize(FullW, FullH);
    // White with alpha 0: the pixels aren't zero as numbers, so only a test of the alpha byte
    // finds them invisible.
    FillColorA32(b.get(), 0x00FFFFFF, 0);  // colour everywhere, nothing visible
  }
  return {name, int64_t(FullW) * FullH, 0.5, [b] { benchmark::DoNotOptimize(b->GetFillingRect()); },
          [b] {
            TLocked l(*b->Bitmap(), ImageLockModeRead);
            uint64_t acc = 0;
            for (int32_t y = 0; y < FullH; ++y) {
              const uint8_t* row = l.Bits() + y * l.Data.Stride;
              for (int32_t i = 0; i < FullW / 2; ++i) {
                uint64_t w;
                // memcpy reads the 8 bytes without breaking alignment or aliasing rules. The sum
                // may wrap around; it exists only so that the reads can't be optimised away.
                std::memcpy(&w, row + 8 * i, 8);
                acc += w;
              }
            }
            benchmark::DoNotOptimize(acc);
          }};
}

TPair Trim() {
  auto s = Skin(1024, 1024);
  auto d = std::make_shared<TBitmap32>();
  // Measured once to size the kernel's target. The source doesn't change afterwards, so the
  // rectangle found in each timed call fits it; for this skin alpha is above 0 from 65 to 958,
  // which is 894 pixels each way.
  const TRect r = s->GetFillingRect();
  auto k = std::make_shared<TGPBitmap>(r.Width(), r.Height());
  return {"Trim32 1024x1024", 1024 * 1024, 0.9,
          [=] { benchmark::DoNotOptimize(Trim32(s.get(), d.get())); },
          [=] {
            // Searched again in every call, because trimming includes finding the rectangle and
            // the reference has to pay for that as well.
            const TRect f = s->GetFillingRect();
            TGPGraphics g(k.get());
            // Copying replaces the target's pixels; the default mode would blend them over the
            // previous call's result.
            g.SetCompositingMode(CompositingModeSourceCopy);
            benchmark::DoNotOptimize(g.DrawImage(s->Bitmap(), TGPRect{0, 0, f.Width(), f.Height()},
                                                 f.Left, f.Top, f.Width(), f.Height(), UnitPixel));
          }};
}

// The style indexes the names and must lie within 0 to 8, the range Pairs() runs through.
TPair Stretch(int style) {
  static const char* names[] = {
      "Invalid", "Default",         "LowQuality",          "HighQuality",       "Bilinear",
      "Bicubic", "NearestNeighbor", "HighQualityBilinear", "HighQualityBicubic"};
  auto s = Skin(512, 512);
  auto d1 = std::make_shared<TBitmap32>();
  d1->SetSize(768, 768);
  auto d2 = std::make_shared<TGPBitmap>(768, 768);
  return {std::string("StretchBitmap32 512->768 ") + names[style], 768 * 768, 0.9,
          [=] {
            benchmark::DoNotOptimize(
                StretchBitmap32(s.get(), d1.get(), 768, 768, TInterpolationStyle(style)));
          },
          [=] {
            TGPGraphics g(d2.get());
            // The graphics modes start one lower than the styles: style 0 (Invalid) becomes -1,
            // style 1 (Default) 0 and style 8 (HighQualityBicubic) 7.
            g.SetInterpolationMode(InterpolationMode(style - 1));
            benchmark::DoNotOptimize(
                g.DrawImage(s->Bitmap(), TGPRect{0, 0, 768, 768}, 0, 0, 512, 512, UnitPixel));
          }};
}

// Both sides create and destroy their target inside the call, so the allocation counts for both.
TPair MirrorNew() {
  auto s = Skin(FullW, FullH);
  return {"Mirrow32 msBoth into a new bitmap 1920x1080", int64_t(FullW) * FullH, 0.9,
          [=] {
            TBitmap32 d;
            benchmark::DoNotOptimize(Mirrow32(s.get(), &d, msBoth));
          },
          [=] {
            TGPBitmap d(FullW, FullH);
            TLocked from(*s->Bitmap(), ImageLockModeRead);
            // Locals are destroyed in reverse order, so both locks are released before the new
            // bitmap goes away.
            TLocked to(d, ImageLockModeWrite);
            raster::CopyFlipped(from.Bits(), from.Data.Stride, to.Bits(), to.Data.Stride, FullW,
                                FullH, true, true);
            benchmark::ClobberMemory();
          }};
}

TPair MirrorOver() {
  auto s = Skin(512, 512);
  auto d1 = Skin(512, 512);
  auto d2 = Skin(512, 512);
  return {"Mirrow32 msBoth over a sized bitmap 512x512", 512 * 512, 0.9,
          [=] { benchmark::DoNotOptimize(Mirrow32(s.get(), d1.get(), msBoth)); },
          [=] {
            // Maps (x, y) to (512 - x, 512 - y), a flip on both axes: the shift by 512 brings the
            // picture back onto the target, which the negative factors alone would leave.
            TGPMatrix m(-1, 0, 0, -1, 512, 512);
            TGPGraphics g(d2->Bitmap());
            g.SetTransform(&m);
            benchmark::DoNotOptimize(
                g.DrawImage(s->Bitmap(), TGPRect{0, 0, 512, 512}, 0, 0, 512, 512, UnitPixel));
          }};
}

TPair PngStore() {
  auto holder = std::make_shared<TBenchHolder>(nullptr);
  holder->Picture()->Assign(Skin(512, 512).get());
  CLSID png;
  // The encoder is looked up once, outside the timed calls, and the closure keeps a copy of its
  // id.
  FindImageEncoder("image/png", &png);
  return {"PNG store 512x512 (form writer)", 512 * 512, 0.9,
          [=] {
            TWriter writer;
            benchmark::DoNotOptimize(writer.WriteRootComponent(holder.get()));
          },
          [=] {
            // A new vector for each call, so growing the output is part of the time.
            std::vector<uint8_t> out;
            TLocked l(*holder->Picture()->Bitmap(), ImageLockModeRead);
            EncodeImage(png, l.Bits(), 512, 512, l.Data.Stride, out);
            benchmark::DoNotOptimize(out.data());
          }};
}

TPair PngLoad() {
  auto source = std::make_shared<TBenchHolder>(nullptr);
  source->Picture()->Assign(Skin(512, 512).get());
  TWriter writer;
  // The form is written once, untimed; both sides then read the same stored picture from it.
  auto form = std::make_shared<TFormObject>(writer.WriteRootComponent(source.get()));
  auto target = std::make_shared<TBenchHolder>(nullptr);
  return {"PNG load 512x512 (form reader)", 512 * 512, 0.9,
          [=] {
            TReader reader;
            benchmark::DoNotOptimize(reader.ReadRootComponent(*form, target.get()));
          },
          [=] {
            // The holder's picture is taken as the first property of the form. Publishing another
            // property ahead of it would give the decoder the wrong bytes.
            const std::vector<uint8_t>& bytes = form->Properties.front().Value.Bytes;
            TDecodedImage image;
            benchmark::DoNotOptimize(DecodeImage(bytes.data(), bytes.size(), image));
          }};
}

std::vector<TPair>& Pairs() {
  // Built on the first call, which main makes before any benchmark runs, so preparing the pictures
  // is never timed. The position in this list is the benchmark's argument: the stretch styles are
  // 9 to 17, and an insertion shifts all that follow.
  static std::vector<TPair> pairs = [] {
    std::vector<TPair> p;
    p.push_back(FillClear());
    p.push_back(Blend("DrawAlphaBlend32 1:1 512x512", 512, 512, -1));
    p.push_back(Blend("DrawAlphaBlend32 Alpha 128 1:1 512x512", 512, 512, 128));
    p.push_back(Blend("DrawAlphaBlend32 scaled 512->768x640", 768, 640, -1));
    p.push_back(Blend("DrawAlphaBlend32 Alpha 128 scaled 512->768x640", 768, 640, 128));
    p.push_back(ClonePush());
    p.push_back(FillingRect("GetFillingRect nothing visible 1920x1080", false));
    p.push_back(FillingRect("GetFillingRect skin 1920x1080", true));
    p.push_back(Trim());
    for (int style = 0; style <= 8; ++style) p.push_back(Stretch(style));
    p.push_back(MirrorNew());
    p.push_back(MirrorOver());
    p.push_back(PngStore());
    p.push_back(PngLoad());
    return p;
  }();
  return pairs;
}

// One slot per pair, sized in main before the runs since BM_Pair writes by index. A 0 means the
// pair hasn't run.
std::vector<double> Ratios;

void BM_Pair(benchmark::State& state) {
  TPair& pair = Pairs()[size_t(state.range(0))];
  state.SetLabel(pair.Name);
  // First is the time of the first function passed, so swapping the arguments would invert the
  // ratio. With 9 ms for the kernel and 10 ms for the imaging call the ratio is 0.9.
  const auto times = bench::TimeInterleaved(state, pair.Imaging, pair.Kernel);
  const auto imaging = times.First, kernel = times.Second;
  const double ratio = double(kernel.count()) / double(imaging.count());
  state.counters["ratio"] = ratio;
  // Worked out from the imaging time alone; a rate counter of the library would divide by the time
  // of both calls.
  state.counters["imaging_Mpx_s"] =
      benchmark::Counter(double(pair.Pixels) * double(state.iterations()) / 1e6 /
                         std::chrono::duration<double>(imaging).count());
  Ratios[size_t(state.range(0))] = ratio;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Ratios.assign(Pairs().size(), 0);
  // DenseRange includes its upper end, hence the - 1.
  benchmark::RegisterBenchmark("BM_Pair", BM_Pair)->DenseRange(0, int(Pairs().size()) - 1);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-52s %7s %5s\n", "kernel time / imaging time", "ratio", "goal");
  for (size_t i = 0; i < Pairs().size(); ++i) {
    // Pairs left out by a filter on the command line have no ratio and aren't listed.
    if (Ratios[i] == 0) continue;
    std::printf("%-52s %7.3f %5.2f %s\n", Pairs()[i].Name.c_str(), Ratios[i], Pairs()[i].Goal,
                Ratios[i] >= Pairs()[i].Goal ? "ok" : "BELOW GOAL");
  }
  benchmark::Shutdown();
  return 0;
}
