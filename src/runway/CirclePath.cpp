/*
 * Computes how sharply a path turns at a corner and the points of an arc that rounds it.
 * GetCornerIncirclePoints finds the centre, aims at the corner from there and lets GetCirclePoints
 * spread points evenly around that direction.
 */
#include "runway/CirclePath.h"

#include "platform/math/Quaternion.h"

using namespace rw;

// Both vectors point back along the path, so going straight on gives 0. From (0,0,0) via (0,0,1)
// to (1,0,1) gives 90 and +1.
std::pair<float, int> CirclePath::GetAngleBy3Point(Vector3 p0, Vector3 p1, Vector3 p2) {
  Vector3 u = p0 - p1;
  Vector3 w = p1 - p2;
  float angle = Vector3::Angle(u, w);
  int direction = Vector3::Cross(u, w).y >= 0 ? 1 : -1;
  return {angle, direction};
}

Vector3 CirclePath::GetCornerIncircleCenter(Vector3 first, Vector3 corner, Vector3 last, float radius) {
  Vector3 a = Vector3::Normalize(first - corner);
  Vector3 b = Vector3::Normalize(last - corner);
  // For a right angle at the origin with legs along -z and +x, radius 2 gives (2, 0, -2), which is
  // 2 from both legs.
  return corner + (a + b) * radius;
}

std::vector<Vector3> CirclePath::GetCornerIncirclePoints(Vector3 first, Vector3 corner, Vector3 last,
                                                         float radius, float angle, int step) {
  Vector3 center = GetCornerIncircleCenter(first, corner, last, radius);
  Vector3 forwardNormal = Vector3::Normalize(corner - center);
  return GetCirclePoints(center, forwardNormal, radius, angle, step);
}

std::vector<Vector3> CirclePath::GetCirclePoints(Vector3 center, Vector3 forwardNormal, float radius,
                                                 float angle, int step) {
  std::vector<Vector3> out;
  if (step <= 0) return out;
  for (int i = 0; i <= step; ++i) {
    // Gives step + 1 angles centred on forwardNormal: 90 degrees in 2 steps yields -45, 0 and 45.
    float theta = (angle / static_cast<float>(step)) * static_cast<float>(i) - angle * 0.5f;
    out.push_back(center + (Quaternion::AngleAxis(theta, Vector3::up()) * forwardNormal) * radius);
  }
  return out;
}
