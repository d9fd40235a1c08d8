/*
 * Combines, inverts and applies 2-D affine transforms held as six floats. Translate, Scale, Rotate
 * and Shear write their operation as a six-element matrix and pass it, as Multiply does with its
 * argument, to Combine, which puts it in front of or behind the current one. Products and inverses
 * are worked out in double and narrowed to float when stored. A refused operation leaves the
 * matrix as it was and records the reason in the last status, which the const methods also update.
 */
#include "platform/graphics/GPMatrix.h"

#include <cmath>

namespace vitrel {

namespace {

// a x b for row vectors, in double so that chains of operations keep their
// precision until the result is stored.
void MultiplyInto(const float a[6], const float b[6], float out[6]) {
  const double r0 = double(a[0]) * b[0] + double(a[1]) * b[2];
  const double r1 = double(a[0]) * b[1] + double(a[1]) * b[3];
  const double r2 = double(a[2]) * b[0] + double(a[3]) * b[2];
  const double r3 = double(a[2]) * b[1] + double(a[3]) * b[3];
  // The implied third column is (0, 0, 1), so only this offset row picks up b[4] and b[5].
  const double r4 = double(a[4]) * b[0] + double(a[5]) * b[2] + b[4];
  const double r5 = double(a[4]) * b[1] + double(a[5]) * b[3] + b[5];
  out[0] = float(r0);
  out[1] = float(r1);
  out[2] = float(r2);
  out[3] = float(r3);
  out[4] = float(r4);
  out[5] = float(r5);
}

bool ValidOrder(MatrixOrder order) {
  return order == MatrixOrderPrepend || order == MatrixOrderAppend;
}

// Exact values at the quarter turns, so rotated pixel grids stay on the grid.
void SinCosDegrees(float angle, double& s, double& c) {
  // fmod keeps the sign of the angle, so -90 stays -90 and is then lifted to 270, while 450
  // becomes 90. Its result is exact, which lets the tests below compare with ==.
  double a = std::fmod(double(angle), 360.0);
  if (a < 0) a += 360.0;
  if (a == 0) {
    s = 0, c = 1;
  } else if (a == 90) {
    s = 1, c = 0;
  } else if (a == 180) {
    s = 0, c = -1;
  } else if (a == 270) {
    s = -1, c = 0;
  } else {
    const double r = a * (3.14159265358979323846 / 180.0);
    s = std::sin(r);
    c = std::cos(r);
  }
}

}  // namespace

TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
    : FM{m11, m12, m21, m22, dx, dy} {}

Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
  FM[0] = m11, FM[1] = m12, FM[2] = m21, FM[3] = m22, FM[4] = dx, FM[5] = dy;
  return Report(Ok);
}

Status TGPMatrix::GetElements(float elements[6]) const {
  if (!elements) return Report(InvalidParameter);
  for (int i = 0; i < 6; ++i) elements[i] = FM[i];
  return Report(Ok);
}

Status TGPMatrix::Reset() {
  return SetElements(1, 0, 0, 1, 0, 0);
}

// With a current scale of 2, translating by 10 gives an offset of 20 when prepended, because the
// offset is scaled too, and 10 when appended.
void TGPMatrix::Combine(const float op[6], MatrixOrder order) {
  float out[6];
  if (order == MatrixOrderPrepend)
    MultiplyInto(op, FM, out);
  else
    MultiplyInto(FM, op, out);
  for (int i = 0; i < 6; ++i) FM[i] = out[i];
}

Status TGPMatrix::Multiply(const TGPMatrix* matrix, MatrixOrder order) {
  if (!matrix || !ValidOrder(order)) return Report(InvalidParameter);
  const TGPMatrix copy = *matrix;  // the argument may be this matrix
  Combine(copy.FM, order);
  return Report(Ok);
}

Status TGPMatrix::Translate(float offsetX, float offsetY, MatrixOrder order) {
  if (!ValidOrder(order)) return Report(InvalidParameter);
  const float op[6] = {1, 0, 0, 1, offsetX, offsetY};
  Combine(op, order);
  return Report(Ok);
}

Status TGPMatrix::Scale(float scaleX, float scaleY, MatrixOrder order) {
  if (!ValidOrder(order)) return Report(InvalidParameter);
  const float op[6] = {scaleX, 0, 0, scaleY, 0, 0};
  Combine(op, order);
  return Report(Ok);
}

