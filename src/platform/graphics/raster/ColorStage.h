// The colour-matrix stage of a draw. ApplyColorMatrix is the reference; a
// TColorStage classifies a matrix once so that fast paths can use a cheaper,
// provably identical form (nothing, a global alpha, or each channel on its
// own).
#pragma once

#include <cstdint>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel::raster {

// px is B, G, R, A straight; the matrix acts on (R, G, B, A, 1) / 255 row
// vectors, results clamped to 0..1 and rounded back to bytes.
void ApplyColorMatrix(const ColorMatrix& m, ColorMatrixFlags flags, uint8_t px[4]);

class TColorStage {
 public:
  enum TKind : uint8_t {
    ckNone,      // the matrix leaves every pixel as it is
    ckAlpha,     // only alpha changes, to round(alpha * AlphaScale / 255)
    ckChannels,  // each channel a function of its own value (diagonal matrices)
    ckMatrix,    // anything else: ApplyColorMatrix per pixel
  };

  TColorStage() = default;
  TColorStage(const ColorMatrix* matrix, ColorMatrixFlags flags);

  TKind Kind() const { return FKind; }
  uint32_t AlphaScale() const { return FAlphaScale; }
  // Applies the stage to n pixels from src into dst (which may be src).
  void Apply(const uint8_t* src, uint8_t* dst, int32_t n) const;

 private:
  TKind FKind = ckNone;
  uint32_t FAlphaScale = 255;
  ColorMatrix FMatrix;
  ColorMatrixFlags FFlags = ColorMatrixFlagsDefault;
  // Factor and offset per channel (B, G, R, A) of a diagonal matrix.
  float FScale[4] = {1, 1, 1, 1};
  float FOffset[4] = {0, 0, 0, 0};
};

// The per-channel arithmetic of a diagonal matrix (what ApplyColorMatrix
// gives, since the other rows only add exact zeros) on whole groups of
// pixels in vector code: returns how many of the n pixels it did (the rest
// are fewer than a group of 8). The AVX2 version only where CpuHasAvx2().
int32_t ApplyChannelsSse2(const float* scale, const float* offset, const uint8_t* src, uint8_t* dst,
                          int32_t n);
int32_t ApplyChannelsAvx2(const float* scale, const float* offset, const uint8_t* src, uint8_t* dst,
                          int32_t n);

}  // namespace vitrel::raster
