// Exact fast paths: integer translations (every filter then takes the source
// pixel itself) and axis-aligned scaling (separable: each source row filtered
// once horizontally into a scratch row, then the rows combined). They take the
// same taps and do the same integer arithmetic as DrawImageGeneral (and the
// same single-precision resolve), so the pixels are identical. Large
// resampling draws run in bands of rows on the raster workers; the bands of a
// scaling draw share one plan of its columns.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/raster/ColorStage.h"
#include "platform/graphics/raster/ImageDraw.h"
#include "platform/graphics/raster/PixelOps.h"
#include "platform/graphics/raster/PixelVector.h"
#include "platform/graphics/raster/RasterWorkers.h"
#include "platform/graphics/raster/Resampler.h"
#include "platform/graphics/raster/SpanKernels.h"

namespace vitrel::raster {

bool FastPathsEnabled() {
  const char* off = std::getenv("VITREL_NO_FAST_PATHS");
  return !(off && std::strcmp(off, "1") == 0);
}

namespace {

// The source coordinates of a target pixel centre, evaluated exactly as the
// general path does.
inline double MapU(const double* m, int32_t x, int32_t y) {
  return (x + 0.5) * m[0] + (y + 0.5) * m[2] + m[4];
}
inline double MapV(const double* m, int32_t x, int32_t y) {
  return (x + 0.5) * m[1] + (y + 0.5) * m[3] + m[5];
}

struct TPixelRange {
  int32_t Lo, Hi;  // source pixels a sample may take
};

bool SourceRanges(const TImageDraw& d, TPixelRange& x, TPixelRange& y) {
  x = {std::max(0, int32_t(std::floor(d.Region[0]))),
       std::min(d.Source.Width - 1, int32_t(std::ceil(d.Region[2])) - 1)};
  y = {std::max(0, int32_t(std::floor(d.Region[1]))),
       std::min(d.Source.Height - 1, int32_t(std::ceil(d.Region[3])) - 1)};
  return x.Lo <= x.Hi && y.Lo <= y.Hi;
}

// Writes n straight source pixels over (or into) a target row.
class TComposer {
 public:
  explicit TComposer(const TImageDraw& d)
      : FFormat(d.Target.Format),
        FMode(d.Mode),
        FBpp(d.Target.BytesPerPixel()),
        FKernels(SpanKernels()),
        FColour(d.Matrix, d.MatrixFlags) {
    FKind = FColour.Kind();
    if (FKind == TColorStage::ckAlpha && FMode == CompositingModeSourceOver && FFormat != sfBGR24) {
      FScale = FColour.AlphaScale();
      FKind = TColorStage::ckNone;
    }
  }

  // Whether Run is a plain copy, so that producers may write into the target.
  bool Direct() const {
    return FFormat == sfStraightARGB && FMode == CompositingModeSourceCopy &&
           FKind == TColorStage::ckNone;
  }

  // Run on rows rows, the strides apart.
  void RunRows(uint8_t* dst, int32_t dstStride, const uint8_t* src, int32_t srcStride, int32_t n,
               int32_t rows) const {
    if (FKind == TColorStage::ckNone && FFormat == sfStraightARGB &&
        FMode == CompositingModeSourceOver) {
      FKernels.StraightOverRect(dst, dstStride, src, srcStride, n, rows, FScale);
      return;
    }
    for (int32_t y = 0; y < rows; ++y, dst += dstStride, src += srcStride) Run(dst, src, n);
  }

  // dst: the target row at the first pixel.
  void Run(uint8_t* dst, const uint8_t* src, int32_t n) const {
    if (FKind == TColorStage::ckNone) {
      Span(dst, src, n, FScale);
      return;
    }
    constexpr int32_t Chunk = 256;
    uint8_t buffer[Chunk * 4];
    for (int32_t i = 0; i < n; i += Chunk) {
      const int32_t m = std::min(Chunk, n - i);
      FColour.Apply(src + 4 * i, buffer, m);
      Span(dst + FBpp * i, buffer, m, 255);
    }
  }

