// A 2-D affine transformation in the classic row-vector convention: a point
// (x, y) becomes (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy), p' = p x M.
// Operations combine with the current matrix in front (MatrixOrderPrepend: the
// new operation acts first) or behind it (MatrixOrderAppend).
#pragma once

#include <cstdint>

#include "platform/graphics/GdiPlusTypes.h"

namespace vitrel {

class TGPMatrix {
 public:
  TGPMatrix() = default;  // identity
  TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);

  Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
  // Writes m11, m12, m21, m22, dx, dy.
  Status GetElements(float elements[6]) const;
  const float* Elements() const { return FM; }
  float OffsetX() const { return FM[4]; }
  float OffsetY() const { return FM[5]; }

  Status Reset();
  Status Multiply(const TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
  Status Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrderPrepend);
  Status Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrderPrepend);
  // Turns by angle degrees; positive angles turn the x axis towards the y axis.
  Status Rotate(float angle, MatrixOrder order = MatrixOrderPrepend);
  Status Shear(float shearX, float shearY, MatrixOrder order = MatrixOrderPrepend);
  // InvalidParameter (matrix unchanged) when the matrix is singular or not finite.
  Status Invert();

  Status TransformPoints(TGPPointF* points, int32_t count = 1) const;
  // Rounds each result to the nearest integer.
  Status TransformPoints(TGPPoint* points, int32_t count = 1) const;

  bool IsIdentity() const;
  bool IsInvertible() const;
  Status GetLastStatus() const { return FLastStatus; }
  friend bool operator==(const TGPMatrix& a, const TGPMatrix& b);

 private:
  void Combine(const float op[6], MatrixOrder order);
  Status Report(Status s) const {
    FLastStatus = s;
    return s;
  }

  float FM[6] = {1, 0, 0, 1, 0, 0};
  mutable Status FLastStatus = Ok;
};

}  // namespace vitrel
