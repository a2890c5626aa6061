/*
 * Registers the body's fields and bumps a shared counter on construction and destruction, so
 * colliders look their body up again.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(Rigidbody, Component, f) {
  f.Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("mass", &Rigidbody::mass);
}

Rigidbody::Rigidbody() { ++generation_; }
Rigidbody::~Rigidbody() { ++generation_; }

}  // namespace rw
