#pragma once
#include "platform/math/Vector.h"

namespace rw {

// A half line: origin plus t * direction (direction normalised), t >= 0.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(Vector3::Normalize(d)) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace rw
