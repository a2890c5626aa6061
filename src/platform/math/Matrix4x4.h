#pragma once
#include "platform/math/Quaternion.h"

namespace rw {

// Column-major 4x4 matrix (m[col][row]) for the left-handed convention.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;    // with perspective divide
  // Affine; inline for the loops over vertices, in the same order as operator*(Vector4).
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    auto row = [&](int r) { return (m[0][r] * p.x + m[1][r] * p.y) + (m[2][r] * p.z + m[3][r]); };
    return {row(0), row(1), row(2)};
  }
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 operator*(Vector4 v) const;
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  const float* data() const { return &m[0][0]; }

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  // Left-handed perspective mapping view z in [near, far] to clip depth [-1, 1].
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
};

}  // namespace rw
