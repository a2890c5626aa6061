/*
 * Builds world-space boxes, spheres and capsules from a transform matrix and answers overlap and
 * ray queries on them. Each builder also fills the world bounds, which Overlap tests before any
 * exact work. Overlap then orders the pair by kind, so one routine serves both argument orders;
 * two boxes use separating axes, the other pairings compare squared distances with squared radii,
 * and touching counts. Raycast needs a unit direction, because the ray parameter is returned as
 * the distance.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

// The matrix is indexed by column first; columns 0 to 2 carry rotation and scale, column 3 the
// translation.
Vector3 Column(const Matrix4x4& m, int i) { return {m.m[i][0], m.m[i][1], m.m[i][2]}; }

Vector3 Point(const Matrix4x4& m, Vector3 p) {
  return Column(m, 0) * p.x + Column(m, 1) * p.y + Column(m, 2) * p.z + Column(m, 3);
}

float SegmentPointDistSq(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // Clamping keeps the closest point on the segment; a zero-length one, such as a capsule reduced
  // to a sphere, uses a.
  float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
  return (a + ab * t - p).sqrMagnitude();
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  constexpr float kEps = 1e-12f;
  if (a <= kEps && e <= kEps) return r.sqrMagnitude();
  if (a <= kEps) {
    t = Mathf::Clamp01(f / e);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= kEps) {
      s = Mathf::Clamp01(-c / a);
    } else {
      float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
      // Parallel segments bring denom to about 0 and leave s open, so 0 is taken and t follows
      // from it.
      s = denom > kEps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // When t falls off the second segment it is pinned to that end, and s must be solved again
      // for the pinned point.
      if (t < 0) {
        t = 0;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).sqrMagnitude();
}

// Squared distance from a point given in the box's own frame to the box.
float LocalPointBoxDistSq(const float p[3], Vector3 half) {
  // Only the overshoot past each face counts, so a point inside yields 0. With half (1, 1, 1), the
  // point (3, 0, -2) gives 4 + 0 + 1 = 5.
  float d = 0;
  for (int i = 0; i < 3; ++i) {
    float h = half[i], v = p[i];
    if (v < -h) d += (v + h) * (v + h);
    else if (v > h) d += (v - h) * (v - h);
  }
  return d;
}

void ToBoxFrame(const WorldShape& box, Vector3 p, float out[3]) {
  Vector3 d = p - box.center;
  for (int i = 0; i < 3; ++i) out[i] = Vector3::Dot(d, box.axis[i]);
}

float PointBoxDistSq(Vector3 p, const WorldShape& box) {
  float l[3];
  ToBoxFrame(box, p, l);
  return LocalPointBoxDistSq(l, box.half);
}

// The distance to a box along a segment is convex in the segment parameter, so a
// ternary search finds its minimum.
float SegmentBoxDistSq(Vector3 a, Vector3 b, const WorldShape& box) {
  // The mapping into the box frame is affine, so the ends are mapped once and points between them
  // interpolated.
  float la[3], lb[3];
  ToBoxFrame(box, a, la);
  ToBoxFrame(box, b, lb);
  auto f = [&](float t) {
    float p[3] = {la[0] + (lb[0] - la[0]) * t, la[1] + (lb[1] - la[1]) * t, la[2] + (lb[2] - la[2]) * t};
    return LocalPointBoxDistSq(p, box.half);
  };
  float lo = 0, hi = 1;
  // Each round keeps two thirds of the interval, so 1e-6 is reached after about 35 rounds; 40 is a
  // cap.
  for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (f(m1) <= f(m2)) hi = m2;
    else lo = m1;
  }
  // The search only approaches the ends of the segment, so both are also tried exactly.
  return std::min({f(0), f(1), f((lo + hi) * 0.5f)});
}

// Separating axis test of two oriented boxes (Ericson 4.4.1).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float R[3][3], AbsR[3][3];
  constexpr float kEps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      // For parallel edges the cross-product axes below shrink to zero; the epsilon keeps rounding
      // from showing a false gap there.
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  Vector3 d = b.center - a.center;
  float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  // The face axes of a come first, then those of b; a gap on a single axis proves the boxes apart.
  for (int i = 0; i < 3; ++i) {
    float ra = a.half[i];
    float rb = b.half[0] * AbsR[i][0] + b.half[1] * AbsR[i][1] + b.half[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a.half[0] * AbsR[0][j] + a.half[1] * AbsR[1][j] + a.half[2] * AbsR[2][j];
    float rb = b.half[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // The nine cross products of an axis of a with one of b catch edge-to-edge gaps that no face
  // axis shows.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a.half[i1] * AbsR[i2][j] + a.half[i2] * AbsR[i1][j];
      float rb = b.half[j1] * AbsR[i][j2] + b.half[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxDistance, float& dist, Vector3& normal) {
  Vector3 m = o - c;
  // With d of unit length the quadratic is t*t + 2*b*t + cc = 0. From (0, 0, -5) along +z to a
  // unit sphere at the origin, b = -5, cc = 24, disc = 1 and t = 4.
  float b = Vector3::Dot(m, d), cc = m.sqrMagnitude() - r * r;
  if (cc <= 0 || b > 0) return false;  // inside, or pointing away
  float disc = b * b - cc;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  dist = std::max(t, 0.0f);
  normal = Vector3::Normalize(o + d * dist - c);
  return true;
}

void FinishBounds(WorldShape& s, Vector3 extent) {
  s.min = s.center - extent;
  s.max = s.center + extent;
}

}  // namespace

WorldShape WorldShape::Box(const Matrix4x4& m, Vector3 center, Vector3 size) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = Point(m, center);
  Vector3 extent;
  for (int i = 0; i < 3; ++i) {
    Vector3 col = Column(m, i);
    float len = col.magnitude();
    // An axis scaled to nothing keeps the shape's initial one, which avoids dividing by zero; its
    // half size is then about 0 too.
    if (len > 1e-12f) s.axis[i] = col / len;
    s.half[i] = std::fabs(size[i]) * 0.5f * len;
  }
  // World bounds sum each axis's projection: a unit cube turned 45 degrees about z reaches 0.354 +
  // 0.354 = 0.707 along x.
  for (int j = 0; j < 3; ++j)
    extent[j] = std::fabs(s.axis[0][j]) * s.half[0] + std::fabs(s.axis[1][j]) * s.half[1] +
                std::fabs(s.axis[2][j]) * s.half[2];
  FinishBounds(s, extent);
  return s;
}

WorldShape WorldShape::Sphere(const Matrix4x4& m, Vector3 center, float radius) {
  WorldShape s;
  s.kind = Kind::Sphere;
  s.center = Point(m, center);
  // A scale of (1, 2, 3) with radius 0.5 gives 1.5.
  float scale = std::max({Column(m, 0).magnitude(), Column(m, 1).magnitude(), Column(m, 2).magnitude()});
  s.radius = std::fabs(radius) * scale;
  FinishBounds(s, {s.radius, s.radius, s.radius});
  return s;
}

WorldShape WorldShape::Capsule(const Matrix4x4& m, Vector3 center, float radius, float height, int direction) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.center = Point(m, center);
  int dir = std::clamp(direction, 0, 2);
  Vector3 col = Column(m, dir);
  float axisScale = col.magnitude();
  // The radius takes the larger scale of the two cross axes; the capsule's own axis scales only
  // its height.
  float radial = std::max(Column(m, (dir + 1) % 3).magnitude(), Column(m, (dir + 2) % 3).magnitude());
  s.radius = std::fabs(radius) * radial;
  // The segment ends lie one radius in from the tips: unscaled, height 2 and radius 0.5 put them
  // 0.5 from the center. A height below the diameter is raised to it, leaving a sphere.
  float halfHeight = std::max(std::fabs(height) * 0.5f * axisScale, s.radius);
  Vector3 a = axisScale > 1e-12f ? col / axisScale : Vector3::up();
  s.p0 = s.center - a * (halfHeight - s.radius);
  s.p1 = s.center + a * (halfHeight - s.radius);
  s.min = Vector3::Min(s.p0, s.p1) - Vector3(s.radius, s.radius, s.radius);
  s.max = Vector3::Max(s.p0, s.p1) + Vector3(s.radius, s.radius, s.radius);
  return s;
}

bool WorldShape::Overlap(const WorldShape& x, const WorldShape& y) {
  if (!x.BoundsOverlap(y)) return false;
  // The switch handles just the pairings with a's kind first, so it depends on Kind ordering Box,
  // Sphere, Capsule.
  const WorldShape& a = x.kind <= y.kind ? x : y;
  const WorldShape& b = x.kind <= y.kind ? y : x;
  switch (a.kind) {
    case Kind::Box:
      switch (b.kind) {
        case Kind::Box: return BoxBox(a, b);
        case Kind::Sphere: return PointBoxDistSq(b.center, a) <= b.radius * b.radius;
        case Kind::Capsule: return SegmentBoxDistSq(b.p0, b.p1, a) <= b.radius * b.radius;
      }
      break;
    case Kind::Sphere: {
      float r = a.radius + b.radius;
      if (b.kind == Kind::Sphere) return (a.center - b.center).sqrMagnitude() <= r * r;
      return SegmentPointDistSq(a.center, b.p0, b.p1) <= r * r;
    }
    case Kind::Capsule: {
      float r = a.radius + b.radius;
      return SegmentSegmentDistSq(a.p0, a.p1, b.p0, b.p1) <= r * r;
    }
  }
  return false;
}

bool WorldShape::Raycast(Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) const {
  switch (kind) {
    case Kind::Sphere:
      return RaySphere(o, d, center, radius, maxDistance, distance, normal);
    case Kind::Box: {
      float lo[3], ld[3];
      ToBoxFrame(*this, o, lo);
      for (int i = 0; i < 3; ++i) ld[i] = Vector3::Dot(d, axis[i]);
      if (LocalPointBoxDistSq(lo, half) <= 0) return false;  // starts inside
      float tmin = -INFINITY, tmax = INFINITY;
      int hitAxis = -1;
      // tmin becomes the last entry into a slab and tmax the first exit; the ray misses if the
      // entry comes after the exit.
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < 1e-9f) {
          if (std::fabs(lo[i]) > half[i]) return false;
          continue;
        }
        float t1 = (-half[i] - lo[i]) / ld[i], t2 = (half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
          tmin = t1;
          hitAxis = i;
        }
        tmax = std::min(tmax, t2);
      }
      if (hitAxis < 0 || tmin > tmax || tmin < 0 || tmin > maxDistance) return false;
      distance = tmin;
      // The normal faces against the ray: moving towards +axis, it enters through the negative
      // face.
      normal = axis[hitAxis] * (ld[hitAxis] > 0 ? -1.0f : 1.0f);
      return true;
    }
    case Kind::Capsule: {
      if (SegmentPointDistSq(o, p0, p1) < radius * radius) return false;
      bool hit = false;
      // best shrinks with each hit, so a later cap or the side replaces it only when no farther
      // away.
      float best = maxDistance, t = 0;
      Vector3 n;
      for (Vector3 c : {p0, p1})
        if (RaySphere(o, d, c, radius, best, t, n)) {
          hit = true;
          best = t;
          normal = n;
        }
      // The side between the caps: the ray against the infinite cylinder, kept when the
      // hit lies between the ends.
      Vector3 ab = p1 - p0;
      float len = ab.magnitude();
      if (len > 1e-9f) {
        Vector3 a = ab / len, w = o - p0;
        // Dropping the parts along the axis leaves a 2D ray against a circle.
        Vector3 dp = d - a * Vector3::Dot(d, a), wp = w - a * Vector3::Dot(w, a);
        float A = dp.sqrMagnitude(), B = 2 * Vector3::Dot(dp, wp), C = wp.sqrMagnitude() - radius * radius;
        float disc = B * B - 4 * A * C;
        // A is near 0 when the ray runs along the axis, where only the caps can be hit.
        if (A > 1e-12f && disc >= 0) {
          float tc = (-B - std::sqrt(disc)) / (2 * A);
          float along = Vector3::Dot(w + d * tc, a);
          if (tc >= 0 && tc <= best && along >= 0 && along <= len) {
            hit = true;
            best = tc;
            normal = Vector3::Normalize(wp + dp * tc);
          }
        }
      }
      if (hit) distance = best;
      return hit;
    }
  }
  return false;
}

}  // namespace rw