 private:
  void Span(uint8_t* dst, const uint8_t* src, int32_t n, uint32_t scale) const {
    const bool copy = FMode == CompositingModeSourceCopy;
    switch (FFormat) {
      case sfStraightARGB:
        if (copy)
          std::memcpy(dst, src, size_t(n) * 4);
        else
          FKernels.StraightOver(dst, src, n, scale);
        return;
      case sfPremultipliedBGRA:
        if (copy)
          FKernels.Premultiply(dst, src, n);
        else
          FKernels.PremultipliedOver(dst, src, n, scale);
        return;
      case sfBGR24:
        for (int32_t i = 0; i < n; ++i) ComposePixel(FFormat, FMode, dst + 3 * i, src + 4 * i);
        return;
    }
  }

  TSurfaceFormat FFormat;
  CompositingMode FMode;
  int FBpp;
  const TSpanKernels& FKernels;
  TColorStage FColour;
  TColorStage::TKind FKind;
  uint32_t FScale = 255;
};

bool Integral(double v) {
  return std::fabs(v) < 1073741824.0 && v == std::floor(v);
}

// The first and one past the last column (or row) of [from, to) whose centre
// maps into [lo, hi); the map is monotone, so the covered ones are one run.
template <typename F>
void CoveredRun(int32_t from, int32_t to, double lo, double hi, F map, int32_t& first,
                int32_t& last) {
  auto covered = [&](int32_t x) {
    const double c = map(x);
    return c >= lo && c < hi;
  };
  first = from;
  while (first < to && !covered(first)) ++first;
  last = to;
  while (last > first && !covered(last - 1)) --last;
}

// The first and last of n straight pixels that are not fully transparent;
// false when there is none. Skins have wide clear margins, which scaling
// need not filter.
bool VisibleSpan(const uint8_t* p, int32_t n, int32_t& first, int32_t& last) {
  // Whether the m groups of four pixels from pixel i are all clear.
  auto clear = [p](int32_t i, int m) {
    __m128i any = _mm_setzero_si128();
    for (int g = 0; g < m; ++g)
      any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * i) + g));
    any = _mm_and_si128(any, _mm_set1_epi32(int32_t(0xff000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xffff;
  };
  int32_t i = 0;
  while (i + 16 <= n && clear(i, 4)) i += 16;
  while (i + 4 <= n && clear(i, 1)) i += 4;
  while (i < n && p[4 * i + 3] == 0) ++i;
  if (i == n) return false;
  int32_t j = n;
  while (j - 16 > i && clear(j - 16, 4)) j -= 16;
  while (j - 4 > i && clear(j - 4, 1)) j -= 4;
  while (p[4 * (j - 1) + 3] == 0) --j;
  first = i;
  last = j - 1;
  return true;
}

}  // namespace

bool DrawTranslated(const TImageDraw& d) {
  const double* m = d.Inverse;
  if (!(m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && Integral(m[4]) && Integral(m[5])))
    return false;
  TPixelRange rx, ry;
  if (!SourceRanges(d, rx, ry)) return true;
  const int32_t tx = int32_t(m[4]), ty = int32_t(m[5]);
  int32_t x0, x1;
  CoveredRun(
      d.Clip[0], d.Clip[2], d.Region[0], d.Region[2],
      [&](int32_t x) { return MapU(m, x, d.Clip[1]); }, x0, x1);
  if (x0 >= x1) return true;
  int32_t y0, y1;
  CoveredRun(
      d.Clip[1], d.Clip[3], d.Region[1], d.Region[3], [&](int32_t y) { return MapV(m, x0, y); }, y0,
      y1);
  if (y0 >= y1) return true;
  const TComposer composer(d);
  const int bpp = d.Target.BytesPerPixel();
  const int32_t width = x1 - x0;
  // Whole rows lying end to end in both bitmaps go as one span, without a
  // call and a kernel set-up per row.
  const bool joined = d.Source.Stride == 4 * width && d.Target.Stride == bpp * width;
  RunRowBands(y1 - y0, width, [&](int32_t from, int32_t to) {
    const int64_t n = int64_t(width) * (to - from);
    if (joined && n <= INT32_MAX) {
      composer.Run(d.Target.Row(y0 + from) + bpp * x0, d.Source.Row(y0 + from + ty) + 4 * (x0 + tx),
                   int32_t(n));
      return;
    }
    composer.RunRows(d.Target.Row(y0 + from) + bpp * x0, d.Target.Stride,
                     d.Source.Row(y0 + from + ty) + 4 * (x0 + tx), d.Source.Stride, width,
                     to - from);
  });
  return true;
}

namespace {

// The set-up of an axis-aligned scaling draw that depends only on the clip's
// columns and the horizontal map, not on its rows: built once per draw and
// shared read-only by every band of rows.
struct TColumnPlan {
  TPixelRange RX, RY;
  int32_t X0 = 0, Width = 0;  // the covered columns
  bool Nearest = false;
  // Per column: its first tap and its count.
  std::vector<int32_t> Firsts, Counts;
  // Filtered draws only: every column padded to Taps (even) taps from its
  // start, relative to MinStart, with the weights spread for the kernels;
  // the source pixels MinStart .. MaxEnd hold them all.
  int32_t Taps = 0, MinStart = 0, MaxEnd = 0;
  std::vector<int32_t> Starts;
  std::vector<int16_t> Spread;
  // Shrinking takes few of a row's pixels: premultiply just those.
  bool Sparse = false;
  // Starts follow the map (rising, or falling in a mirrored draw) but may
  // step back by a tap where an end weight rounds to 0; these monotone
  // envelopes of them find the columns that reach given pixels.
  bool Rising = true;
  std::vector<int32_t> EnvFrom, EnvTo;
};

enum TPlanning { plNotAligned, plNothing, plReady };

TPlanning PlanColumns(const TImageDraw& d, TColumnPlan& p) {
  const double* m = d.Inverse;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(m[i])) return plNotAligned;
  if (!(m[1] == 0 && m[2] == 0 && m[0] != 0 && m[3] != 0)) return plNotAligned;
  TPixelRange& rx = p.RX;
  if (!SourceRanges(d, rx, p.RY)) return plNothing;
  const TTapper tapsX(d.Resampling, Footprint(d.Resampling, m[0], m[2]), rx.Lo, rx.Hi);
  p.Nearest = d.Resampling.Filter == fiNearest;
  int32_t x1;
  CoveredRun(
      d.Clip[0], d.Clip[2], d.Region[0], d.Region[2],
      [&](int32_t x) { return MapU(m, x, d.Clip[1]); }, p.X0, x1);
  if (p.X0 >= x1) return plNothing;
  const int32_t width = p.Width = x1 - p.X0;