Status TGPMatrix::Rotate(float angle, MatrixOrder order) {
  // fmod of an infinite angle is NaN, which would spread through the matrix.
  if (!ValidOrder(order) || !std::isfinite(angle)) return Report(InvalidParameter);
  double s, c;
  SinCosDegrees(angle, s, c);
  // The first row is the image of the x axis: at 90 degrees c is 0 and s is 1, so (1, 0) becomes
  // (0, 1).
  const float op[6] = {float(c), float(s), float(-s), float(c), 0, 0};
  Combine(op, order);
  return Report(Ok);
}

Status TGPMatrix::Shear(float shearX, float shearY, MatrixOrder order) {
  if (!ValidOrder(order)) return Report(InvalidParameter);
  // shearX sits in m21, so it adds a share of y to x: with shearX 2 and shearY 0, (1, 3) becomes
  // (7, 3).
  const float op[6] = {1, shearY, shearX, 1, 0, 0};
  Combine(op, order);
  return Report(Ok);
}

bool TGPMatrix::IsInvertible() const {
  for (float v : FM)
    if (!std::isfinite(v)) return false;
  // The product of two floats is exact in double, so only the subtraction can round.
  const double det = double(FM[0]) * FM[3] - double(FM[1]) * FM[2];
  return det != 0 && std::isfinite(1.0 / det);
}

Status TGPMatrix::Invert() {
  if (!IsInvertible()) return Report(InvalidParameter);
  const double det = double(FM[0]) * FM[3] - double(FM[1]) * FM[2];
  const double i0 = FM[3] / det, i1 = -FM[1] / det, i2 = -FM[2] / det, i3 = FM[0] / det;
  // The new offset is the old one run through the inverted 2 x 2 part and negated. For a scale of
  // 2 with dx 10, i0 is 0.5 and i4 is -5, so 20 maps back to 5.
  const double i4 = -(FM[4] * i0 + FM[5] * i2);
  const double i5 = -(FM[4] * i1 + FM[5] * i3);
  const float out[6] = {float(i0), float(i1), float(i2), float(i3), float(i4), float(i5)};
  // A value finite in double can still be too large for float: a scaleX of 1e-40 inverts to 1e40.
  // Invert can therefore fail although IsInvertible returned true, and FM is written only after
  // this check.
  for (float v : out)
    if (!std::isfinite(v)) return Report(InvalidParameter);
  for (int i = 0; i < 6; ++i) FM[i] = out[i];
  return Report(Ok);
}

Status TGPMatrix::TransformPoints(TGPPointF* points, int32_t count) const {
  if (!points || count <= 0) return Report(InvalidParameter);
  for (int32_t i = 0; i < count; ++i) {
    // Both coordinates are read first, since the new Y still needs the old X.
    const double x = points[i].X, y = points[i].Y;
    points[i].X = float(x * FM[0] + y * FM[2] + FM[4]);
    points[i].Y = float(x * FM[1] + y * FM[3] + FM[5]);
  }
  return Report(Ok);
}

Status TGPMatrix::TransformPoints(TGPPoint* points, int32_t count) const {
  if (!points || count <= 0) return Report(InvalidParameter);
  // Points are written as the loop goes, so on ValueOverflow those before the failing one are
  // already transformed.
  for (int32_t i = 0; i < count; ++i) {
    const double x = points[i].X, y = points[i].Y;
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    const double tx = std::nearbyint(x * FM[0] + y * FM[2] + FM[4]);
    const double ty = std::nearbyint(x * FM[1] + y * FM[3] + FM[5]);
    // Results beyond the integer range (or NaN) cannot be represented.
    if (!(std::fabs(tx) < 2147483647.0) || !(std::fabs(ty) < 2147483647.0))
      return Report(ValueOverflow);
    points[i].X = int32_t(tx);
    points[i].Y = int32_t(ty);
  }
  return Report(Ok);
}

bool TGPMatrix::IsIdentity() const {
  return FM[0] == 1 && FM[1] == 0 && FM[2] == 0 && FM[3] == 1 && FM[4] == 0 && FM[5] == 0;
}

// Compares the elements exactly and ignores the last status; a matrix holding NaN is not equal
// even to itself.
bool operator==(const TGPMatrix& a, const TGPMatrix& b) {
  for (int i = 0; i < 6; ++i)
    if (a.FM[i] != b.FM[i]) return false;
  return true;
}

}  // namespace vitrel
