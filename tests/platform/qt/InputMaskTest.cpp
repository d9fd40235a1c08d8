/*
 * Checks which pixels a TInputMask counts as covered, given their alpha byte and a constant alpha,
 * and how it reports them as rectangles. Pictures are written as strings: Pixels turns one row
 * into four-byte pixels, and MaskOf sizes a mask and feeds it row by row. The tests first pin down
 * the threshold arithmetic, then compare bands with hand-written ones, then take plain whole-row
 * measuring as the reference for copying and for measuring in part. Random rows come from
 * generators with fixed seeds, so a failing row comes back on the next run.
 */
#include "platform/qt/InputMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vitrel::qt {
namespace {

// Rows of a picture: '.' alpha 0, '+' alpha 1, 'h' alpha 128, '#' alpha 255.
std::vector<uint8_t> Pixels(const std::string& row) {
  std::vector<uint8_t> p(row.size() * 4, 0);
  for (size_t x = 0; x < row.size(); ++x) {
    const uint8_t a = row[x] == '#' ? 255 : row[x] == 'h' ? 128 : row[x] == '+' ? 1 : 0;
    // For '+' this byte is 0 while the alpha is 1, so a measurement that read the colour byte by
    // mistake would lose the pixel.
    p[x * 4] = a / 2;  // a colour that is not the alpha
    p[x * 4 + 3] = a;
  }
  return p;
}

TInputMask MaskOf(const std::vector<std::string>& rows, uint8_t constantAlpha) {
  TInputMask mask;
  // The first row alone sets the width, and SetRow gets a bare pointer, so the rows of a picture
  // must all be equally long.
  mask.Reset(rows.empty() ? 0 : static_cast<int32_t>(rows[0].size()),
             static_cast<int32_t>(rows.size()));
  // The vector Pixels returns is a temporary that lives until the SetRow call ends, so the mask
  // may read it only during the call.
  for (size_t y = 0; y < rows.size(); ++y)
    mask.SetRow(static_cast<int32_t>(y), Pixels(rows[y]).data(), constantAlpha);
  return mask;
}

TEST(InputMaskTest, VisibleAlphaIsWhereTheDesktopsRoundingStopsGivingZero) {
  for (uint32_t c = 0; c < 256; ++c) {
    for (uint32_t a = 0; a < 256; ++a) {
      // A pixel shows once a * c reaches 128: from alpha 1 at constant alpha 255, from 64 at 2,
      // from 128 at 1. At constant alpha 0 none does, so VisibleAlpha must then return more than
      // 255, which a uint8_t could not hold.
      const bool visible = (a * c + 127) / 255 >= 1;
      ASSERT_EQ(visible, a >= TInputMask::VisibleAlpha(static_cast<uint8_t>(c)))
          << "alpha " << a << ", constant alpha " << c;
    }
  }
}

TEST(InputMaskTest, AThresholdCoversOnlyPixelsWhoseShownAlphaReachesIt) {
  for (const uint32_t t : {1u, 2u, 128u, 254u, 255u})
    for (uint32_t c = 0; c < 256; ++c)
      for (uint32_t a = 0; a < 256; ++a) {
        // The same rounding with a higher bar: a * c must reach 255 * t - 127. For t 128 and c 255
        // that is 32513, which alpha 127 misses (32385) and 128 meets (32640). For t 255 and c 254
        // even alpha 255 falls short.
        const bool covered = (a * c + 127) / 255 >= t;
        ASSERT_EQ(covered,
                  a >= TInputMask::VisibleAlpha(static_cast<uint8_t>(c), static_cast<uint8_t>(t)))
            << "alpha " << a << ", constant alpha " << c << ", threshold " << t;
      }
  TInputMask mask;
  mask.Reset(4, 1);
  mask.SetThreshold(128);
  std::vector<uint8_t> row(16, 0);
  row[3] = 127;   // just under half
  row[7] = 128;   // half
  row[11] = 255;  // opaque
  EXPECT_TRUE(mask.SetRow(0, row.data(), 255));
  EXPECT_EQ(mask.Bands(), (std::vector<TRect>{Rect(1, 0, 3, 1)}));
}

TEST(InputMaskTest, BandsMergeEqualRowsAndKeepRunsApart) {
  struct Case {
    const char* Name;
    std::vector<std::string> Rows;
    uint8_t ConstantAlpha;
    std::vector<TRect> Bands;
  };
  // Only neighbouring rows with equal runs merge: in the four-row case the last row repeats the
  // first two but gets a band of its own, as the wider row lies between. Right and bottom edges
  // are exclusive.
  const Case cases[] = {
      {"all transparent", {"....", "...."}, 255, {}},
      {"whole", {"####", "####"}, 255, {Rect(0, 0, 4, 2)}},
      {"two runs in one band", {"#..#", "#..#"}, 255, {Rect(0, 0, 1, 2), Rect(3, 0, 4, 2)}},
      {"rows that differ stay apart",
       {".##.", ".##.", "####", ".##."},
       255,
       {Rect(1, 0, 3, 2), Rect(0, 2, 4, 3), Rect(1, 3, 3, 4)}},
      {"the faintest alpha counts at full constant alpha",
       {"+..h"},
       255,
       {Rect(0, 0, 1, 1), Rect(3, 0, 4, 1)}},
      {"a low constant alpha hides faint pixels", {"+h#."}, 1, {Rect(1, 0, 3, 1)}},
      {"constant alpha 0 hides everything", {"###"}, 0, {}},
      {"a run up to the right edge", {"..##", "...."}, 255, {Rect(2, 0, 4, 1)}},
      {"long runs, ends off every group of four and sixteen",
       {".....##################.......h######+"},
       255,
       {Rect(5, 0, 23, 1), Rect(30, 0, 38, 1)}},
      {"long runs under a low constant alpha",
       {"+++++++++++++++++++hhhhhhhhhhhhhhhhhhhhh##"},
       2,
       {Rect(19, 0, 42, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TInputMask mask = MaskOf(c.Rows, c.ConstantAlpha);
    EXPECT_EQ(mask.Bands(), c.Bands);
    // Covers is asked about each pixel as well, so the point lookup and the band list cannot
    // disagree unnoticed.
    for (size_t y = 0; y < c.Rows.size(); ++y) {
      for (size_t x = 0; x < c.Rows[y].size(); ++x) {
        const TPoint p{static_cast<int32_t>(x), static_cast<int32_t>(y)};
        bool inBand = false;
        for (const TRect& r : c.Bands) inBand = inBand || r.Contains(p);
        EXPECT_EQ(mask.Covers(p), inBand) << "at " << x << ", " << y;
      }
    }
  }
}

// Measuring while copying gives the runs of measuring alone and an exact
// copy, whatever the row's width and however its target is aligned.
TEST(InputMaskTest, ARowCopiedWhileMeasuredIsCopiedExactlyAndMeasuredTheSame) {
  uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  // The widths fall on both sides of multiples of 16, and the offsets are the four places a
  // four-byte pixel can start within 16 bytes.
  for (const int32_t width : {1, 3, 15, 16, 17, 31, 33, 64, 100, 257})
    for (const size_t offset : {0u, 4u, 8u, 12u})
      for (const uint8_t constantAlpha : {uint8_t{255}, uint8_t{3}, uint8_t{0}}) {
        SCOPED_TRACE("width " + std::to_string(width) + ", target offset " +
                     std::to_string(offset) + ", constant alpha " + std::to_string(constantAlpha));
        std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
        // Long runs and single pixels of every kind of alpha.
        uint8_t alpha = 0;
        for (int32_t x = 0; x < width; ++x) {
          // The alpha is kept until a one-in-seven draw replaces it, which gives the long runs.
          // The new value is taken from the top byte because the low bits of such a generator
          // repeat after short periods.
          if (next() % 7 == 0) alpha = static_cast<uint8_t>(next() >> 24);
          for (int i = 0; i < 3; ++i) row[static_cast<size_t>(x) * 4 + i] = next() >> 24;
          row[static_cast<size_t>(x) * 4 + 3] = alpha;
        }
        TInputMask measured, copied;
        measured.Reset(width, 1);
        copied.Reset(width, 1);
        // The start is moved by 1 to 16 bytes to reach alignment, then by up to 12 for the offset.
        // Of the 32 spare bytes at least 4 are therefore left behind the row, so the filler byte
        // checked below lies inside the vector.
        std::vector<uint8_t> target(row.size() + 32, 0xAB);
        uint8_t* at =
            target.data() + (16 - reinterpret_cast<uintptr_t>(target.data()) % 16) + offset;
        measured.SetRow(0, row.data(), constantAlpha);
        copied.SetRow(0, row.data(), constantAlpha, at);
        EXPECT_EQ(copied.Bands(), measured.Bands());
        EXPECT_EQ(std::vector<uint8_t>(at, at + row.size()), row);
        EXPECT_EQ(at[row.size()], 0xAB) << "written past the row";
        for (int32_t x = 0; x < width; ++x) {
          // Worked out from the rounding formula instead of VisibleAlpha, so the two measurements
          // cannot merely agree on a wrong answer. With constant alpha 3 the first visible alpha
          // is 43.
          const bool visible =
              (row[static_cast<size_t>(x) * 4 + 3] * uint32_t{constantAlpha} + 127) / 255 >= 1;
          EXPECT_EQ(measured.Covers({x, 0}), visible) << "at " << x;
        }
      }
}

// A row measured again in some of its columns only, after a picture that
// differs from the last one only there, has the runs of measuring it whole:
// runs that cross, touch or lie inside the part's edges, of every width and
// alignment of the part, copied or not.
TEST(InputMaskTest, ARowMeasuredInPartHasTheRunsOfTheWholeRow) {
  struct Case {
    const char* Name;
    std::string Before, After;
    int32_t Left, Right;
  };
  // In the first case columns 2 to 11 are measured again and leave 2..4 and 8..12. These must join
  // the untouched pieces 0..2 and 12..16, giving the runs 0..4 and 8..16.
  const Case cases[] = {
      {"a run cut at both edges", "################", "####....########", 2, 12},
      {"a run grows to touch the one on the left", "###.....", "######..", 3, 6},
      {"runs joining across both edges", "##..##..##", "##########", 2, 8},
      {"a gap opening inside a run", "##########", "####..####", 4, 6},
      {"the part at the left edge", "..####", "##.###", 0, 3},
      {"the part at the right edge", "####..", "###.##", 3, 6},
      {"the whole row", ".#.#.#", "#.#.#.", 0, 6},
      {"an empty part", "#..#", "#..#", 2, 2},
      {"nothing visible changes", ".hh.", ".##.", 1, 3},
      {"long runs past sixteen pixels",
       "#################################...................",
       "##########..............######################......", 10, 46},
  };
  for (const Case& c : cases)
    for (const bool copying : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (copying ? ", copied" : ""));
      ASSERT_EQ(c.Before.size(), c.After.size());
      const int32_t width = static_cast<int32_t>(c.After.size());
      for (int32_t x = 0; x < width; ++x) {
        // Partial measuring keeps what it knew outside the part, so a case whose rows differ there
        // could not match the whole row.
        if (x < c.Left || x >= c.Right) {
          ASSERT_EQ(c.Before[x], c.After[x]) << "case's own fault";
        }
      }
      const std::vector<uint8_t> after = Pixels(c.After);
      TInputMask part = MaskOf({c.Before}, 255);
      std::vector<uint8_t> copy = Pixels(c.Before);
      const TInputMask whole = MaskOf({c.After}, 255);
      // Source and copy both point at column 0 of the row; Left and Right are columns counted from
      // there, with Right exclusive.
      const bool changed = part.SetRowPart(0, after.data(), 255, c.Left, c.Right,
                                           copying ? copy.data() : nullptr);
      EXPECT_EQ(part.Bands(), whole.Bands());
      // The result tells whether the runs differ, not the pixels: ".hh." to ".##." must give
      // false.
      EXPECT_EQ(changed, MaskOf({c.Before}, 255).Bands() != whole.Bands());
      if (copying) {
        // The copy has to be made even when no change is reported, as in that same case, where the
        // alphas go from 128 to 255.
        EXPECT_EQ(copy, after);
      }
    }
  // Random rows and parts against measuring the whole row.
  uint32_t seed = 777;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 500; ++round) {
    const int32_t width = 1 + static_cast<int32_t>(next() % 90);
    const int32_t left = static_cast<int32_t>(next() % (width + 1));
    // Both bounds can equal the width and right can equal left, so empty parts and parts touching
    // either edge turn up too.
    const int32_t right = left + static_cast<int32_t>(next() % (width - left + 1));
    std::string before(width, '.'), after;
    char kind = '.';
    for (char& p : before) p = (next() % 5 == 0) ? (kind = "..h#+"[next() % 5]) : kind;
    // Starting from a copy keeps the columns outside the part equal, as partial measuring
    // requires.
    after = before;
    for (int32_t x = left; x < right; ++x)
      after[x] = (next() % 4 == 0) ? (kind = ".#+h"[next() % 4]) : kind;
    SCOPED_TRACE(before + " -> " + after + " in " + std::to_string(left) + ".." +
                 std::to_string(right));
    // At constant alpha 200 even '+' is visible (200 + 127 is over 255), so only '.' makes a gap.
    TInputMask part = MaskOf({before}, 200);
    part.SetRowPart(0, Pixels(after).data(), 200, left, right);
    ASSERT_EQ(part.Bands(), MaskOf({after}, 200).Bands());
  }
}

// Each call is compared with the row the previous one left in the mask, so the order of these
// steps matters.
TEST(InputMaskTest, ARowReportsAChangeOnlyWhenItsCoverageChanges) {
  TInputMask mask;
  mask.Reset(4, 1);
  EXPECT_FALSE(mask.SetRow(0, Pixels("....").data(), 255)) << "empty rows start empty";
  EXPECT_TRUE(mask.SetRow(0, Pixels(".##.").data(), 255));
  std::vector<uint8_t> recoloured = Pixels(".##.");
  recoloured[4] = 7;  // another colour, the same alpha
  EXPECT_FALSE(mask.SetRow(0, recoloured.data(), 255));
  EXPECT_FALSE(mask.SetRow(0, Pixels(".hh.").data(), 255)) << "fainter, still visible";
  // At constant alpha 1, 'h' just stays visible with 128 and '+' does not, so the run shrinks from
  // 1..3 to 1..2.
  EXPECT_TRUE(mask.SetRow(0, Pixels(".h+.").data(), 1)) << "a faint pixel vanishes";
  // The mask is one row high, so row 1 is refused with false although its pixels are all opaque,
  // and the lookup at {0, 1} below still finds nothing.
  EXPECT_FALSE(mask.SetRow(1, Pixels("####").data(), 255)) << "outside the mask";
  EXPECT_FALSE(mask.Covers({-1, 0}));
  EXPECT_FALSE(mask.Covers({0, 1}));
}

}  // namespace
}  // namespace vitrel::qt
