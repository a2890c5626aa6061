/*
 * Matrix products, point transforms and projection builders for column vectors, with m indexed as
 * column, then row. Full products, inverse and transpose go through glm, while transforming a
 * vector is done by hand. TRS, Perspective and Ortho fill the columns directly.
 */
#include "platform/math/Matrix4x4.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace rw {

static glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.data()); }
static Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  const float* p = glm::value_ptr(g);
  // Both sides are 16 consecutive floats in column order, so a flat copy is enough.
  for (int i = 0; i < 16; ++i) (&r.m[0][0])[i] = p[i];
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

// Written out in glm's order, (c0 x + c1 y) + (c2 z + c3 w), so results stay bit for bit,
// without building a glm matrix for every point (canvas and particle vertices).
Vector4 Matrix4x4::operator*(Vector4 v) const {
  auto row = [&](int r) { return (m[0][r] * v.x + m[1][r] * v.y) + (m[2][r] * v.z + m[3][r] * v.w); };
  return {row(0), row(1), row(2), row(3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
  // A w of 0 has no finite point; dividing by 1 avoids infinities.
  float w = r.w != 0 ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // With w 0 the translation column drops out, as a direction needs.
  Vector4 r = *this * Vector4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
  Matrix4x4 r;
  // Each column is a scaled axis after rotation, so a point is scaled, then rotated, then moved.
  Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
  r.m[0][0] = cx.x; r.m[0][1] = cx.y; r.m[0][2] = cx.z; r.m[0][3] = 0;
  r.m[1][0] = cy.x; r.m[1][1] = cy.y; r.m[1][2] = cy.z; r.m[1][3] = 0;
  r.m[2][0] = cz.x; r.m[2][1] = cz.y; r.m[2][2] = cz.z; r.m[2][3] = 0;
  r.m[3][0] = t.x;  r.m[3][1] = t.y;  r.m[3][2] = t.z;  r.m[3][3] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4x4 r;
  float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  for (auto& col : r.m)
    for (float& v : col) v = 0;
  r.m[0][0] = c / aspect;
  r.m[1][1] = c;
  // Depth runs from -1 at n to 1 at f. With n 1 and f 3 this is 2 and the offset is -3: z 1 gives
  // -1 / 1, z 3 gives 3 / 3.
  r.m[2][2] = (f + n) / (f - n);
  r.m[2][3] = 1.0f;  // w = view z: the camera looks along +z
  r.m[3][2] = -2.0f * f * n / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  // Maps l to -1 and rt to 1: for 0 to 800 the scale is 0.0025 and the offset -1.
  r.m[0][0] = 2.0f / (rt - l);
  r.m[1][1] = 2.0f / (t - b);
  r.m[2][2] = 2.0f / (f - n);
  r.m[3][0] = -(rt + l) / (rt - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

}  // namespace rw
