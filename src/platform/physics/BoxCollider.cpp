/*
 * Registers the box's fields for serialization and builds its world shape from the transform
 * afresh on every call.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(BoxCollider, Collider, f) {
  f.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

WorldShape BoxCollider::worldShape() const {
  return WorldShape::Box(transform()->localToWorldMatrix(), center, size);
}

}  // namespace rw
