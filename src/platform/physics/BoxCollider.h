/*
 * A box volume in local space, turned into world space on demand.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace rw {

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};

  WorldShape worldShape() const override;
};

}  // namespace rw
