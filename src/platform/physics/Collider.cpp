/*
 * Ties a collider's enabled state to its place in the physics system and caches the rigidbody it
 * belongs to.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(Collider, Behaviour, f) { f.Field("isTrigger", &Collider::isTrigger); }

Collider::~Collider() {
  // OnDisable has normally unregistered it; this covers a collider freed without one.
  if (systemIndex_ >= 0 && World::HasCurrent())
    if (auto* s = World::Current().Find<PhysicsSystem>()) s->Unregister(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The parent walk runs only when some rigidbody was made or destroyed since the last lookup; a
  // null result is cached too.
  if (rigidbodyGeneration_ != Rigidbody::generation()) {
    rigidbodyGeneration_ = Rigidbody::generation();
    rigidbody_ = gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
  }
  return rigidbody_;
}

void Collider::OnEnable() { PhysicsSystem::Current().Register(this); }

void Collider::OnDisable() {
  // Notify is true here, so partners get their Exit; the destructor passes false.
  if (auto* s = World::Current().Find<PhysicsSystem>()) s->Unregister(this, true);
}

}  // namespace rw
