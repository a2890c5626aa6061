#pragma once
#include "platform/math/Matrix4x4.h"

namespace rw {

// A collider's volume in world space, rebuilt from its transform for each query.
// Boxes are oriented boxes (a parent's skew under non-uniform scale is ignored);
// spheres and capsules take the largest scale across their radius.
struct WorldShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
  Vector3 half;                                         // box: half extents
  float radius = 0;                                     // sphere, capsule
  Vector3 p0, p1;                                       // capsule: segment ends
  Vector3 min, max;                                     // world bounds

  static WorldShape Box(const Matrix4x4& m, Vector3 center, Vector3 size);
  static WorldShape Sphere(const Matrix4x4& m, Vector3 center, float radius);
  // direction: 0 = x, 1 = y, 2 = z; height includes both caps.
  static WorldShape Capsule(const Matrix4x4& m, Vector3 center, float radius, float height, int direction);

  bool BoundsOverlap(const WorldShape& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  // Touching counts as overlapping.
  static bool Overlap(const WorldShape& a, const WorldShape& b);
  // A ray from outside the shape; false when it starts inside or misses within maxDistance.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
               Vector3& normal) const;
};

}  // namespace rw