  const int32_t maxTaps = tapsX.MaxTaps();
  p.Firsts.resize(size_t(width));
  p.Counts.resize(size_t(width));
  std::vector<int16_t> raw(size_t(width) * size_t(maxTaps));
  int32_t most = 1;
  for (int32_t i = 0; i < width; ++i) {
    p.Counts[size_t(i)] = tapsX.Taps(MapU(m, p.X0 + i, d.Clip[1]), &p.Firsts[size_t(i)],
                                     raw.data() + std::ptrdiff_t(i) * maxTaps);
    most = std::max(most, p.Counts[size_t(i)]);
  }
  if (p.Nearest) return plReady;
  // Starting early enough to stay inside the source; a source narrower than
  // the padded taps goes pixel by pixel.
  const int32_t taps = p.Taps = (most + 1) & ~1;
  if (taps > rx.Hi - rx.Lo + 1) return plNotAligned;
  p.Starts.resize(size_t(width));
  std::vector<int16_t> weightsX(size_t(width) * size_t(taps), 0);
  int32_t minStart = rx.Hi, maxEnd = rx.Lo;
  for (int32_t i = 0; i < width; ++i) {
    const int32_t first = p.Firsts[size_t(i)];
    const int32_t start = std::min(first, rx.Hi - taps + 1);
    p.Starts[size_t(i)] = start;
    const int16_t* w = raw.data() + std::ptrdiff_t(i) * maxTaps;
    std::copy(w, w + p.Counts[size_t(i)],
              weightsX.begin() + std::ptrdiff_t(i) * taps + (first - start));
    minStart = std::min(minStart, start);
    maxEnd = std::max(maxEnd, start + taps - 1);
  }
  p.MinStart = minStart;
  p.MaxEnd = maxEnd;
  p.Spread.resize(weightsX.size() * 4);
  SpreadWeights(weightsX.data(), taps, width, p.Spread.data());
  for (int32_t& s : p.Starts) s -= minStart;
  p.Sparse = int64_t(width) * taps < int64_t(maxEnd - minStart + 1);
  const bool rising = p.Rising = p.Starts.front() <= p.Starts.back();
  p.EnvFrom = p.Starts;
  p.EnvTo = p.Starts;
  for (int32_t i = 1; i < width; ++i) {
    int32_t& e = p.EnvFrom[size_t(i)];
    e = rising ? std::max(e, p.EnvFrom[size_t(i - 1)]) : std::min(e, p.EnvFrom[size_t(i - 1)]);
  }
  for (int32_t i = width - 2; i >= 0; --i) {
    int32_t& e = p.EnvTo[size_t(i)];
    e = rising ? std::min(e, p.EnvTo[size_t(i + 1)]) : std::max(e, p.EnvTo[size_t(i + 1)]);
  }
  return plReady;
}

// The clip's rows of an axis-aligned scaling draw, on the plan of its
// columns.
void ScaleRows(const TImageDraw& d, const TColumnPlan& p) {
  const double* m = d.Inverse;
  const TTapper tapsY(d.Resampling, Footprint(d.Resampling, m[1], m[3]), p.RY.Lo, p.RY.Hi);
  const int32_t x0 = p.X0, width = p.Width;
  const TComposer composer(d);
  const int bpp = d.Target.BytesPerPixel();
  std::vector<uint32_t> out(static_cast<size_t>(width));
  std::vector<int16_t> wy(static_cast<size_t>(tapsY.MaxTaps()) + 1);

  if (p.Nearest) {
    for (int32_t y = d.Clip[1]; y < d.Clip[3]; ++y) {
      const double v = MapV(m, x0, y);
      if (!(v >= d.Region[1] && v < d.Region[3])) continue;
      int32_t fy;
      tapsY.Taps(v, &fy, wy.data());
      const auto* srow = reinterpret_cast<const uint32_t*>(d.Source.Row(fy));
      for (int32_t i = 0; i < width; ++i) out[size_t(i)] = srow[p.Firsts[size_t(i)]];
      composer.Run(d.Target.Row(y) + bpp * x0, reinterpret_cast<const uint8_t*>(out.data()), width);
    }
    return;
  }

  // Straight copies resolve straight into the target row.
  const bool direct = composer.Direct();
  const int32_t taps = p.Taps, minStart = p.MinStart;
  const bool sparse = p.Sparse, rising = p.Rising;
  const TSpanKernels& k = SpanKernels();
  // Horizontally filtered source rows, cached by source row.
  const int32_t slots = tapsY.MaxTaps();
  const size_t rowValues = size_t(width) * 4;
  // Every value of these is written before it is read: clearing them would
  // cost each band a pass over its whole cache.
  const auto cache = std::make_unique_for_overwrite<int16_t[]>(size_t(slots) * rowValues);
  std::vector<int32_t> cachedRow(static_cast<size_t>(slots), -1);
  const auto premultiplied =
      std::make_unique_for_overwrite<int16_t[]>(size_t(p.MaxEnd - minStart + 1) * 4);
  std::vector<const int16_t*> rows(static_cast<size_t>(slots) + 1);

  // Columns whose taps all fall on fully transparent pixels sum to exactly
  // transparent (biased -32768) and need no filtering: a run that holds
  // every column reaching pixels lo .. hi and the pixels it reads.
  auto reaching = [&](int32_t lo, int32_t hi, int32_t& from, int32_t& to) {
    auto point = [](const std::vector<int32_t>& e, auto before) {
      return int32_t(std::partition_point(e.begin(), e.end(), before) - e.begin());
    };
    if (rising) {
      from = point(p.EnvFrom, [&](int32_t s) { return s + taps <= lo; });
      to = point(p.EnvTo, [&](int32_t s) { return s <= hi; });
    } else {
      from = point(p.EnvFrom, [&](int32_t s) { return s > hi; });
      to = point(p.EnvTo, [&](int32_t s) { return s + taps > lo; });
    }
  };
  std::vector<int32_t> slotFrom(static_cast<size_t>(slots)), slotTo(static_cast<size_t>(slots));
  auto fill = [&](int32_t slot, int32_t row) {
    int16_t* to = cache.get() + size_t(slot) * rowValues;
    const uint8_t* from = d.Source.Row(row) + 4 * minStart;
    // A shrink reads too few of a row's pixels to gain from looking at all.
    int32_t lo, hi, c0 = 0, c1 = sparse ? width : 0;
    if (!sparse && VisibleSpan(from, p.MaxEnd - minStart + 1, lo, hi)) reaching(lo, hi, c0, c1);
    c1 = std::max(c0, c1);
    std::fill(to, to + 4 * std::ptrdiff_t(c0), int16_t(-32768));
    std::fill(to + 4 * std::ptrdiff_t(c1), to + rowValues, int16_t(-32768));
    slotFrom[size_t(slot)] = c0;
    slotTo[size_t(slot)] = c1;
    cachedRow[size_t(slot)] = row;
    if (c0 == c1) return;
    const int16_t* w = p.Spread.data() + 4 * std::ptrdiff_t(c0) * taps;
    if (sparse) {
      k.FilterRowStraight(from, p.Starts.data() + c0, w, taps, c1 - c0, to + 4 * c0);
    } else {
      // Just the pixels these columns take.
      const int32_t a = rising ? p.EnvTo[size_t(c0)] : p.EnvFrom[size_t(c1 - 1)];
      const int32_t b = (rising ? p.EnvFrom[size_t(c1 - 1)] : p.EnvTo[size_t(c0)]) + taps;
      k.PremultiplyRow16(from + 4 * a, b - a, premultiplied.get() + 4 * a);
      k.FilterRow16(premultiplied.get(), p.Starts.data() + c0, w, taps, c1 - c0, to + 4 * c0);
    }
  };

  for (int32_t y = d.Clip[1]; y < d.Clip[3]; ++y) {
    const double v = MapV(m, x0, y);
    if (!(v >= d.Region[1] && v < d.Region[3])) continue;
    int32_t fy;
    const int32_t ny = tapsY.Taps(v, &fy, wy.data());
    // Rows take slots round-robin: a window of at most `slots` consecutive
    // rows never shares one.
    const int32_t first = fy % slots;
    auto slotOf = [&](int32_t j) { return first + j < slots ? first + j : first + j - slots; };
    int32_t c0 = width, c1 = 0;  // the columns any of the rows reaches
    for (int32_t j = 0; j < ny; ++j) {
      const size_t slot = size_t(slotOf(j));
      if (cachedRow[slot] != fy + j) fill(int32_t(slot), fy + j);
      if (slotFrom[slot] < slotTo[slot]) {
        c0 = std::min(c0, slotFrom[slot]);
        c1 = std::max(c1, slotTo[slot]);
      }
    }
    c1 = std::max(c0, c1);
    for (int32_t j = 0; j < ny; ++j)
      rows[size_t(j)] = cache.get() + size_t(slotOf(j)) * rowValues + 4 * std::ptrdiff_t(c0);
    int32_t count = ny;
    if (count & 1) {  // an even number of rows, the last one weighing nothing
      rows[size_t(count)] = rows[size_t(count - 1)];
      wy[size_t(count++)] = 0;
    }
    uint8_t* dst = d.Target.Row(y) + bpp * x0;
    uint32_t* pixels = direct ? reinterpret_cast<uint32_t*>(dst) : out.data();
    // Transparent sums resolve to 0.
    std::fill(pixels, pixels + c0, 0u);
    std::fill(pixels + c1, pixels + width, 0u);
    if (c0 < c1) k.ResolveRows16(rows.data(), wy.data(), count, c1 - c0, pixels + c0);
    if (ny == 1) {
      // Single taps both ways take the source pixel itself.
      const auto* srow = reinterpret_cast<const uint32_t*>(d.Source.Row(fy));
      for (int32_t i = 0; i < width; ++i)
        if (p.Counts[size_t(i)] == 1) pixels[i] = srow[p.Firsts[size_t(i)]];
    }
    if (!direct) composer.Run(dst, reinterpret_cast<const uint8_t*>(out.data()), width);
  }
}

}  // namespace

