#include "platform/graphics/raster/ColorStage.h"

#include <emmintrin.h>

#include <cstring>

#include "platform/graphics/raster/PixelOps.h"
#include "platform/graphics/raster/SpanKernels.h"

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
// that Channel reproduces ApplyColorMatrix exactly.
bool Diagonal(const ColorMatrix& m) {
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 4; ++i) {
      if (!Finite(m.m[j][i])) return false;
      if (j < 4 && i != j && m.m[j][i] != 0) return false;
    }
  return true;
}

}  // namespace

namespace {

// v / 255 as ApplyColorMatrix computes it.
const float* Normalised() {
  static const auto table = [] {
    struct T {
      float V[256];
    } t;
    for (int v = 0; v < 256; ++v) t.V[v] = v / 255.0f;
    return t;
  }();
  return table.V;
}

// One channel of a diagonal matrix: what ApplyColorMatrix gives, since the
// other rows only add exact zeros.
uint8_t Channel(int v, float scale, float offset) {
  float r = Normalised()[v] * scale;
  r += offset;
  r = r > 0 ? (r < 1 ? r : 1) : 0;
  return uint8_t(RoundToInt(r * 255.0f));
}

// Whether scale 1 and offset 0 keep every value, checked once.
bool UnitChannelKeepsValues() {
  static const bool keeps = [] {
    for (int v = 0; v < 256; ++v)
      if (Channel(v, 1, 0) != v) return false;
    return true;
  }();
  return keeps;
}

// How an alpha factor and offset act on every alpha value: unchanged, or
// as ScaleAlpha with some scale.
struct TAlphaAction {
  float Scale, Offset;
  bool Kept, Scaled;
  uint32_t AlphaScale;
};

// Channel of the four values from v, with the same single-precision
// operations (the clamp takes NaN to 0 as Channel does).
inline __m128i FourChannels(int v, __m128 scale, __m128 offset) {
  __m128 r = _mm_mul_ps(_mm_loadu_ps(Normalised() + v), scale);
  r = _mm_add_ps(r, offset);
  r = _mm_min_ps(_mm_max_ps(r, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  return _mm_cvtps_epi32(_mm_mul_ps(r, _mm_set1_ps(255.0f)));
}

TAlphaAction ClassifyAlpha(float scale, float offset) {
  TAlphaAction a{scale, offset, true, true, Channel(255, scale, offset)};
  const __m128 vscale = _mm_set1_ps(scale), voffset = _mm_set1_ps(offset);
  alignas(16) int32_t out[256];
  for (int v = 0; v < 256; v += 4)
    _mm_store_si128(reinterpret_cast<__m128i*>(out + v), FourChannels(v, vscale, voffset));
  bool kept = true, scaled = true;
  for (uint32_t v = 0; v < 256; ++v) {
    kept &= uint32_t(out[v]) == v;
    scaled &= uint32_t(out[v]) == ScaleAlpha(v, a.AlphaScale);
  }
  a.Kept = kept;
  a.Scaled = scaled;
  return a;
}

// Classifying takes 256 evaluations, a visible part of a small draw. Skins
// are drawn again and again at a few opacities, and a fade meets each of its
// steps' two once per frame, so each thread keeps what it found: a global
// opacity of a draw (the factor a / 255, no offset) in slot a, anything
// else in a slot picked by the factor's and the offset's bits.
const TAlphaAction& AlphaAction(float scale, float offset) {
  constexpr uint32_t Opacities = 256, Others = 64;
  struct TKept {
    TAlphaAction Actions[Opacities + Others];
    bool Used[Opacities + Others] = {};
  };
  thread_local TKept kept;
  uint32_t s, o;
  std::memcpy(&s, &scale, sizeof s);
  std::memcpy(&o, &offset, sizeof o);
  uint32_t slot = Opacities + (((s * 0x9E3779B1u) ^ (o * 0x85EBCA77u)) >> 26);
  if (o == 0 && scale >= 0 && scale <= 1) {
    const auto opacity = uint32_t(scale * 255.0f + 0.5f);
    if (float(opacity) / 255.0f == scale) slot = opacity;
  }
  TAlphaAction& a = kept.Actions[slot];
  if (!kept.Used[slot] || std::memcmp(&a.Scale, &scale, sizeof scale) != 0 ||
      std::memcmp(&a.Offset, &offset, sizeof offset) != 0) {
    a = ClassifyAlpha(scale, offset);
    kept.Used[slot] = true;
  }
  return a;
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
  // Channels in memory order B, G, R, A; the matrix counts R, G, B, A.
  const int row[4] = {2, 1, 0, 3};
  for (int c = 0; c < 4; ++c) {
    FScale[c] = matrix->m[row[c]][row[c]];
    FOffset[c] = matrix->m[4][row[c]];
  }
  bool colourKept = UnitChannelKeepsValues();
  for (int c = 0; c < 3; ++c) colourKept &= FScale[c] == 1 && FOffset[c] == 0;
  if (!colourKept) {
    FKind = ckChannels;
    return;
  }
  const TAlphaAction& alpha = AlphaAction(FScale[3], FOffset[3]);
  if (alpha.Kept) {
    FKind = ckNone;
  } else if (alpha.Scaled) {
    FKind = ckAlpha;
    FAlphaScale = alpha.AlphaScale;
  } else {
    FKind = ckChannels;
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
    case ckChannels: {
      const auto kernel = CpuHasAvx2() ? ApplyChannelsAvx2 : ApplyChannelsSse2;
      const int32_t done = kernel(FScale, FOffset, src, dst, n);
      if (done < n) {  // the last few pixels as a whole group
        uint8_t group[32] = {};
        std::memcpy(group, src + 4 * done, size_t(n - done) * 4);
        kernel(FScale, FOffset, group, group, 8);
        std::memcpy(dst + 4 * done, group, size_t(n - done) * 4);
      }
      break;
    }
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

int32_t ApplyChannelsSse2(const float* scale, const float* offset, const uint8_t* src, uint8_t* dst,
                          int32_t n) {
  // Channel's operations, four channels (one pixel) per register.
  const __m128 s = _mm_loadu_ps(scale), o = _mm_loadu_ps(offset);
  const __m128 d255 = _mm_set1_ps(255.0f), one = _mm_set1_ps(1.0f);
  const __m128i z = _mm_setzero_si128();
  auto channels = [&](__m128i v) {
    __m128 r = _mm_mul_ps(_mm_div_ps(_mm_cvtepi32_ps(v), d255), s);
    r = _mm_add_ps(r, o);
    // Finite factors and offsets give no NaN; values below 0 (and -inf as
    // INT_MIN) saturate to 0 in the packs.
    r = _mm_min_ps(r, one);
    return _mm_cvtps_epi32(_mm_mul_ps(r, d255));
  };
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    const __m128i lo = _mm_unpacklo_epi8(p, z), hi = _mm_unpackhi_epi8(p, z);
    const __m128i a =
        _mm_packs_epi32(channels(_mm_unpacklo_epi16(lo, z)), channels(_mm_unpackhi_epi16(lo, z)));
    const __m128i b =
        _mm_packs_epi32(channels(_mm_unpacklo_epi16(hi, z)), channels(_mm_unpackhi_epi16(hi, z)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_packus_epi16(a, b));
  }
  return i;
}

}  // namespace vitrel::raster
