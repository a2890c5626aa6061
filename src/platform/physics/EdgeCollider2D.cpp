/*
 * Registers the edge chain's fields for serialization; with Behaviour as its base, it never enters
 * the physics system's collider list.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(EdgeCollider2D, Behaviour, f) {
  f.Field("points", &EdgeCollider2D::points)
      .Field("offset", &EdgeCollider2D::offset)
      .Field("edgeRadius", &EdgeCollider2D::edgeRadius)
      .Field("isTrigger", &EdgeCollider2D::isTrigger);
}

}  // namespace rw