bool DrawAxisAligned(const TImageDraw& d) {
  TColumnPlan plan;
  const TPlanning planning = PlanColumns(d, plan);
  if (planning == plReady) ScaleRows(d, plan);
  return planning != plNotAligned;
}

bool DrawTransformed(const TImageDraw& d) {
  const double* m = d.Inverse;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(m[i])) return false;
  TPixelRange rx, ry;
  if (!SourceRanges(d, rx, ry)) return true;
  const TTapper tapsX(d.Resampling, Footprint(d.Resampling, m[0], m[2]), rx.Lo, rx.Hi);
  const TTapper tapsY(d.Resampling, Footprint(d.Resampling, m[1], m[3]), ry.Lo, ry.Hi);
  const bool plain = tapsX.PlainBilinear() && tapsY.PlainBilinear();
  const int32_t range[4] = {rx.Lo, rx.Hi, ry.Lo, ry.Hi};
  const TSpanKernels& k = SpanKernels();
  std::vector<int16_t> wx(static_cast<size_t>(tapsX.MaxTaps()) + 1);
  std::vector<int16_t> wy(static_cast<size_t>(tapsY.MaxTaps()) + 1);
  const TComposer composer(d);
  const int bpp = d.Target.BytesPerPixel();
  const int32_t width = d.Clip[2] - d.Clip[0];
  std::vector<uint32_t> out(static_cast<size_t>(width));
  const double sL = d.Region[0], sT = d.Region[1], sR = d.Region[2], sB = d.Region[3];

  // Any filter, one target pixel at a time.
  auto sample = [&](int32_t x, int32_t y) {
    const double u = MapU(m, x, y), v = MapV(m, x, y);
    int32_t fx, fy;
    const int32_t nx = tapsX.Taps(u, &fx, wx.data());
    const int32_t ny = tapsY.Taps(v, &fy, wy.data());
    uint32_t pixel;
    if (nx == 1 && ny == 1) {
      std::memcpy(&pixel, d.Source.Row(fy) + 4 * fx, 4);
      return pixel;
    }
    // Taps that are all transparent sum to alpha 0, which resolves to 0.
    bool visible = false;
    for (int32_t j = 0; j < ny && !visible; ++j) {
      const uint8_t* srow = d.Source.Row(fy + j) + 4 * fx;
      for (int32_t i = 0; i < nx && !visible; ++i) visible = srow[4 * i + 3] != 0;
    }
    return visible
               ? SamplePixel(d.Source.Bits, d.Source.Stride, fx, nx, wx.data(), fy, ny, wy.data())
               : 0u;
  };

  for (int32_t y = d.Clip[1]; y < d.Clip[3]; ++y) {
    auto inside = [&](int32_t at) {
      const double u = MapU(m, at, y), v = MapV(m, at, y);
      return u >= sL && u < sR && v >= sT && v < sB;
    };
    // u and v are monotone in x, so the covered pixels of a row are one run:
    // estimated, widened by a pixel, trimmed with the exact test, then grown
    // with it (where rounding moved the estimate, as for a near-zero
    // element); a row the estimate misses is searched whole.
    double lo = d.Clip[0], hi = d.Clip[2];
    auto limit = [&](double a, double c, double from, double to) {
      if (a == 0) {
        if (!(c >= from && c < to)) hi = lo;
        return;
      }
      const double x0 = (from - c) / a - 0.5, x1 = (to - c) / a - 0.5;
      lo = std::max(lo, std::floor(std::min(x0, x1)) - 1);
      hi = std::min(hi, std::ceil(std::max(x0, x1)) + 2);
    };
    limit(m[0], (y + 0.5) * m[2] + m[4], sL, sR);
    limit(m[1], (y + 0.5) * m[3] + m[5], sT, sB);
    int32_t x = lo < hi ? int32_t(lo) : d.Clip[0], end = lo < hi ? int32_t(hi) : d.Clip[0];
    while (x < end && !inside(x)) ++x;
    while (end > x && !inside(end - 1)) --end;
    if (x >= end) {
      x = d.Clip[0];
      while (x < d.Clip[2] && !inside(x)) ++x;
      end = x;
    }
    while (x > d.Clip[0] && inside(x - 1)) --x;
    while (end < d.Clip[2] && inside(end)) ++end;
    if (x >= end) continue;
    const int32_t n = end - x;
    if (plain) {
      k.SampleBilinear(d.Source.Bits, d.Source.Stride, range, m, x, y + 0.5, n, out.data());
    } else {
      for (int32_t i = 0; i < n; ++i) out[size_t(i)] = sample(x + i, y);
    }
    composer.Run(d.Target.Row(y) + bpp * x, reinterpret_cast<const uint8_t*>(out.data()), n);
  }
  return true;
}

