#pragma once
#include <utility>
#include <vector>

#include "platform/math/Vector.h"

// Geometry of a runway corner: its angle and the arc that rounds it.
class CirclePath {
 public:
  // (unsigned corner angle at p1 in degrees, +1 for a right turn / -1 for a left turn).
  static std::pair<float, int> GetAngleBy3Point(rw::Vector3 p0, rw::Vector3 p1, rw::Vector3 p2);
  static rw::Vector3 GetCornerIncircleCenter(rw::Vector3 first, rw::Vector3 corner, rw::Vector3 last,
                                             float radius);
  static std::vector<rw::Vector3> GetCornerIncirclePoints(rw::Vector3 first, rw::Vector3 corner,
                                                          rw::Vector3 last, float radius, float angle,
                                                          int step);
  static std::vector<rw::Vector3> GetCirclePoints(rw::Vector3 center, rw::Vector3 forwardNormal,
                                                  float radius, float angle, int step);
};
