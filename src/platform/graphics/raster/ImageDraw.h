// One image draw as the raster engine sees it: a region of a straight-alpha
// source, the map from target pixel centres back to source coordinates, the
// filter, the colour matrix, the compositing mode and the target rectangle to
// visit. DrawImage picks an exact fast path when one applies and the general
// path otherwise; DrawImageGeneral is the reference every fast path equals.
#pragma once

#include <cstdint>

#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/raster/Resampler.h"

namespace vitrel::raster {

struct TImageDraw {
  TGPSurface Source;  // sfStraightARGB
  // The source region drawn, in source pixels: left, top, right, bottom. Lies
  // inside the source and is not empty; outside it the source is transparent.
  double Region[4] = {};
  // Target point (x, y) -> source point (u, v): u = x m11 + y m21 + dx,
  // v = x m12 + y m22 + dy, elements in that order. Target pixel (i, j) is
  // sampled at its centre (i + 0.5, j + 0.5).
  double Inverse[6] = {1, 0, 0, 1, 0, 0};
  TResampling Resampling;
  const ColorMatrix* Matrix = nullptr;  // null: none
  ColorMatrixFlags MatrixFlags = ColorMatrixFlagsDefault;
  CompositingMode Mode = CompositingModeSourceOver;
  TGPSurface Target;
  // Target pixels to visit, inside the target: [Left, Right) x [Top, Bottom).
  int32_t Clip[4] = {};
};

void DrawImage(const TImageDraw& draw);
void DrawImageGeneral(const TImageDraw& draw);

// False when the environment sets VITREL_NO_FAST_PATHS=1.
bool FastPathsEnabled();

// The exact fast paths; each returns false (drawing nothing) when it does not
// apply to the draw.
bool DrawTranslated(const TImageDraw& draw);
bool DrawAxisAligned(const TImageDraw& draw);
// Any invertible map, pixel by pixel, composed a run at a time.
bool DrawTransformed(const TImageDraw& draw);

}  // namespace vitrel::raster
