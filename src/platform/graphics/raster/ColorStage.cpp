#include "platform/graphics/raster/ColorStage.h"

#include <cstring>

#include "platform/graphics/raster/PixelOps.h"

namespace vitrel::raster {

void ApplyColorMatrix(const ColorMatrix& m, ColorMatrixFlags flags, uint8_t px[4]) {
  if (flags == ColorMatrixFlagsSkipGrays && px[0] == px[1] && px[1] == px[2]) return;
  const float in[4] = {px[2] / 255.0f, px[1] / 255.0f, px[0] / 255.0f, px[3] / 255.0f};
  uint8_t out[4];  // R, G, B, A
  for (int i = 0; i < 4; ++i) {
    float v = in[0] * m.m[0][i];
    v += in[1] * m.m[1][i];
    v += in[2] * m.m[2][i];
    v += in[3] * m.m[3][i];
    v += m.m[4][i];
    v = v > 0 ? (v < 1 ? v : 1) : 0;  // NaN becomes 0
    out[i] = uint8_t(RoundToInt(v * 255.0f));
  }
  px[0] = out[2];
  px[1] = out[1];
  px[2] = out[0];
  px[3] = out[3];
}

namespace {

bool Finite(float v) {
  return v - v == 0;
}

// True when every output channel depends only on the same input channel, so
// tables built through ApplyColorMatrix reproduce it exactly.
bool Diagonal(const ColorMatrix& m) {
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 4; ++i) {
      if (!Finite(m.m[j][i])) return false;
      if (j < 4 && i != j && m.m[j][i] != 0) return false;
    }
  return true;
}

}  // namespace

TColorStage::TColorStage(const ColorMatrix* matrix, ColorMatrixFlags flags) {
  if (!matrix) return;
  FMatrix = *matrix;
  FFlags = flags;
  if (flags != ColorMatrixFlagsDefault || !Diagonal(*matrix)) {
    FKind = ckMatrix;
    return;
  }
  for (int v = 0; v < 256; ++v) {
    uint8_t px[4] = {uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(v)};
    ApplyColorMatrix(*matrix, flags, px);
    for (int c = 0; c < 4; ++c) FTables[c][v] = px[c];
  }
  bool colourKept = true, alphaKept = true, alphaScaled = true;
  const uint32_t scale = FTables[3][255];
  for (int v = 0; v < 256; ++v) {
    for (int c = 0; c < 3; ++c) colourKept &= FTables[c][v] == v;
    alphaKept &= FTables[3][v] == v;
    alphaScaled &= FTables[3][v] == ScaleAlpha(uint32_t(v), scale);
  }
  if (colourKept && alphaKept) {
    FKind = ckNone;
  } else if (colourKept && alphaScaled) {
    FKind = ckAlpha;
    FAlphaScale = scale;
  } else {
    FKind = ckTables;
  }
}

void TColorStage::Apply(const uint8_t* src, uint8_t* dst, int32_t n) const {
  switch (FKind) {
    case ckNone:
      if (src != dst) std::memmove(dst, src, size_t(n) * 4);
      break;
    case ckAlpha:
      for (int32_t i = 0; i < n; ++i) {
        std::memmove(dst + 4 * i, src + 4 * i, 3);
        dst[4 * i + 3] = uint8_t(ScaleAlpha(src[4 * i + 3], FAlphaScale));
      }
      break;
    case ckTables:
      for (int32_t i = 0; i < 4 * n; i += 4)
        for (int c = 0; c < 4; ++c) dst[i + c] = FTables[c][src[i + c]];
      break;
    case ckMatrix:
      for (int32_t i = 0; i < 4 * n; i += 4) {
        uint8_t px[4];
        std::memcpy(px, src + i, 4);
        ApplyColorMatrix(FMatrix, FFlags, px);
        std::memcpy(dst + i, px, 4);
      }
      break;
  }
}

}  // namespace vitrel::raster
