#pragma once
#include "platform/physics/Collider.h"

namespace rw {

// A capsule along a local axis; height includes both caps.
class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 = x, 1 = y, 2 = z

  WorldShape worldShape() const override;
};

}  // namespace rw
