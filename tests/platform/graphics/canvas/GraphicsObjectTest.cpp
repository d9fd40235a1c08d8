/*
 * Checks the value objects behind drawing: fonts, pens, brushes and colours, plus the rounding
 * division that font sizes depend on. Each test builds its own objects, drives them through
 * setters, Assign or property text, and reads the result back through getters. A counter hooked to
 * OnChange shows which calls notify. The system colour table is the exception to this isolation:
 * it is shared state, so the test that alters it also sets it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/Exceptions.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Brush.h"
#include "platform/graphics/canvas/Color.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/graphics/canvas/Pen.h"

namespace vitrel {
namespace {

// The quotient is rounded to nearest, with halves moving away from zero: 3*1/2 is 1.5 and gives 2,
// 5*1/-2 is -2.5 and gives -3. A zero divisor or a result beyond 32 bits gives -1, which is also
// the valid answer for -1*1/2, so -1 alone does not prove failure.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct {
    int32_t A, B, C, Expected;
  } cases[] = {{3, 1, 2, 2},     {-3, 1, 2, -2},  {5, 1, -2, -3}, {-11, 72, 96, -8},
               {10, 96, 72, 13}, {9, 96, 72, 12}, {1, 1, 0, -1},  {INT32_MAX, 2, 1, -1},
               {7, 0, 3, 0},     {-1, 1, 2, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << "*" << c.B << "/" << c.C;
}

TEST(Font, SizeAndHeightConvertAt96PixelsPerInch) {
  struct {
    int32_t Size, Height;
  } sizes[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {20, -27}, {72, -96}};
  // Size 8 is 8*96/72 = 10.67 pixels, stored as height -11; going back, 11*72/96 = 8.25 gives 8
  // again. Both directions must round to nearest for these sizes to survive the round trip.
  for (const auto& c : sizes) {
    TFont f;
    f.SetSize(c.Size);
    EXPECT_EQ(f.Height(), c.Height) << c.Size;
    f.SetHeight(c.Height);
    EXPECT_EQ(f.Size(), c.Size) << c.Height;
  }
  // A positive height is a cell height; the size comes out negative.
  TFont f;
  f.SetHeight(16);
  EXPECT_EQ(f.Size(), -12);
}

TEST(Font, DefaultsAreTheFrameworkDefaults) {
  TFont f;
  EXPECT_EQ(f.Name(), "Tahoma");
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Color(), clWindowText);
  EXPECT_TRUE(f.Style().Empty());
  EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
}

TEST(Font, OnChangeFiresOncePerRealChange) {
  TFont f;
  int changes = 0;
  TObject* sender = nullptr;
  f.OnChange = [&](TObject* s) {
    ++changes;
    sender = s;
  };
  // The steps share one font and run in order, so each "same" step depends on the value left by an
  // earlier one. Size 12, for instance, is silent the second time because the height is already
  // -16.
  struct {
    const char* What;
    std::function<void()> Do;
    int Expected;
  } steps[] = {
      {"same name", [&] { f.SetName("Tahoma"); }, 0},
      {"empty name", [&] { f.SetName(""); }, 0},
      {"name", [&] { f.SetName("DejaVu Sans"); }, 1},
      {"same height", [&] { f.SetHeight(-11); }, 0},
      {"size", [&] { f.SetSize(12); }, 1},
      {"same size", [&] { f.SetSize(12); }, 0},
      {"style",
       [&] {
         f.SetStyle({fsBold, fsUnderline});
       },
       1},
      {"same style",
       [&] {
         // Listing the styles in another order gives an equal set, so nothing changes.
         f.SetStyle({fsUnderline, fsBold});
       },
       0},
      {"colour", [&] { f.SetColor(clRed); }, 1},
      {"pitch", [&] { f.SetPitch(fpFixed); }, 1},
      {"charset", [&] { f.SetCharset(ANSI_CHARSET); }, 1},
  };
  for (const auto& s : steps) {
    changes = 0;
    s.Do();
    EXPECT_EQ(changes, s.Expected) << s.What;
  }
  EXPECT_EQ(sender, &f);
}

TEST(Font, AssignCopiesEverythingAndNotifiesOnce) {
  TFont a, b;
  a.SetName("DejaVu Serif");
  a.SetHeight(-20);
  a.SetStyle({fsItalic, fsStrikeOut});
  a.SetColor(clNavy);
  a.SetPitch(fpVariable);
  a.SetCharset(ANSI_CHARSET);
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.Assign(&a);
  // Six properties differ between the fonts, yet copying them must raise a single notification.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b.Name(), "DejaVu Serif");
  EXPECT_EQ(b.Height(), -20);
  EXPECT_EQ(b.Style(), (TFontStyles{fsItalic, fsStrikeOut}));
  EXPECT_EQ(b.Color(), clNavy);
  EXPECT_EQ(b.Pitch(), fpVariable);
  EXPECT_EQ(b.Charset(), ANSI_CHARSET);

  TPen pen;
  try {
    b.Assign(&pen);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPen to a TFont");
  }
}

TEST(Font, HeightIsStoredAndSizeIsNot) {
  TFont f;
  const TPropertyTable& t = PublishedProperties(&f);
  // Stops the test on a missing property, because the lines below dereference what Find returns.
  for (const char* name : {"Charset", "Color", "Height", "Name", "Pitch", "Style"})
    ASSERT_NE(t.Find(name), nullptr) << name;
  ASSERT_NE(t.Find("Size"), nullptr);
  // Size is derived from Height, so storing both would record the same fact twice.
  EXPECT_FALSE(t.Find("Size")->IsStored(&f));
  EXPECT_TRUE(t.Find("Height")->IsStored(&f));
  SetPropText(&f, *t.Find("Style"), "[fsBold,fsItalic]");
  EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
}

TEST(PenAndBrush, SettersAndTheClearBrushBecomingSolid) {
  TPen pen;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Width(), 1);
  pen.SetWidth(-3);
  EXPECT_EQ(pen.Width(), 1);

  TBrush brush;
  EXPECT_EQ(brush.Color(), clWhite);
  int changes = 0;
  brush.OnChange = [&](TObject*) { ++changes; };
  brush.SetStyle(bsClear);
  brush.SetColor(clRed);
  EXPECT_EQ(brush.Style(), bsSolid);
  // One change for the style and one for the colour; the switch from clear to solid inside
  // SetColor must not add a third.
  EXPECT_EQ(changes, 2);

  TBrush copy;
  copy.Assign(&brush);
  EXPECT_EQ(copy.Color(), clRed);
}

TEST(Color, SystemColoursResolveThroughTheTable) {
  struct {
    TColor In;
    TColor Out;
  } cases[] = {
      {clWindowText, TColor(GetSysColor(COLOR_WINDOWTEXT))},
      {clBtnFace, RGB(240, 240, 240)},
      {clHighlight, TColor(GetSysColor(COLOR_HIGHLIGHT))},
      {clRed, clRed},
      {0x00123456, 0x00123456},
      {clNone, clNone},
      {TColor(0xFF0000FF), 0},  // an index the table does not have
  };
  for (const auto& c : cases) EXPECT_EQ(ColorToRGB(c.In), c.Out) << std::hex << c.In;
  EXPECT_EQ(clWindowText & 0xFFFFFF, 8);  // its low bytes read as red 8
  // Resolution has to read the table at the time of the call, so a changed entry shows at once.
  SetSysColor(COLOR_INFOBK, 0x123456);
  EXPECT_EQ(ColorToRGB(clInfoBk), 0x123456);
  SetSysColor(COLOR_INFOBK, RGB(255, 255, 225));
}

TEST(Color, NamesAndNumbersAsFormFilesWriteThem) {
  struct {
    const char* Text;
    TColor Color;
    const char* Written;
  } cases[] = {
      {"clRed", clRed, "clRed"},
      {"CLBTNFACE", clBtnFace, "clBtnFace"},
      {"$FF000008", clWindowText, "clWindowText"},
      {"$00123456", 0x123456, "$00123456"},
      {"0x80", 0x80, "clMaroon"},
      {"254", 254, "$000000FE"},
      {"-16777184", TColor(0xFF000020), "$FF000020"},
      {"-16777185", clForm, "clForm"},
      {"clNone", clNone, "clNone"},
  };
  // Names are read without regard to case, and numbers as decimal or as hex after $ or 0x. Writing
  // prefers a name when the value has one, so 0x80 comes back as clMaroon, while 254 becomes $ and
  // eight hex digits. Negative decimals wrap to 32 bits: -16777185 is 0xFF00001F, which is clForm.
  for (const auto& c : cases) {
    EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    EXPECT_EQ(ColorToString(c.Color), c.Written) << c.Text;
  }
  // Includes values wider than 32 bits and a sign after the hex prefix; each must be rejected
  // whole, with the original text quoted in the message.
  for (const char* bad : {"", "clNoSuchColour", "$", "12a", "$1FFFFFFFF", "99999999999", "$-5"}) {
    try {
      StringToColor(bad);
      FAIL() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST(Brush, HatchPatternsRepeatEveryEightPixels) {
  struct {
    TBrushStyle Style;
    // In bsCross the row and the column share one pixel, so 8+8-1 = 15; the two diagonals of an
    // even-sized cell never meet on a pixel, which leaves 16.
    int Covered;  // of the 64 pixels of one cell
  } cases[] = {{bsSolid, 64},    {bsClear, 0},     {bsHorizontal, 8}, {bsVertical, 8},
               {bsFDiagonal, 8}, {bsBDiagonal, 8}, {bsCross, 15},     {bsDiagCross, 16}};
  for (const auto& c : cases) {
    TBrush b;
    b.SetStyle(c.Style);
    int covered = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        covered += b.Covers(x, y);
        // y - 16 runs from -16 to -9, so the pattern must also repeat at negative coordinates,
        // where a plain % would yield negative remainders.
        EXPECT_EQ(b.Covers(x, y), b.Covers(x + 8, y - 16));
      }
    EXPECT_EQ(covered, c.Covered) << int(c.Style);
  }
}

}  // namespace
}  // namespace vitrel
