// The six cross-fade curves, frame by frame, against their exact tables.
#include "imaging/AlphaCurves.h"

#include <gtest/gtest.h>

#include <vector>

namespace vitrel {
namespace {

// Outcome wanted from one call: the two alphas written through the references, and the return
// value, which is true while a further frame follows.
struct TFrame {
  uint8_t From, To;
  bool More;
};

// Alpha and Step stay the same for the whole run of a case. FinalStep is where the counter must
// rest after the last frame.
struct TCurveCase {
  const char* Name;
  TCalculateAlpha Curve;
  uint8_t Alpha;
  int32_t Step;
  std::vector<TFrame> Frames;
  int32_t FinalStep;
};

class AlphaCurveTable : public ::testing::TestWithParam<TCurveCase> {};

// The curve moves the counter on by itself through the reference, so each turn of the loop starts
// where the one before stopped and the order of Frames matters.
TEST_P(AlphaCurveTable, FramesFromZeroToTheLimit) {
  const TCurveCase& c = GetParam();
  int32_t step = 0;
  for (size_t i = 0; i < c.Frames.size(); ++i) {
    // 0xAA is 170, which no table row expects, so an output that the curve failed to write shows
    // up as a mismatch.
    uint8_t from = 0xAA, to = 0xAA;
    const bool more = c.Curve(step, c.Step, c.Alpha, from, to);
    EXPECT_EQ(from, c.Frames[i].From) << "frame " << i;
    EXPECT_EQ(to, c.Frames[i].To) << "frame " << i;
    EXPECT_EQ(more, c.Frames[i].More) << "frame " << i;
  }
  // The last step is cut to the limit. With alpha 255 and step 100 the line curve is called at 0,
  // 100, 200 and 255, and the counter stays at 255 after the final call.
  EXPECT_EQ(step, c.FinalStep);
}

// Sin and Cos run over 90 degrees: at 45, 255 sin 45 = 180.3 gives 180, and 255 - 255 sin 45 =
// 74.7 gives 75. Line runs up to the alpha itself. The coherent curves take twice as long, first
// raising To and then lowering From: with alpha 100 and step 60 the counter goes 0, 60, 120, 180,
// 200, and at 120 From is 200 - 120 = 80.
INSTANTIATE_TEST_SUITE_P(
    Curves, AlphaCurveTable,
    ::testing::Values(
        TCurveCase{"Sin",
                   CalculateAlphaSin,
                   255,
                   45,
                   {{255, 0, true}, {180, 180, true}, {0, 255, false}},
                   90},
        TCurveCase{"Cos",
                   CalculateAlphaCos,
                   255,
                   45,
                   {{255, 0, true}, {75, 75, true}, {0, 255, false}},
                   90},
        TCurveCase{"Line",
                   CalculateAlphaLine,
                   255,
                   100,
                   {{255, 0, true}, {155, 100, true}, {55, 200, true}, {0, 255, false}},
                   255},
        TCurveCase{
            "CoherentLine",
            CalculateCoherentlyAlphaLine,
            100,
            60,
            {{100, 0, true}, {100, 60, true}, {80, 100, true}, {20, 100, true}, {0, 100, false}},
            200},
        TCurveCase{
            "CoherentSin",
            CalculateCoherentlyAlphaSin,
            255,
            45,
            {{255, 0, true}, {255, 180, true}, {255, 255, true}, {180, 255, true}, {0, 255, false}},
            180},
        TCurveCase{
            "CoherentCos",
            CalculateCoherentlyAlphaCos,
            255,
            45,
            {{255, 0, true}, {255, 75, true}, {255, 255, true}, {75, 255, true}, {0, 255, false}},
            180},
        // A step that does not divide the limit still ends exactly on it.
        TCurveCase{"SinUnevenStep",
                   CalculateAlphaSin,
                   200,
                   50,
                   {{200, 0, true}, {129, 153, true}, {0, 200, false}},
                   90},
        // No opacity at all: the line curve is over at once.
        TCurveCase{"LineAlphaZero", CalculateAlphaLine, 0, 10, {{0, 0, false}}, 0},
        TCurveCase{
            "CoherentLineAlphaZero", CalculateCoherentlyAlphaLine, 0, 10, {{0, 0, false}}, 0}),
    [](const auto& info) { return info.param.Name; });

struct TCurveRef {
  const char* Name;
  TCalculateAlpha Curve;
};

// Holds all six curves for checks that must come out alike for each of them; Name only labels a
// failure.
const TCurveRef AllCurves[] = {
    {"Sin", CalculateAlphaSin},
    {"Cos", CalculateAlphaCos},
    {"Line", CalculateAlphaLine},
    {"CoherentSin", CalculateCoherentlyAlphaSin},
    {"CoherentCos", CalculateCoherentlyAlphaCos},
    {"CoherentLine", CalculateCoherentlyAlphaLine},
};

// An increment of zero or less counts as 1, so a fade can neither stall nor run backwards. Alpha
// 255 keeps even the line curves' limits far above the counter values used here.
TEST(AlphaCurves, StepsBelowOneAdvanceByOne) {
  for (const TCurveRef& c : AllCurves) {
    for (int32_t k : {0, -1, -1000}) {
      // Starting at 7 leaves room below, so a negative increment taken literally would show as a
      // smaller counter.
      int32_t step = 7;
      uint8_t from = 0, to = 0;
      EXPECT_TRUE(c.Curve(step, k, 255, from, to)) << c.Name << " k=" << k;
      EXPECT_EQ(step, 8) << c.Name << " k=" << k;
    }
  }
}

TEST(AlphaCurves, ResultComesFromTheStepOnEntry) {
  // One step below the limit still has a frame after it; the limit itself
  // is the last frame.
  struct Case {
    const char* Name;
    TCalculateAlpha Curve;
    // For the two line curves the limit depends on the alpha of 100 passed below: 100 for the
    // plain one, 200 for the coherent one. The angle curves end at 90 or 180 whatever the alpha.
    int32_t Below, Limit;
  } cases[] = {
      {"Sin", CalculateAlphaSin, 89, 90},
      {"Line", CalculateAlphaLine, 99, 100},
      {"CoherentCos", CalculateCoherentlyAlphaCos, 179, 180},
      {"CoherentLine", CalculateCoherentlyAlphaLine, 199, 200},
  };
  for (const Case& c : cases) {
    uint8_t from = 0, to = 0;
    int32_t step = c.Below;
    // The increment of 1000 overshoots by far and is cut to the limit, yet the call still returns
    // true, because the answer is judged by the counter before it moves.
    EXPECT_TRUE(c.Curve(step, 1000, 100, from, to)) << c.Name;
    EXPECT_EQ(step, c.Limit) << c.Name;
    // Entering on the limit gives the last frame, and the counter does not move any more.
    EXPECT_FALSE(c.Curve(step, 1000, 100, from, to)) << c.Name;
    EXPECT_EQ(step, c.Limit) << c.Name;
  }
}

// With alpha 200 the sine curve at 150 gives From = 200 sin 150 = 100, and the line curve at 201
// gives 400 - 201 = 199, while To stays at its full 200.
TEST(AlphaCurves, CoherentCurvesSwitchSidesAfterTheMiddle) {
  struct Case {
    const char* Name;
    TCalculateAlpha Curve;
    int32_t Step;
    uint8_t From, To;
  } cases[] = {
      // At the middle the new picture has arrived; the old starts leaving after it.
      {"Sin at 90", CalculateCoherentlyAlphaSin, 90, 200, 200},
      {"Sin at 91", CalculateCoherentlyAlphaSin, 91, 200, 200},  // 200 cos 1 = 199.97
      {"Sin at 150", CalculateCoherentlyAlphaSin, 150, 100, 200},
      {"Cos at 150", CalculateCoherentlyAlphaCos, 150, 27, 200},  // 200 - 200 sin 60 = 26.8
      {"Line at A", CalculateCoherentlyAlphaLine, 200, 200, 200},
      {"Line after A", CalculateCoherentlyAlphaLine, 201, 199, 200},
  };
  for (const Case& c : cases) {
    // The curve changes its counter argument, so it gets a copy of the constant case value.
    int32_t step = c.Step;
    uint8_t from = 0, to = 0;
    c.Curve(step, 1, 200, from, to);
    EXPECT_EQ(from, c.From) << c.Name;
    EXPECT_EQ(to, c.To) << c.Name;
  }
}

TEST(AlphaCurves, ExactHalvesGoToTheEvenNeighbour) {
  // A sin 30 and A cos 60 are exactly A / 2 in extended precision.
  struct Case {
    // A plain round-half-up would fail here: 0.5 must give 0 and 2.5 must give 2, while 127.5
    // gives 128, 1.5 gives 2 and 3.5 gives 4.
    uint8_t Alpha, Want;
  } cases[] = {{255, 128}, {1, 0}, {3, 2}, {5, 2}, {7, 4}};
  for (const Case& c : cases) {
    int32_t step = 60;
    uint8_t from = 0, to = 0;
    CalculateAlphaSin(step, 1, c.Alpha, from, to);
    EXPECT_EQ(from, c.Want) << "cos 60, A=" << int(c.Alpha);
    // Set again because the first call moved the counter on. The angle of 60 tests the half
    // through From, the angle of 30 tests it through To.
    step = 30;
    CalculateAlphaSin(step, 1, c.Alpha, from, to);
    EXPECT_EQ(to, c.Want) << "sin 30, A=" << int(c.Alpha);
  }
}

// The alphas are not clamped, only the counter is: 100 - 300 = -200 leaves 56 in a byte, 300
// leaves 44, and the counter comes back from 300 to the limit of 100.
TEST(AlphaCurves, StepsOutsideTheRangeKeepTheLowEightBits) {
  int32_t step = 300;
  uint8_t from = 0, to = 0;
  EXPECT_FALSE(CalculateAlphaLine(step, 5, 100, from, to));
  EXPECT_EQ(from, uint8_t(100 - 300));
  EXPECT_EQ(to, uint8_t(300));
  EXPECT_EQ(step, 100);
}

}  // namespace
}  // namespace vitrel
