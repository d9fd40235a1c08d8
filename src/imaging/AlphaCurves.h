// The six step curves of a cross-fade. Each reads the step counter, writes the
// opacity of the picture being left (Alpha_From) and of the picture being
// entered (Alpha_To) for that step, advances the counter and returns whether
// further steps follow. Degrees for the sine and cosine curves, alpha units
// for the line curves; computed in extended precision, halves to even.
#pragma once

#include <cstdint>

namespace vitrel {

using TCalculateAlpha = bool (*)(int32_t& CurrentStep, const int32_t EffectStep,
                                 const uint8_t AlphaValue, uint8_t& Alpha_From, uint8_t& Alpha_To);

// The old picture fades out while the new one fades in.
bool CalculateAlphaSin(int32_t& CurrentStep, const int32_t EffectStep, const uint8_t AlphaValue,
                       uint8_t& Alpha_From, uint8_t& Alpha_To);
bool CalculateAlphaCos(int32_t& CurrentStep, const int32_t EffectStep, const uint8_t AlphaValue,
                       uint8_t& Alpha_From, uint8_t& Alpha_To);
bool CalculateAlphaLine(int32_t& CurrentStep, const int32_t EffectStep, const uint8_t AlphaValue,
                        uint8_t& Alpha_From, uint8_t& Alpha_To);

// The new picture first fades in over the old one at full opacity, then the
// old one fades out under it.
bool CalculateCoherentlyAlphaSin(int32_t& CurrentStep, const int32_t EffectStep,
                                 const uint8_t AlphaValue, uint8_t& Alpha_From, uint8_t& Alpha_To);
bool CalculateCoherentlyAlphaCos(int32_t& CurrentStep, const int32_t EffectStep,
                                 const uint8_t AlphaValue, uint8_t& Alpha_From, uint8_t& Alpha_To);
bool CalculateCoherentlyAlphaLine(int32_t& CurrentStep, const int32_t EffectStep,
                                  const uint8_t AlphaValue, uint8_t& Alpha_From, uint8_t& Alpha_To);

}  // namespace vitrel
