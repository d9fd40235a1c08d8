// Blends one colour through an 8-bit coverage row into a row of target pixels.
// Each format has a plain reference kernel and SSE2 and AVX2 ones; all give
// the same bytes. AVX2 is used where the processor has it, the reference
// when VITREL_NO_SIMD is set.
#pragma once

#include <cstdint>

#include "platform/graphics/GdiPlusTypes.h"
#include "platform/graphics/Surface.h"

namespace vitrel {

using TCoverageBlendRow = void (*)(uint8_t* dst, const uint8_t* coverage, int32_t count,
                                   ARGB color);

// Straight-alpha source-over into B, G, R, A pixels.
void BlendCoverageStraightScalar(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color);
void BlendCoverageStraightSse2(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color);
// Only where HasAvx2() is true.
void BlendCoverageStraightAvx2(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color);
// Premultiplied source-over into premultiplied B, G, R, A pixels.
void BlendCoveragePremultipliedScalar(uint8_t* dst, const uint8_t* coverage, int32_t count,
                                      ARGB color);
void BlendCoveragePremultipliedSse2(uint8_t* dst, const uint8_t* coverage, int32_t count,
                                    ARGB color);
void BlendCoveragePremultipliedAvx2(uint8_t* dst, const uint8_t* coverage, int32_t count,
                                    ARGB color);
// Source-over into opaque B, G, R pixels.
void BlendCoverageBgr24Scalar(uint8_t* dst, const uint8_t* coverage, int32_t count, ARGB color);

bool HasAvx2();

// The kernel used for a target format.
TCoverageBlendRow CoverageBlendFor(TSurfaceFormat format);

}  // namespace vitrel
