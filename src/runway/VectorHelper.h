#pragma once
#include "platform/math/Vector.h"

// Small vector functions shared by the path builder and the star.
class VectorHelper {
 public:
  // center + (rotation by `angle` degrees about `axis`) * (position - center).
  static rw::Vector3 RotateRound(rw::Vector3 position, rw::Vector3 center, rw::Vector3 axis, float angle);
  // Signed angle in degrees: positive when normal . (a x b) < 0 or a, b are parallel.
  // With normal = down it is the yaw that turns a into b (positive = clockwise from above).
  static float GetAngle(rw::Vector3 a, rw::Vector3 b, rw::Vector3 normal);
};
