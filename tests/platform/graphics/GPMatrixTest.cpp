/*
 * Checks an affine matrix against points worked out by hand: order of composition, rotation,
 * shear, inversion and rounding to integers. A point maps as a row vector, x' = x * M11 + y * M21
 * + dx and y' = x * M12 + y * M22 + dy, which fixes the signs in the expected elements. Bad input
 * is reported through a status, and a failed inversion must leave the matrix as it was.
 */
#include "platform/graphics/GPMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vitrel {
namespace {

TGPPointF Map(const TGPMatrix& m, float x, float y) {
  // TransformPoints works in place, so it gets a local copy.
  TGPPointF p{x, y};
  EXPECT_EQ(m.TransformPoints(&p), Ok);
  return p;
}

TEST(GPMatrix, PrependActsFirstAppendActsLast) {
  struct Case {
    MatrixOrder Order;
    TGPPointF Expected;  // of (1, 0) after Translate(10, 0) then Scale(2, 3)
  };
  const Case cases[] = {
      {MatrixOrderPrepend, {12, 0}},  // scaled first, then moved: (2, 0) + (10, 0)
      {MatrixOrderAppend, {22, 0}},   // moved first, then scaled: (11, 0) * 2
  };
  for (const Case& c : cases) {
    TGPMatrix m;
    ASSERT_EQ(m.Translate(10, 0), Ok);
    ASSERT_EQ(m.Scale(2, 3, c.Order), Ok);
    const TGPPointF p = Map(m, 1, 0);
    EXPECT_FLOAT_EQ(p.X, c.Expected.X) << c.Order;
    EXPECT_FLOAT_EQ(p.Y, c.Expected.Y) << c.Order;
  }
}

TEST(GPMatrix, ChainOfPrependedItemsMapsThroughLaterItemFirst) {
  // Offset (10, -5) then Rotate 90, both prepended: p -> rotate -> offset.
  TGPMatrix m;
  m.Translate(10, -5);
  m.Rotate(90);
  const TGPPointF p = Map(m, 1, 0);
  EXPECT_FLOAT_EQ(p.X, 10);  // (1, 0) turns to (0, 1), then moves
  EXPECT_FLOAT_EQ(p.Y, -4);
}

TEST(GPMatrix, QuarterTurnsAreExact) {
  struct Case {
    float Angle;
    float M11, M12, M21, M22;
  };
  // Sine and cosine of a rounded angle would leave tiny remainders instead of 0, and the
  // comparisons below allow none. Angles outside one turn count as well: 450 gives the elements of
  // 90, and -90 those of 270.
  const Case cases[] = {{90, 0, 1, -1, 0},  {180, -1, 0, 0, -1}, {270, 0, -1, 1, 0},
                        {-90, 0, -1, 1, 0}, {360, 1, 0, 0, 1},   {450, 0, 1, -1, 0}};
  for (const Case& c : cases) {
    TGPMatrix m;
    ASSERT_EQ(m.Rotate(c.Angle), Ok);
    float e[6];
    m.GetElements(e);
    EXPECT_EQ(e[0], c.M11) << c.Angle;
    EXPECT_EQ(e[1], c.M12) << c.Angle;
    EXPECT_EQ(e[2], c.M21) << c.Angle;
    EXPECT_EQ(e[3], c.M22) << c.Angle;
  }
  // Rotate 90 maps (x, y) to (-y, x).
  TGPMatrix m;
  m.Rotate(90);
  const TGPPointF p = Map(m, 3, 7);
  EXPECT_EQ(p.X, -7);
  EXPECT_EQ(p.Y, 3);
}

TEST(GPMatrix, ShearUsesXForTheYContribution) {
  TGPMatrix m;
  m.Shear(2, 0.5f);
  const TGPPointF p = Map(m, 1, 10);
  EXPECT_FLOAT_EQ(p.X, 1 + 2 * 10);
  // The old x must be used here. Taking the new one, 21, would give 20.5 instead of 10.5.
  EXPECT_FLOAT_EQ(p.Y, 10 + 0.5f * 1);
}

TEST(GPMatrix, InvertRoundTripsAndRefusesSingular) {
  // The determinant is 2 * 3 - 1 * (-1) = 7, so the inverse holds sevenths, which floats only
  // approximate; hence the tolerance below.
  TGPMatrix m(2, 1, -1, 3, 5, -7);
  TGPMatrix inverse = m;
  ASSERT_EQ(inverse.Invert(), Ok);
  TGPMatrix product = m;
  product.Multiply(&inverse, MatrixOrderAppend);
  float e[6];
  product.GetElements(e);
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], identity[i], 1e-5) << i;

  // The first determinant is 1 * 4 - 2 * 2 = 0. The last matrix has determinant 1 and fails only
  // for its infinite offset.
  const TGPMatrix singular[] = {TGPMatrix(1, 2, 2, 4, 0, 0), TGPMatrix(0, 0, 0, 0, 1, 1),
                                TGPMatrix(NAN, 0, 0, 1, 0, 0), TGPMatrix(1, 0, 0, 1, INFINITY, 0)};
  for (TGPMatrix s : singular) {
    const TGPMatrix before = s;
    EXPECT_FALSE(s.IsInvertible());
    EXPECT_EQ(s.Invert(), InvalidParameter);
    float a[6], b[6];
    s.GetElements(a);
    before.GetElements(b);
    for (int i = 0; i < 6; ++i) {
      // NaN is not equal to itself, so an unchanged NaN element needs its own test.
      if (std::isnan(b[i]))
        EXPECT_TRUE(std::isnan(a[i]));
      else
        EXPECT_EQ(a[i], b[i]);
    }
  }
}

TEST(GPMatrix, ElementsResetAndIdentity) {
  TGPMatrix m;
  EXPECT_TRUE(m.IsIdentity());
  m.SetElements(-1, 0, 0, 1, 40, 0);
  EXPECT_FALSE(m.IsIdentity());
  EXPECT_EQ(m.OffsetX(), 40);
  const TGPPointF p = Map(m, 0, 3);
  EXPECT_EQ(p.X, 40);  // the horizontal mirror of a 40-wide image
  m.Reset();
  EXPECT_TRUE(m.IsIdentity());
  EXPECT_EQ(m.GetElements(nullptr), InvalidParameter);
  // Scaling by 1 is harmless, so the refusal is due to the order value alone.
  EXPECT_EQ(m.Scale(1, 1, MatrixOrder(7)), InvalidParameter);
}

TEST(GPMatrix, IntegerPointsRoundAndReportOverflow) {
  TGPMatrix m(1.5f, 0, 0, 1, 0.25f, 0);
  TGPPoint p[2] = {{1, 2}, {3, 4}};
  ASSERT_EQ(m.TransformPoints(p, 2), Ok);
  EXPECT_EQ(p[0].X, 2);  // 1.75 rounds up
  EXPECT_EQ(p[1].X, 5);  // 4.75
  // 1e10 is beyond the 32-bit limit of about 2.1e9, so the call must report the overflow.
  TGPMatrix huge(1e10f, 0, 0, 1, 0, 0);
  TGPPoint q{1, 1};
  EXPECT_EQ(huge.TransformPoints(&q), ValueOverflow);
  // The cast picks the integer overload, as float points are accepted too.
  EXPECT_EQ(m.TransformPoints(static_cast<TGPPoint*>(nullptr)), InvalidParameter);
}

}  // namespace
}  // namespace vitrel
