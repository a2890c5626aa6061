/*
 * Registers the capsule's serialized fields and builds its world shape from the current transform
 * on each call; the builder clamps direction to 0..2 and takes absolute sizes.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(CapsuleCollider, Collider, f) {
  f.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

WorldShape CapsuleCollider::worldShape() const {
  return WorldShape::Capsule(transform()->localToWorldMatrix(), center, radius, height, direction);
}

}  // namespace rw