namespace {

// A resampling draw is split into bands of rows drawn in parallel when its
// work reaches this many nearest-neighbour target pixels: below it, waking
// the workers and setting up each band eat most of the gain and multiply
// the processor time.
constexpr int64_t BandedWork = 192 * 1024;
// The least work a band gets, in the same units.
constexpr int64_t BandWork = 48 * 1024;

bool Aligned(const TImageDraw& d) {
  return d.Inverse[1] == 0 && d.Inverse[2] == 0;
}

// About how many taps a filtered sample takes along an axis.
double AxisTaps(const TResampling& r, double a, double b) {
  return (r.Filter == fiBicubic ? 4 : 2) * Footprint(r, a, b);
}

// The work of a target pixel in nearest-neighbour pixels, as measured.
// Filtered scaling filters each source row it uses across (the taps of a
// column, for up to a sample's rows of source rows per target row), then
// combines the taps of a column down: about 5 up 1.5 and 60 for a
// prefiltered bicubic shrink to 0.3. A transformed pixel is about 4, and 32
// where a transform takes each pixel's taps on its own (bicubic,
// prefiltered).
double PixelCost(const TImageDraw& d) {
  const double* m = d.Inverse;
  const bool nearest = d.Resampling.Filter == fiNearest;
  if (Aligned(d)) {
    if (nearest) return 1;
    const double tapsX = AxisTaps(d.Resampling, m[0], m[2]);
    const double tapsY = AxisTaps(d.Resampling, m[1], m[3]);
    const double cost = 2 + tapsX * std::min(std::fabs(m[3]), tapsY) + tapsY;
    return std::isfinite(cost) ? cost : 32;  // a map without bounds counts as the dearest
  }
  const bool tent = d.Resampling.Filter == fiBilinear && Footprint(d.Resampling, m[0], m[2]) == 1 &&
                    Footprint(d.Resampling, m[1], m[3]) == 1;
  return nearest || tent ? 4 : 32;
}

void DrawResampled(const TImageDraw& draw) {
  if (!DrawAxisAligned(draw) && !DrawTransformed(draw)) DrawImageGeneral(draw);
}

// Every resampling path computes each target pixel from its coordinates
// alone (the column taps and the covered runs depend on the clip's columns,
// which all bands share), so bands of rows give the bytes of one whole draw.
bool DrawBanded(const TImageDraw& draw) {
  const int32_t top = draw.Clip[1], rows = draw.Clip[3] - top;
  const double work = double(draw.Clip[2] - draw.Clip[0]) * rows * PixelCost(draw);
  if (work < double(BandedWork)) return false;
  TRasterWorkers& workers = RasterWorkers();
  // Several bands a thread even out rows of different covered lengths and
  // workers that wake late; but every band is worth a worker's wake-up and
  // its watching afterwards, so a small draw takes few of them.
  const int32_t threads = workers.Threads();
  int32_t bands = int32_t(std::min<double>({threads * 4.0, double(rows), work / BandWork}));
  if (threads < 2 || bands < 2) return false;
  // Scaling plans its columns once, for every band.
  TColumnPlan plan;
  const TPlanning planning = Aligned(draw) ? PlanColumns(draw, plan) : plNotAligned;
  if (planning == plNothing) return true;
  if (planning == plReady) {
    // A scaling band first filters the source rows its first target row
    // shares with the band above: at most a quarter of its own, keeping two
    // bands a thread for the workers that wake late.
    const double* m = draw.Inverse;
    const TTapper tapsY(draw.Resampling, Footprint(draw.Resampling, m[1], m[3]), plan.RY.Lo,
                        plan.RY.Hi);
    const double leastRows = 4 * (tapsY.MaxTaps() - 1) / std::fabs(m[3]);
    if (leastRows > 1)
      bands = std::min(bands, std::max(std::min(threads * 2, rows), int32_t(rows / leastRows)));
  }
  workers.Run(bands, [&](int32_t band) {
    TImageDraw part = draw;
    part.Clip[1] = top + int32_t(int64_t(rows) * band / bands);
    part.Clip[3] = top + int32_t(int64_t(rows) * (band + 1) / bands);
    if (planning == plReady)
      ScaleRows(part, plan);
    else if (!DrawTransformed(part))
      DrawImageGeneral(part);
  });
  return true;
}

}  // namespace

