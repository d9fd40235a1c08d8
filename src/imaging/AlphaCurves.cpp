/*
 * Computes both opacities for one step of a cross-fade. Each curve derives them from the counter
 * and AlphaValue, then passes the counter to Advance, which moves it and stops it at the curve's
 * limit. The caller keeps one counter, starting at 0, and calls again while the result is true.
 * The step at the limit is computed too, and is the one that returns false.
 */
#include "imaging/AlphaCurves.h"

#include <algorithm>
#include <cmath>

namespace vitrel {

namespace {

constexpr long double DegToRad = 3.141592653589793238462643383279502884L / 180.0L;

long double SinDeg(int64_t Degrees) {
  return std::sin(static_cast<long double>(Degrees) * DegToRad);
}
long double CosDeg(int64_t Degrees) {
  return std::cos(static_cast<long double>(Degrees) * DegToRad);
}

// Nearest, halves to even (the default rounding mode); outside 0..255 the
// byte keeps the low 8 bits, as a plain byte store would.
uint8_t Rnd(long double Value) {
  return static_cast<uint8_t>(static_cast<int64_t>(std::nearbyint(Value)));
}

uint8_t Low8(int64_t Value) {
  return static_cast<uint8_t>(Value);
}

// Moves the counter towards Limit by EffectStep (at least 1) and tells
// whether the step it started from was before the limit.
bool Advance(int32_t& CurrentStep, int32_t EffectStep, int64_t Limit) {
  // Sums in 64 bits, so a large step cannot overflow. With limit 90 and step 40 the counter runs
  // 0, 40, 80, 90; the first three calls return true, the fourth false.
  const int64_t s = CurrentStep;
  const int64_t k = EffectStep >= 1 ? EffectStep : 1;
  CurrentStep = static_cast<int32_t>(std::min(Limit, s + k));
  return s < Limit;
}

}  // namespace

bool CalculateAlphaSin(int32_t& CurrentStep, const int32_t EffectStep, const uint8_t AlphaValue,
                       uint8_t& Alpha_From, uint8_t& Alpha_To) {
  const long double a = AlphaValue;
  const int64_t s = CurrentStep;
  // At step 45 with AlphaValue 255 both are 180, so the two overlap strongly midway.
  Alpha_From = Rnd(a * CosDeg(s));
  Alpha_To = Rnd(a * SinDeg(s));
  return Advance(CurrentStep, EffectStep, 90);
}

bool CalculateAlphaCos(int32_t& CurrentStep, const int32_t EffectStep, const uint8_t AlphaValue,
                       uint8_t& Alpha_From, uint8_t& Alpha_To) {
  const long double a = AlphaValue;
  const int64_t s = CurrentStep;
  // The mirrored curve: at step 45 with AlphaValue 255 both are only 75, a dip midway.
  Alpha_From = Rnd(a - a * SinDeg(s));
  Alpha_To = Rnd(a - a * CosDeg(s));
  return Advance(CurrentStep, EffectStep, 90);
}

bool CalculateAlphaLine(int32_t& CurrentStep, const int32_t EffectStep, const uint8_t AlphaValue,
                        uint8_t& Alpha_From, uint8_t& Alpha_To) {
  const int64_t a = AlphaValue;
  const int64_t s = CurrentStep;
  // The two add up to AlphaValue: 200 at step 50 gives 150 and 50.
  Alpha_From = Low8(a - s);
  Alpha_To = Low8(s);
  return Advance(CurrentStep, EffectStep, a);
}

bool CalculateCoherentlyAlphaSin(int32_t& CurrentStep, const int32_t EffectStep,
                                 const uint8_t AlphaValue, uint8_t& Alpha_From, uint8_t& Alpha_To) {
  const long double a = AlphaValue;
  const int64_t s = CurrentStep;
  if (s <= 90) {
    Alpha_From = AlphaValue;
    Alpha_To = Rnd(a * SinDeg(s));
  } else {
    // The second half starts its angle again at 0: step 135 with AlphaValue 255 gives 180.
    Alpha_From = Rnd(a * CosDeg(s - 90));
    Alpha_To = AlphaValue;
  }
  return Advance(CurrentStep, EffectStep, 180);
}

bool CalculateCoherentlyAlphaCos(int32_t& CurrentStep, const int32_t EffectStep,
                                 const uint8_t AlphaValue, uint8_t& Alpha_From, uint8_t& Alpha_To) {
  const long double a = AlphaValue;
  const int64_t s = CurrentStep;
  if (s <= 90) {
    Alpha_From = AlphaValue;
    Alpha_To = Rnd(a - a * CosDeg(s));
  } else {
    // Falls faster at first than the sine form: step 135 with AlphaValue 255 gives 75.
    Alpha_From = Rnd(a - a * SinDeg(s - 90));
    Alpha_To = AlphaValue;
  }
  return Advance(CurrentStep, EffectStep, 180);
}

bool CalculateCoherentlyAlphaLine(int32_t& CurrentStep, const int32_t EffectStep,
                                  const uint8_t AlphaValue, uint8_t& Alpha_From,
                                  uint8_t& Alpha_To) {
  const int64_t a = AlphaValue;
  const int64_t s = CurrentStep;
  if (s <= a) {
    Alpha_From = AlphaValue;
    Alpha_To = Low8(s);
  } else {
    // Counts back down from AlphaValue: 200 at step 250 gives 150, and 0 at the limit 400.
    Alpha_From = Low8(2 * a - s);
    Alpha_To = AlphaValue;
  }
  return Advance(CurrentStep, EffectStep, 2 * a);
}

}  // namespace vitrel
