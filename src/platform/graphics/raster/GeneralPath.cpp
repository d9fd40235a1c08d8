// The reference path: every target pixel on its own, straight from the
// definitions. Slow, and the yardstick for every fast path.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/raster/ColorStage.h"
#include "platform/graphics/raster/ImageDraw.h"
#include "platform/graphics/raster/PixelOps.h"
#include "platform/graphics/raster/Resampler.h"

namespace vitrel::raster {

// Each target centre goes back through Inverse to (u, v), is filtered in premultiplied 16-bit
// channels and turned back to straight alpha. The matrix and ComposePixel come last because both
// take a straight pixel.
void DrawImageGeneral(const TImageDraw& d) {
  const double* m = d.Inverse;
  const double sL = d.Region[0], sT = d.Region[1], sR = d.Region[2], sB = d.Region[3];
  const TGPSurface& src = d.Source;
  // Source pixels the region touches, partly covered ones included, cut to the surface: a region
  // from 2.5 to 5.2 gives pixels 2 to 5, while a right edge of exactly 5 stops at 4.
  const int32_t loX = std::max(0, int32_t(std::floor(sL)));
  const int32_t hiX = std::min(src.Width - 1, int32_t(std::ceil(sR)) - 1);
  const int32_t loY = std::max(0, int32_t(std::floor(sT)));
  const int32_t hiY = std::min(src.Height - 1, int32_t(std::ceil(sB)) - 1);
  if (loX > hiX || loY > hiY) return;
  const TTapper tapsX(d.Resampling, Footprint(d.Resampling, m[0], m[2]), loX, hiX);
  const TTapper tapsY(d.Resampling, Footprint(d.Resampling, m[1], m[3]), loY, hiY);
  std::vector<int16_t> wx(size_t(tapsX.MaxTaps())), wy(size_t(tapsY.MaxTaps()));
  const int bpp = d.Target.BytesPerPixel();

  for (int32_t y = d.Clip[1]; y < d.Clip[3]; ++y) {
    const double py = y + 0.5;
    uint8_t* row = d.Target.Row(y);
    for (int32_t x = d.Clip[0]; x < d.Clip[2]; ++x) {
      const double px = x + 0.5;
      const double u = px * m[0] + py * m[2] + m[4];
      const double v = px * m[1] + py * m[3] + m[5];
      // Left and top edges are in, right and bottom out, so under one map regions sharing an edge
      // don't both draw a pixel. The negated test also skips NaN coordinates.
      if (!(u >= sL && u < sR && v >= sT && v < sB)) continue;
      int32_t fx, fy;
      const int32_t nx = tapsX.Taps(u, &fx, wx.data());
      const int32_t ny = tapsY.Taps(v, &fy, wy.data());
      uint8_t pixel[4];
      // A lone tap keeps its exact bytes; the premultiplied round trip would lose the colour
      // stored under zero alpha.
      if (nx == 1 && ny == 1) {
        std::memcpy(pixel, src.Row(fy) + 4 * fx, 4);
      } else {
        // Rows first, each kept at 16 bits per channel, then the column.
        int64_t sum[4] = {0, 0, 0, 0};
        for (int32_t j = 0; j < ny; ++j) {
          const uint8_t* srow = src.Row(fy + j);
          int64_t h[4] = {0, 0, 0, 0};
          for (int32_t i = 0; i < nx; ++i) {
            int32_t p[4];
            Premultiply16(srow + 4 * (fx + i), p);
            for (int c = 0; c < 4; ++c) h[c] += int64_t(wx[size_t(i)]) * p[c];
          }
          // Rounding and clamping each row before the column pass matches the saturating pack in
          // NarrowBiased; rounding only once at the end could differ from the vector code.
          for (int c = 0; c < 4; ++c) sum[c] += int64_t(wy[size_t(j)]) * ClampRow(Narrow(h[c]));
        }
        int32_t o[4];
        for (int c = 0; c < 4; ++c) o[c] = Narrow(sum[c]);
        Resolve(o, pixel);
      }
      if (d.Matrix) ApplyColorMatrix(*d.Matrix, d.MatrixFlags, pixel);
      ComposePixel(d.Target.Format, d.Mode, row + bpp * x, pixel);
    }
  }
}

}  // namespace vitrel::raster
