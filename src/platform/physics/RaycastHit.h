#pragma once
#include "platform/math/Vector.h"

namespace rw {

class Collider;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;  // valid in the frame of the cast

  Transform* transform() const;
};

}  // namespace rw
