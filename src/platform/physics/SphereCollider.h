/*
 * A sphere volume in local space, placed by its transform.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace rw {

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  WorldShape worldShape() const override;
};

}  // namespace rw
