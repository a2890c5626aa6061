#pragma once
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Bounds.h"

namespace rw {

// The six planes of a camera's view volume, taken from its projection times view matrix
// (clip z from -w to w), for culling world boxes before they are sorted and drawn.
struct ViewFrustum {
  Vector4 planes[6];  // a x + b y + c z + d >= 0 inside

  static ViewFrustum FromMatrix(const Matrix4x4& clip) {
    ViewFrustum f;
    auto row = [&](int i) { return Vector4{clip.m[0][i], clip.m[1][i], clip.m[2][i], clip.m[3][i]}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    return f;
  }

  // False only when the box lies wholly outside one plane.
  bool Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
      const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
      const float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
      if (d + r < 0) return false;
    }
    return true;
  }
};

// The world box around a local box placed by `m`.
inline Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  Bounds w;
  w.center = m.MultiplyPoint3x4(local.center);
  const Vector3 e = local.extents;
  w.extents = {std::abs(m.m[0][0]) * e.x + std::abs(m.m[1][0]) * e.y + std::abs(m.m[2][0]) * e.z,
               std::abs(m.m[0][1]) * e.x + std::abs(m.m[1][1]) * e.y + std::abs(m.m[2][1]) * e.z,
               std::abs(m.m[0][2]) * e.x + std::abs(m.m[1][2]) * e.y + std::abs(m.m[2][2]) * e.z};
  return w;
}

}  // namespace rw