// Whether the fast paths' shortcuts hold for the map: they find the covered
// run of a row from the map's coefficients, step along it and cache taps,
// which is exact while coordinates keep their fraction bits. Maps beyond any
// real draw (a source pixel stretched over more than 2^16 target pixels or
// 2^16 of them shrunk into one, offsets beyond 2^24) lose them and go through the
// reference path instead, which evaluates every pixel on its own.
bool Conditioned(const TImageDraw& d) {
  constexpr double Large = 65536.0, Small = 1.0 / 65536.0, Far = 16777216.0;
  const double* m = d.Inverse;
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(m[i]) <= Large)) return false;
  // A tiny element beside a sizeable one (a rotation by a right angle in
  // single precision) is harmless; an axis that barely moves is not.
  return std::fabs(m[0]) + std::fabs(m[2]) >= Small && std::fabs(m[1]) + std::fabs(m[3]) >= Small &&
         std::fabs(m[4]) <= Far && std::fabs(m[5]) <= Far;
}

void DrawImage(const TImageDraw& draw) {
  if (draw.Clip[0] >= draw.Clip[2] || draw.Clip[1] >= draw.Clip[3]) return;
  if (!FastPathsEnabled() || !Conditioned(draw)) {
    DrawImageGeneral(draw);
    return;
  }
  if (DrawTranslated(draw) || DrawBanded(draw)) return;
  DrawResampled(draw);
}

}  // namespace vitrel::raster
