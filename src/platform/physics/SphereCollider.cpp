/*
 * Registers the sphere's fields and builds its world shape on demand; uneven scale uses the
 * largest axis, so it stays round.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(SphereCollider, Collider, f) {
  f.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

WorldShape SphereCollider::worldShape() const {
  return WorldShape::Sphere(transform()->localToWorldMatrix(), center, radius);
}

}  // namespace rw
